// The register and the screens it opens, through the module library as the host loads it,
// driven only by what a person gives: keys to the focused window and clicks at visible
// controls. Each journey is a row of steps; at its end the screen and the database are read.
#include "support_module.h"
#include "tests/support/base_suite.h"
#include "tests/support/entrada.h"
#include "tests/support/xlsx_read.h"

#include "platform/db/query.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QLocale>
#include <QPointer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace teste;
using testhost::HostConnection;
using testhost::ModuleLibrary;

namespace {

// These are the object names that na waits for: the register, its detail screen, the question box,
// and the table every journey reads and writes.
const QString kRegistro = QStringLiteral("F_AfericaoTemperaturaVeicular");
const QString kDetalhe = QStringLiteral("F_AfericaoTemperaturaVeicularDetalhe");
const QString kPergunta = QStringLiteral("QMessageBox");
const QString kTabela = QStringLiteral("morva_fro.equipamento_ctl_temperatura");

// g_host and g_pasta are set from the test object's members in initTestCase, so the steps built
// inside row lambdas can reach them without capturing the test object.
HostConnection* g_host = nullptr; // the host's connection, the module's too
QTemporaryDir* g_pasta = nullptr;  // where the journeys save their files

// valor returns one value through the host connection with named parameters. executa runs a
// statement without a result.
QVariant valor(const QString& sql, const QVariantMap& params = {}) { return testhost::hostValue(sql, params); }
void executa(const QString& sql) { testhost::hostExec(sql); }

// The column name is pasted into the SQL, so it may be an expression such as to_char(...). A
// gauging that no longer exists reads as a null value, which the deletion checks compare with
// QVariant().
QVariant coluna(qint64 id, const QString& nome)
{
    return valor("select " + nome + " from " + kTabela + " where id_equipamento_ctl_temperatura = :id",
                 {{"id", id}});
}

// What the register's grid shows in a cell.
QString celula(int linha, int col)
{
    // The grid is found by name and its view is its first item-view child. A missing grid or a row
    // past the end gives empty text.
    QWidget* g = controle(QStringLiteral("grdPrincipal"));
    auto* v = g ? g->findChild<QAbstractItemView*>() : nullptr;
    if (!v || linha >= v->model()->rowCount())
        return {};
    return v->model()->index(linha, col).data().toString();
}

int linhas()
{
    // It returns -1 when there is no grid, so "no grid" is not mistaken for an empty list (0).
    QWidget* g = controle(QStringLiteral("grdPrincipal"));
    auto* v = g ? g->findChild<QAbstractItemView*>() : nullptr;
    return v ? v->model()->rowCount() : -1;
}

QString igual(const QVariant& visto, const QVariant& esperado, const char* oque)
{
    // Values are compared as text, so 99 and "99" match, and so do a null and an empty string. On
    // a mismatch the message reads "what: seen, esperado expected".
    if (visto.toString() == esperado.toString())
        return {};
    return QStringLiteral("%1: %2, esperado %3").arg(QLatin1String(oque), visto.toString(), esperado.toString());
}

// Registers of the demo the journeys type in.
struct Cadastro {
    // These are filled once in initTestCase from the demo data, and every journey types these same
    // codes.
    QString veiculo, motorista, nomeMotorista, transportadora, placa, descricaoPlaca;
};

// What a journey found out along the way, for the checks at its end.
struct Visto {
    // id is the gauging the journey worked on and total is the table's row count when it was
    // noted. antes holds a column's earlier value, or in one journey the second new code. One
    // Visto is shared between a journey's steps and its final check.
    qint64 id = 0;
    int total = 0;
    QVariant antes;
};

using Montagem = std::function<Jornada(const Cadastro&, std::shared_ptr<Visto>)>;
using Verificacao = std::function<QString(const Cadastro&, const Visto&)>;

// The count is taken while the new gauging is only on screen. So after one save the table must
// hold total + 1 rows, which is what the checks compare. A code of zero or less fails the step.
Passo guardaId(std::shared_ptr<Visto> v, const QString& controleCodigo = QStringLiteral("txtCodigo"))
{
    return confere(QStringLiteral("anota o código"), [v, controleCodigo] {
        v->id = textoDe(controle(controleCodigo)).toLongLong();
        v->total = valor("select count(*) from " + kTabela).toInt();
        return v->id > 0 ? QString() : QStringLiteral("sem código");
    });
}

// The current row's key from the register's grid (the first column of the first row).
Passo guardaPrimeiraLinha(std::shared_ptr<Visto> v, const QString& outraColuna = {})
{
    // The grid lists newest first, so row 0, column 0 is the key of the newest visible gauging.
    // outraColuna optionally keeps that column's value from the database, for the check that it
    // did not change.
    return confere(QStringLiteral("anota a primeira linha"), [v, outraColuna] {
        v->id = celula(0, 0).toLongLong();
        v->total = valor("select count(*) from " + kTabela).toInt();
        if (!outraColuna.isEmpty())
            v->antes = coluna(v->id, outraColuna);
        return v->id > 0 ? QString() : QStringLiteral("a lista está vazia");
    });
}

// A new gauging typed field after field, leaving each with the key given; the caret starts
// in the date.
Jornada preencheNovo(const Cadastro& c, std::shared_ptr<Visto> v, int sai, const QString& data)
{
    // Each field is left with sai, Return or Tab, and the caret must land on the next box. The
    // date must show 15/12/2026 whether typed with slashes or as 15122026. The vehicle's
    // description must fill, the driver's name appears trimmed, and the radio group is left at its
    // default, which confereNovo reads as 1. After -14 the deviation box must show 1.
    return {
        na(kDetalhe), focoEm("edtData"), guardaId(v),
        digita(data), mostra("edtData", "15/12/2026"), tecla(sai), focoEm("edtEquipamento"),
        digita(c.veiculo), tecla(sai), focoEm("edtMotorista"),
        confere("descrição do veículo", [] {
            return textoDe(controle("txtEquipamento")).isEmpty() ? QStringLiteral("vazia") : QString();
        }),
        digita(c.motorista), tecla(sai), focoEm("edtNomeMotorista"),
        mostra("edtNomeMotorista", c.nomeMotorista.trimmed()),
        tecla(sai), focoEm("edtTransp"),
        digita(c.transportadora), tecla(sai), focoEm("cxDBRadioGroup1"),
        tecla(sai), focoEm("edtTemp"),
        digita("Thermo King"), tecla(sai), focoEm("edtHorimetro"),
        digita("1234"), tecla(sai), focoEm("edtTempVeiculo"),
        digita("-13"), tecla(sai),
        // Leaving the vehicle temperature saves at once.
        confere("gravada ao sair da temperatura", [v] {
            // The row must already be in the table here, before any explicit save, with -13 as its
            // vehicle temperature.
            return igual(coluna(v->id, "temperatura_veiculo"), -13, "temperatura no banco");
        }),
        focoEm("edtTempTermometro"),
        mostra("txtCongeladoMI", "Aprovado"),
        mostra("txtCongeladoME", "Reprovado"),
        digita("-14"), tecla(sai),
        mostra("edtDesvio", "1"),
    };
}

// The detail screen's boxes as a person sees them on a new gauging: each one's text, and
// whether it is shown and may be typed in (the code is new each time and checked apart).
QString estadoDoDetalhe()
{
    // These are the detail screen's boxes in a fixed order, so two snapshots can be compared as
    // whole strings. txtCodigo is left out because every new gauging gets a new code.
    static const char* const caixas[] = {
        "txtEmpresa", "edtData", "edtEquipamento", "txtEquipamento", "edtMotorista", "edtNomeMotorista",
        "edtTransp", "txtTransp", "cxDBRadioGroup1", "edtTemp", "edtHorimetro", "edtTempVeiculo",
        "edtTempTermometro", "edtDesvio", "txtResfriadoMI", "DBText1", "txtCongeladoMI", "DBText2",
        "txtCongeladoME", "DBText3", "DBMemo1"};
    QWidget* janela = janelaAtiva();
    QStringList estado;
    for (const char* nome : caixas) {
        QWidget* w = janela ? janela->findChild<QWidget*>(QLatin1String(nome)) : nullptr;
        if (!w) {
            estado << QStringLiteral("%1 ausente").arg(QLatin1String(nome));
            continue;
        }
        // Each box reports its text, then " oculto" if hidden. Only line edits are checked for
        // read-only.
        QString caixa = QStringLiteral("%1 \"%2\"").arg(QLatin1String(nome), textoDe(w));
        if (!w->isVisible())
            caixa += QStringLiteral(" oculto");
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly())
            caixa += QStringLiteral(" só leitura");
        estado << caixa;
    }
    return estado.join(QStringLiteral("; "));
}

// Every column is compared with what preencheNovo typed, and all mismatches are gathered so one
// failure reports them all. The date is read through to_char so that time and format do not
// matter. Company 1 comes from SET_EMPRESA(1) in initTestCase, and the observation is null when
// none was typed.
QString confereNovo(const Cadastro& c, const Visto& v, const QString& observacao)
{
    QStringList f;
    const auto um = [&](const char* nome, const QVariant& esperado) {
        const QString r = igual(coluna(v.id, QLatin1String(nome)), esperado, nome);
        if (!r.isEmpty())
            f << r;
    };
    um("to_char(data_conferencia, 'DD/MM/YYYY')", "15/12/2026");
    um("codigo_equipamento", c.veiculo);
    um("codigo_motorista", c.motorista);
    um("sequencial_transportadora", c.transportadora);
    um("tipo_equipamento", 1);
    um("marca_equipamento_frio", "Thermo King");
    um("odometro_horimetro", "1234");
    um("temperatura_veiculo", -13);
    um("temperatura_termometro", -14);
    um("desvio", 1);
    um("observacao", observacao.isEmpty() ? QVariant() : QVariant(observacao));
    um("codigo_empresa", 1);
    return f.join("; ");
}

} // namespace

// Registering the two std::function types lets QTest data columns carry them.
Q_DECLARE_METATYPE(Montagem)
Q_DECLARE_METATYPE(Verificacao)

class TestEntrada : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void jornadas_data();
    void jornadas();

private:
    // The connection outlives the module, since the module is synced to its handle. The temporary
    // folder lives for the whole run, so files the journeys save stay readable until the end.
    std::unique_ptr<HostConnection> m_host;
    std::unique_ptr<ModuleLibrary> m_modulo;
    QTemporaryDir m_pasta;
    Cadastro m_cadastro;
};

// Rows run in order against one register and one database, so each journey sees what earlier ones
// saved or deleted.
void TestEntrada::initTestCase()
{
    // The globals point at the members before any row's steps run.
    m_host = std::make_unique<HostConnection>();
    g_host = m_host.get();
    g_pasta = &m_pasta;
    // Company 1 is set in the session. Every check that expects codigo_empresa 1 relies on it.
    m_host->exec(QStringLiteral("BEGIN MORVA.PKG_MORVA.SET_EMPRESA(1); END;"));
    // The lowest-coded vehicle not written off and with an owner, its plate, the lowest active
    // employee and their name, and the lowest carrier are picked. The step fails if any of these
    // is missing.
    m_cadastro.veiculo = valor(QStringLiteral(
        "select min(e.codigo_equipamento) from morva_fro.equipamento e, morva_fro.proprietario p "
        "where e.codigo_proprietario = p.codigo_proprietario and e.data_baixa is null")).toString();
    m_cadastro.placa = valor(QStringLiteral("select numero_placa from morva_fro.equipamento where codigo_equipamento = :c"),
                             {{"c", m_cadastro.veiculo}}).toString();
    m_cadastro.motorista = valor(QStringLiteral("select min(codigo_funcionario) from morva_rh.v_funcionario_ativo")).toString();
    m_cadastro.nomeMotorista = valor(QStringLiteral("select nome from morva_rh.v_funcionario_ativo where codigo_funcionario = :c"),
                                     {{"c", m_cadastro.motorista}}).toString();
    m_cadastro.transportadora = valor(QStringLiteral("select min(sequencial_transportadora) from morva_ven.transportadora")).toString();
    QVERIFY(!m_cadastro.veiculo.isEmpty() && !m_cadastro.motorista.isEmpty() && !m_cadastro.transportadora.isEmpty());
    // Any rights rows for MORVA are removed, so the register starts with full rights. The journey
    // that withdraws a right inserts one and deletes it again.
    executa(QStringLiteral("delete from morva.usuario_direito where upper(usuario) = 'MORVA'"));

    m_modulo = std::make_unique<ModuleLibrary>();
    // The module is synced to the host's connection handle before the register opens, so both use
    // one connection.
    m_modulo->DBSync(m_host->handle());
    m_modulo->Ex_F_AfericaoTemperaturaVeicular(false);
    QWidget* registro = nullptr;
    // The last visible top-level widget with the register's name is taken. The window is then
    // activated and waited for, because the keys go to the active window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == kRegistro && w->isVisible())
            registro = w;
    QVERIFY(registro);
    registro->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(registro));
}

void TestEntrada::cleanupTestCase()
{
    // The module is unloaded and released before the host connection it was synced with.
    if (m_modulo)
        m_modulo->unload();
    m_modulo.reset();
    m_host.reset();
}

void TestEntrada::jornadas_data()
{
    // Each row holds a Montagem, which builds the steps from the demo codes and a shared Visto,
    // and a Verificacao, which reads the database after the steps pass.
    QTest::addColumn<Montagem>("montagem");
    QTest::addColumn<Verificacao>("verificacao");

    QTest::newRow("novo pelo teclado com Enter, Ctrl+S grava e fecha")
        << Montagem([](const Cadastro& c, std::shared_ptr<Visto> v) {
               // Insert on the register opens the detail screen for a new gauging.
               Jornada j{na(kRegistro), tecla(Qt::Key_Insert)};
               j << preencheNovo(c, v, Qt::Key_Return, "15/12/2026");
               // Return after the deviation box moves the caret to the memo. Ctrl+S then saves and
               // closes, and the grid's first row must be the new code.
               j << Jornada{tecla(Qt::Key_Return), focoEm("DBMemo1"), digita("ok"),
                            tecla(Qt::Key_S, Qt::ControlModifier), na(kRegistro),
                            confere("o novo é a primeira linha", [v] { return igual(celula(0, 0), v->id, "linha 0"); })};
               return j;
           })
        << Verificacao([](const Cadastro& c, const Visto& v) {
               // Each check runs only if the one before passed, so the first mismatch is the one
               // reported. The history's insert row must name the program that made it.
               QString r = confereNovo(c, v, "ok");
               if (r.isEmpty())
                   r = igual(valor("select count(*) from " + kTabela), v.total + 1, "linhas");
               // The history holds its insert, made by the module.
               if (r.isEmpty())
                   r = igual(valor("select programa from morva_fro.historico_afericao where operacao = 'I'"
                                   " and id_equipamento_ctl_temperatura = :id", {{"id", v.id}}),
                             "morva_afericao", "programa da inclusão no histórico");
               return r;
           });

    // The server restarts or fails over while the register is open: the next action goes on,
    // on a new connection (on the embedded store the session cannot end).
    QTest::newRow("o servidor encerra a sessão: Localiza e um novo gravado seguem")
        << Montagem([](const Cadastro& c, std::shared_ptr<Visto> v) {
               // On the embedded store the journey is only a check that the register is showing,
               // and the verification has nothing to read.
               if (!teste::noServidor())
                   return Jornada{na(kRegistro)};
               // The session is ended once before Localiza, whose first row must then be company
               // 1's newest gauging, and again before Insert. Both the search and the whole new
               // gauging must then go through.
               Jornada j{na(kRegistro),
                         confere("o servidor encerra a sessão", [] {
                             g_host->endServerSession();
                             return QString();
                         }),
                         clica("B_Localiza"), na(kRegistro),
                         confere("as aferições da empresa", [] {
                             return igual(celula(0, 0), valor("select max(id_equipamento_ctl_temperatura) from " + kTabela
                                                                  + " where codigo_empresa = 1"), "primeira linha");
                         }),
                         confere("o servidor encerra a sessão de novo", [] {
                             g_host->endServerSession();
                             return QString();
                         }),
                         tecla(Qt::Key_Insert)};
               j << preencheNovo(c, v, Qt::Key_Return, "15/12/2026");
               j << Jornada{tecla(Qt::Key_Return), focoEm("DBMemo1"), digita("ok"),
                            tecla(Qt::Key_S, Qt::ControlModifier), na(kRegistro)};
               return j;
           })
        << Verificacao([](const Cadastro& c, const Visto& v) {
               return teste::noServidor() ? confereNovo(c, v, "ok") : QString();
           });

    QTest::newRow("novo com Tab, data sem barras, Ins grava e abre outro, Esc e Não o descarta")
        << Montagem([](const Cadastro& c, std::shared_ptr<Visto> v) {
               // The same new gauging as the first row, left field by field with Tab and with the
               // date typed without slashes.
               Jornada j{na(kRegistro), tecla(Qt::Key_Insert)};
               j << preencheNovo(c, v, Qt::Key_Tab, "15122026");
               // Insert while editing saves the current gauging and opens another with a higher
               // code and an empty vehicle. Esc on that one asks whether to save, and Não discards
               // it.
               j << Jornada{tecla(Qt::Key_Insert), focoEm("edtData"),
                            mostra("edtEquipamento", ""),
                            confere("um código novo", [v] {
                                return textoDe(controle("txtCodigo")).toLongLong() > v->id ? QString()
                                                                                           : QStringLiteral("o mesmo código");
                            }),
                            tecla(Qt::Key_Escape), na(kPergunta), dizendo("Dados alterados. Deseja gravar o registro?"),
                            clicaBotao("Não"), na(kRegistro)};
               return j;
           })
        << Verificacao([](const Cadastro& c, const Visto& v) {
               // The first gauging has every column it was given and no observation, and exactly
               // one row was added.
               const QString r = confereNovo(c, v, {});
               return r.isEmpty() ? igual(valor("select count(*) from " + kTabela), v.total + 1, "linhas") : r;
           });

    // The detail screen is made once with the register and shown for every New: what one New
    // typed, saved or showed must not be left for the next.
    QTest::newRow("novo digitado e gravado em parte, Esc e Não; o novo seguinte vem como o primeiro veio")
        << Montagem([](const Cadastro& c, std::shared_ptr<Visto> v) {
               // comoVeio holds the screen's state as the first new gauging came. It is shared by
               // the steps that take and compare the snapshots.
               const auto comoVeio = std::make_shared<QString>();
               return Jornada{
                   na(kRegistro), tecla(Qt::Key_Insert), na(kDetalhe), focoEm("edtData"), guardaId(v),
                   confere("anota o novo como vem", [comoVeio] {
                       *comoVeio = estadoDoDetalhe();
                       return QString();
                   }),
                   digita("15122026"), tecla(Qt::Key_Tab), focoEm("edtEquipamento"),
                   digita(c.veiculo), tecla(Qt::Key_Tab), focoEm("edtMotorista"),
                   digita(c.motorista), tecla(Qt::Key_Tab), focoEm("edtNomeMotorista"),
                   mostra("edtNomeMotorista", c.nomeMotorista.trimmed()),
                   tecla(Qt::Key_Tab), focoEm("edtTransp"),
                   digita(c.transportadora), tecla(Qt::Key_Tab), focoEm("cxDBRadioGroup1"),
                   tecla(Qt::Key_Right), mostra("cxDBRadioGroup1", "Outros"), tecla(Qt::Key_Tab), focoEm("edtTemp"),
                   digita("Thermo King"), tecla(Qt::Key_Tab), focoEm("edtHorimetro"),
                   digita("99"), tecla(Qt::Key_Tab), focoEm("edtTempVeiculo"),
                   digita("-13"), tecla(Qt::Key_Tab), focoEm("edtTempTermometro"),
                   mostra("txtCongeladoME", "Reprovado"),
                   digita("-14"), tecla(Qt::Key_Tab), mostra("edtDesvio", "1"),
                   clica("DBMemo1"), digita("nota"),
                   confere("o novo mudou", [comoVeio] {
                       return estadoDoDetalhe() != *comoVeio ? QString() : QStringLiteral("está como veio");
                   }),
                   tecla(Qt::Key_Escape), na(kPergunta), dizendo("Dados alterados. Deseja gravar o registro?"),
                   clicaBotao("Não"), na(kRegistro),
                   tecla(Qt::Key_Insert), na(kDetalhe), focoEm("edtData"),
                   confere("um código novo", [v] {
                       // v->antes is reused to hold the second new code, which the verification
                       // looks up to show it was never saved.
                       v->antes = textoDe(controle("txtCodigo")).toLongLong();
                       return v->antes.toLongLong() > v->id ? QString() : QStringLiteral("o mesmo código");
                   }),
                   confere("vazio, com os padrões de um novo", [comoVeio] {
                       const QString agora = estadoDoDetalhe();
                       return agora == *comoVeio ? QString() : QStringLiteral("veio %1; o primeiro veio %2").arg(agora, *comoVeio);
                   }),
                   tecla(Qt::Key_Escape), na(kPergunta), clicaBotao("Não"), na(kRegistro)};
           })
        << Verificacao([](const Cadastro& c, const Visto& v) {
               // The first keeps what its autosave saved, not what was typed after it; the second
               // is not saved at all.
               QStringList f;
               // The first gauging keeps -13, the vehicle and tipo 3 from its autosave. The memo's
               // "nota" was typed later and discarded, so the observation is null. The second code
               // has no row, and only one row was added.
               for (const QString& r : {igual(coluna(v.id, "temperatura_veiculo"), -13, "temperatura"),
                                        igual(coluna(v.id, "codigo_equipamento"), c.veiculo, "veículo"),
                                        igual(coluna(v.id, "tipo_equipamento"), 3, "tipo"),
                                        igual(coluna(v.id, "observacao"), QVariant(), "observação"),
                                        igual(coluna(v.antes.toLongLong(), "id_equipamento_ctl_temperatura"), QVariant(), "o segundo"),
                                        igual(valor("select count(*) from " + kTabela), v.total + 1, "linhas")})
                   if (!r.isEmpty())
                       f << r;
               return f.join("; ");
           });

    QTest::newRow("altera por duplo clique, grava ao sair da temperatura, Esc fecha sem pergunta")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               // A double click on row 0 opens it for editing. Select-all then 5 replaces the
               // temperature, and Tab saves it, after which the chilled result must show Aprovado.
               // Esc then closes with no question because nothing is left unsaved.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v), clicaLinha("grdPrincipal", 0, true),
                              na(kDetalhe), clica("edtTempVeiculo"), tecla(Qt::Key_A, Qt::ControlModifier),
                              digita("5"), tecla(Qt::Key_Tab), focoEm("edtTempTermometro"),
                              mostra("txtResfriadoMI", "Aprovado"), tecla(Qt::Key_Escape), na(kRegistro),
                              confere("a mesma linha é a corrente", [v] { return igual(celula(0, 0), v->id, "linha 0"); })};
           })
        << Verificacao([](const Cadastro&, const Visto& v) { return igual(coluna(v.id, "temperatura_veiculo"), 5, "temperatura"); });

    // Two saves of one opening are one change in the history, as the person meant it.
    QTest::newRow("histórico: duas gravações numa abertura, Ctrl+H mostra uma alteração, Esc fecha")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               // It returns the text in a column of the history grid's last row, or empty when
               // there is no grid or no rows. Column 2 holds the operation and column 4 the
               // changes, one per line.
               const auto ultimaLinha = [](int coluna) {
                   auto* grade = qobject_cast<QAbstractItemView*>(controle(QStringLiteral("grdHistorico")));
                   const int n = grade ? grade->model()->rowCount() : 0;
                   return n ? grade->model()->index(n - 1, coluna).data().toString() : QString();
               };
               // The temperature is changed to 6 and left, then to 7 and left, each time saved by
               // leaving the box. Ctrl+H then opens this gauging's history from the detail screen.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v, "temperatura_veiculo"),
                              tecla(Qt::Key_Return, Qt::AltModifier), na(kDetalhe), clica("edtTempVeiculo"),
                              tecla(Qt::Key_A, Qt::ControlModifier), digita("6"), tecla(Qt::Key_Tab),
                              focoEm("edtTempTermometro"), clica("edtTempVeiculo"),
                              tecla(Qt::Key_A, Qt::ControlModifier), digita("7"), tecla(Qt::Key_Tab),
                              focoEm("edtTempTermometro"), tecla(Qt::Key_H, Qt::ControlModifier),
                              na(QStringLiteral("F_HistoricoAfericao")),
                              confere("a última linha é uma alteração da temperatura até 7", [ultimaLinha] {
                                  // The first save's 6 is folded away: from what it was to 7.
                                  const QString alteracoes = ultimaLinha(4);
                                  // A passing line reads like "Temp. Veículo: <earlier value> →
                                  // 7". A line starting "Temp. Veículo: 6 " fails, because it
                                  // would show the first save as its own change.
                                  if (ultimaLinha(2) != QStringLiteral("Alteração"))
                                      return QStringLiteral("operação: ") + ultimaLinha(2);
                                  for (const QString& a : alteracoes.split(QLatin1Char('\n')))
                                      if (a.startsWith(QStringLiteral("Temp. Veículo: ")))
                                          return a.endsWith(QStringLiteral(" → 7")) && !a.startsWith(QStringLiteral("Temp. Veículo: 6 "))
                                                     ? QString()
                                                     : QStringLiteral("temperatura: ") + a;
                                  return QStringLiteral("sem a temperatura: ") + alteracoes;
                              }),
                              tecla(Qt::Key_Escape), na(kDetalhe), tecla(Qt::Key_Escape), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) {
               // Each save is in the history (the two autosaves at least), marked as one opening.
               const QVariant gravacoes = valor(
                   "select count(*) from morva_fro.historico_afericao where id_equipamento_ctl_temperatura = :id"
                   " and abertura = (select abertura from morva_fro.historico_afericao where sequencia ="
                   " (select max(sequencia) from morva_fro.historico_afericao))",
                   {{"id", v.id}});
               return gravacoes.toInt() >= 2 ? QString()
                                             : QStringLiteral("gravações da abertura: ") + gravacoes.toString();
           });

    // The deleted gaugings are for a user given the right; without it the register is as before.
    QTest::newRow("excluídas: sem o direito Ctrl+Shift+H nada abre; com ele lista a excluída e Enter mostra o histórico")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               // A negative n counts from the end, so -1 is the last row. A row past the end gives
               // empty text.
               const auto linha = [](const QString& grade, int n, int coluna) {
                   auto* g = qobject_cast<QAbstractItemView*>(controle(grade));
                   if (!g || n >= g->model()->rowCount())
                       return QString();
                   return g->model()->index(n < 0 ? g->model()->rowCount() + n : n, coluna).data().toString();
               };
               // Row 0 is deleted with Ctrl+Del and Sim. Without the right, Ctrl+Shift+H must
               // leave the register as the active window.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v), tecla(Qt::Key_Delete, Qt::ControlModifier),
                              na(kPergunta), clicaBotao("Sim"), na(kRegistro),
                              tecla(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier),
                              confere("nada abre sem o direito", [] {
                                  return janelaAtiva() && janelaAtiva()->objectName() == kRegistro
                                             ? QString()
                                             : QStringLiteral("a janela ativa mudou");
                              }),
                              confere("o direito é dado", [] {
                                  // The right is granted straight in the table, then Localiza is
                                  // pressed before Ctrl+Shift+H is tried again.
                                  executa("insert into morva.usuario_ve_excluidas (usuario) values ('MORVA')");
                                  return QString();
                              }),
                              clica("B_Localiza"), na(kRegistro),
                              tecla(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier),
                              na(QStringLiteral("F_AfericoesExcluidas")),
                              confere("a excluída é a primeira", [v, linha] {
                                  // The deleted gauging must head the list of deleted ones. Enter
                                  // on it opens its history, whose last row is the deletion.
                                  return igual(linha(QStringLiteral("grdExcluidas"), 0, 0), v->id, "código");
                              }),
                              tecla(Qt::Key_Return), na(QStringLiteral("F_HistoricoAfericao")),
                              confere("a última linha é a exclusão", [linha] {
                                  return igual(linha(QStringLiteral("grdHistorico"), -1, 2), "Exclusão", "operação");
                              }),
                              tecla(Qt::Key_Escape), na(QStringLiteral("F_AfericoesExcluidas")),
                              tecla(Qt::Key_Escape), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) {
               // The right is taken away again so later journeys see the register without it. The
               // gauging's row must be gone.
               executa("delete from morva.usuario_ve_excluidas");
               return igual(coluna(v.id, "id_equipamento_ctl_temperatura"), QVariant(), "excluída");
           });

    QTest::newRow("Alt+Enter altera; Esc com alteração: Cancelar mantém, Não descarta")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               // Alt+Enter opens the current row for editing. 777 is typed but the box is not
               // left, so it is not saved. Cancelar on the question keeps the screen with 777
               // shown, and Não then discards it.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v, "odometro_horimetro"),
                              tecla(Qt::Key_Return, Qt::AltModifier), na(kDetalhe), clica("edtHorimetro"),
                              tecla(Qt::Key_A, Qt::ControlModifier), digita("777"), tecla(Qt::Key_Escape),
                              na(kPergunta), dizendo("Dados alterados. Deseja gravar o registro?"),
                              clicaBotao("Cancelar"), na(kDetalhe), mostra("edtHorimetro", "777"),
                              tecla(Qt::Key_Escape), na(kPergunta), clicaBotao("Não"), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) { return igual(coluna(v.id, "odometro_horimetro"), v.antes, "horímetro"); });

    QTest::newRow("Esc com alteração e Sim grava")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               // The same unsaved horimeter change, this time answered with Sim, so 4321 must
               // reach the table.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v), tecla(Qt::Key_Return, Qt::AltModifier),
                              na(kDetalhe), clica("edtHorimetro"), tecla(Qt::Key_A, Qt::ControlModifier),
                              digita("4321"), tecla(Qt::Key_Escape), na(kPergunta), clicaBotao("Sim"), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) { return igual(coluna(v.id, "odometro_horimetro"), "4321", "horímetro"); });

    QTest::newRow("usuário sem direito de alterar: nada é gravado e a tela diz por quê")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               // A rights row with no_update set is inserted after row 0 is noted. The Grava
               // button must then be disabled, leaving the temperature box shows the refusal, and
               // Ctrl+S saves nothing. The verification deletes the row and checks the temperature
               // is unchanged.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v, "temperatura_veiculo"),
                              confere("o direito de alterar é retirado", [] {
                                  executa("insert into morva.usuario_direito (usuario, no_insert, no_update, no_delete) "
                                          "values ('MORVA', 0, 1, 0)");
                                  return QString();
                              }),
                              tecla(Qt::Key_Return, Qt::AltModifier), na(kDetalhe),
                              confere("Grava desabilitado", [] {
                                  return controle("B_Grava")->isEnabled() ? QStringLiteral("habilitado") : QString();
                              }),
                              clica("edtTempVeiculo"), tecla(Qt::Key_A, Qt::ControlModifier), digita("39"),
                              tecla(Qt::Key_Tab), na(kPergunta), dizendo("sem permissão para alterar"),
                              tecla(Qt::Key_Return),
 na(kDetalhe), tecla(Qt::Key_S, Qt::ControlModifier),
                              tecla(Qt::Key_Escape), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) {
               executa("delete from morva.usuario_direito where usuario = 'MORVA'");
               return igual(coluna(v.id, "temperatura_veiculo"), v.antes, "temperatura");
           });

    QTest::newRow("clique nos títulos ordena, Localiza mantém a ordem")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto>) {
               // Column 2, the plate, is checked pair by pair with QString::compare, so the order
               // is case-sensitive. For example "ABC" above "ABD" fails a descending check. Fewer
               // than two rows fails, because order cannot be seen.
               const auto ordenada = [](bool crescente) {
                   return confere(crescente ? "placas em ordem crescente" : "placas em ordem decrescente", [crescente] {
                       if (linhas() < 2)
                           return QStringLiteral("a lista tem %1 linhas").arg(linhas());
                       for (int i = 1; i < linhas(); ++i) {
                           const int c = QString::compare(celula(i - 1, 2), celula(i, 2));
                           if (crescente ? c > 0 : c < 0)
                               return QStringLiteral("linha %1: %2 antes de %3").arg(i).arg(celula(i - 1, 2), celula(i, 2));
                       }
                       return QString();
                   });
               };
               // Todas widens the list first. One click on the plate title sorts ascending and a
               // second sorts descending, and Localiza must keep descending. Two clicks on column
               // 0 then bring the highest code back to the top.
               return Jornada{na(kRegistro), clicaBotao("Todas"), clicaTitulo("grdPrincipal", 2),
                              na(kRegistro), ordenada(true), clicaTitulo("grdPrincipal", 2), ordenada(false),
                              clica("B_Localiza"), na(kRegistro), ordenada(false),
                              clicaTitulo("grdPrincipal", 0), clicaTitulo("grdPrincipal", 0),
                              confere("de volta ao mais novo primeiro", [] {
                                  return celula(0, 0).toLongLong() > celula(1, 0).toLongLong() ? QString()
                                                                                               : QStringLiteral("não");
                              })};
           })
        << Verificacao([](const Cadastro&, const Visto&) { return QString(); });

    QTest::newRow("número inválido: a janela de erro, Enter a fecha e o foco volta à caixa")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               // "abc" in the temperature opens the error window showing the text. Esc does not
               // close it, Return does, and the caret returns to the temperature box. Typing 7 and
               // leaving then saves.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v, "temperatura_veiculo"),
                              tecla(Qt::Key_Return, Qt::AltModifier), na(kDetalhe), clica("edtTempVeiculo"),
                              tecla(Qt::Key_A, Qt::ControlModifier), digita("abc"), tecla(Qt::Key_Tab),
                              na("F_Erro"), dizendo("abc"), tecla(Qt::Key_Escape), na("F_Erro"),
                              tecla(Qt::Key_Return), na(kDetalhe), focoEm("edtTempVeiculo"),
                              tecla(Qt::Key_A, Qt::ControlModifier), digita("7"), tecla(Qt::Key_Tab),
                              focoEm("edtTempTermometro"), tecla(Qt::Key_Escape), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) { return igual(coluna(v.id, "temperatura_veiculo"), 7, "temperatura"); });

    QTest::newRow("Ctrl+P: o certificado no visualizador, páginas, Ctrl+G, Ctrl+Z, Ctrl+P e Esc")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto>) {
               // The page box starts at 1 and must be back at 1 after Ctrl+Home. Ctrl+Z moves the
               // focus to the combo box and Ctrl+G back to the page box. Ctrl+P opens the print
               // dialog, and Esc closes the print dialog, then the preview.
               return Jornada{na(kRegistro), tecla(Qt::Key_P, Qt::ControlModifier), na("TF_Preview"),
                              focoEm("NumEdit1"), mostra("NumEdit1", "1"), tecla(Qt::Key_PageDown),
                              tecla(Qt::Key_End, Qt::ControlModifier), tecla(Qt::Key_Home, Qt::ControlModifier),
                              mostra("NumEdit1", "1"), tecla(Qt::Key_Z, Qt::ControlModifier), focoEm("AdrockComboBox1"),
                              tecla(Qt::Key_G, Qt::ControlModifier), focoEm("NumEdit1"),
                              tecla(Qt::Key_A, Qt::ControlModifier), digita("1"), tecla(Qt::Key_Return),
                              mostra("NumEdit1", "1"), focoEm("NumEdit1"),
                              tecla(Qt::Key_P, Qt::ControlModifier), na("QPrintDialog"), tecla(Qt::Key_Escape),
                              na("TF_Preview"), tecla(Qt::Key_Escape), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto&) { return QString(); });

    QTest::newRow("Ctrl+F: um critério pelo teclado, OK filtra; de novo, Ctrl+Del e OK desfaz; Cancela")
        << Montagem([](const Cadastro& c, std::shared_ptr<Visto>) {
               // It counts the rows whose plate differs from the chosen one. With so set, the list
               // must be non-empty with no other plates. Without it, at least one other plate
               // proves the filter is gone; for example ten rows all of the chosen plate give "só
               // a placa".
               const auto soPlaca = [c](bool so) {
                   return confere(so ? "só a placa filtrada" : "todas as placas", [c, so] {
                       int outras = 0;
                       for (int i = 0; i < linhas(); ++i)
                           outras += celula(i, 2) != c.placa;
                       if (so && (linhas() == 0 || outras > 0))
                           return QStringLiteral("%1 linhas, %2 de outras placas").arg(linhas()).arg(outras);
                       if (!so && outras == 0)
                           return QStringLiteral("só a placa");
                       return QString();
                   });
               };
               // Insert adds a criterion whose connector shows "E" and operator "IGUAL". Typing
               // "PLAC" completes to "PLACA", Down gives "INICIADO" and typing "igual" goes back
               // to "IGUAL". Alt+O applies the filter. Reopening keeps the criterion, Ctrl+Del in
               // the value box removes it, and Alt+O shows the whole list again.
               return Jornada{na(kRegistro), clicaBotao("Todas"), tecla(Qt::Key_F, Qt::ControlModifier),
                              na("F_FiltroGlobal2"), tecla(Qt::Key_Insert), focoEm("DBComboBox3"),
                              mostra("DBComboBox3", "E"), mostra("DBComboBox2", "IGUAL"),
                              tecla(Qt::Key_Tab), focoEm("DBComboBox1"), digita("PLAC"), mostra("DBComboBox1", "PLACA"),
                              tecla(Qt::Key_Tab), focoEm("DBComboBox2"), tecla(Qt::Key_Down), mostra("DBComboBox2", "INICIADO"),
                              digita("igual"), mostra("DBComboBox2", "IGUAL"),
                              tecla(Qt::Key_Tab), focoEm("DBEdit1"), digita(c.placa),
                              tecla(Qt::Key_O, Qt::AltModifier), na(kRegistro), soPlaca(true),
                              tecla(Qt::Key_F, Qt::ControlModifier), na("F_FiltroGlobal2"),
                              mostra("DBComboBox1", "PLACA"), clica("DBEdit1"), tecla(Qt::Key_Delete, Qt::ControlModifier),
                              tecla(Qt::Key_O, Qt::AltModifier), na(kRegistro), soPlaca(false),
                              // A number that is no number: the trial run's message, nothing filtered.
                              tecla(Qt::Key_F, Qt::ControlModifier), na("F_FiltroGlobal2"), tecla(Qt::Key_Insert),
                              tecla(Qt::Key_Tab), tecla(Qt::Key_Tab), tecla(Qt::Key_Tab), digita("abc"),
                              tecla(Qt::Key_O, Qt::AltModifier), na(kPergunta), dizendo("Erro no Critério de Seleção!"),
                              tecla(Qt::Key_Return), na(kRegistro), soPlaca(false),
                              tecla(Qt::Key_F, Qt::ControlModifier), na("F_FiltroGlobal2"), tecla(Qt::Key_Insert),
                              tecla(Qt::Key_C, Qt::AltModifier), na(kRegistro), soPlaca(false),
                              // Esc closes an open list first, then cancels the dialog.
                              tecla(Qt::Key_F, Qt::ControlModifier), na("F_FiltroGlobal2"), tecla(Qt::Key_Insert),
                              tecla(Qt::Key_Tab), tecla(Qt::Key_Tab), focoEm("DBComboBox2"),
                              tecla(Qt::Key_Down, Qt::AltModifier), na("QComboBoxPrivateContainer"),
                              tecla(Qt::Key_Escape), na("F_FiltroGlobal2"), focoEm("DBComboBox2"),
                              tecla(Qt::Key_Escape), na(kRegistro), soPlaca(false)};
           })
        << Verificacao([](const Cadastro&, const Visto&) { return QString(); });

    QTest::newRow("detalhe: data pelo calendário, F3 nas três caixas, escolha por duplo clique, por busca e por Enter na grade, Esc na pesquisa")
        << Montagem([](const Cadastro& c, std::shared_ptr<Visto> v) {
               // hoje is today's date in the screen's format, which F4 and Return on the calendar
               // must put in the date box.
               const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
               const QString pesquisa = QStringLiteral("F_PesquisaGlobal5");
               // F3 opens the search. Return on an empty search fills the grid, and a double click
               // on its first row must give the vehicle picked in initTestCase. For the driver,
               // typing the name and Return chooses it. The second Tab skips the name box. Esc in
               // the carrier's search leaves the box empty, and choosing row 1 must fill both the
               // code and its description. Não discards the gauging, so the count is unchanged.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v), tecla(Qt::Key_Insert), na(kDetalhe),
                              focoEm("edtData"), tecla(Qt::Key_F4), na("QCalendarWidget"), tecla(Qt::Key_Return),
                              na(kDetalhe), mostra("edtData", hoje), focoEm("edtData"),
                              tecla(Qt::Key_Tab), focoEm("edtEquipamento"), tecla(Qt::Key_F3), na(pesquisa),
                              focoEm("Word_Search"), tecla(Qt::Key_Return), na(pesquisa),
                              clicaLinha("DBGrid1", 0, true), na(kDetalhe), mostra("edtEquipamento", c.veiculo),
                              confere("descrição do veículo", [] {
                                  return textoDe(controle("txtEquipamento")).isEmpty() ? QStringLiteral("vazia") : QString();
                              }),
                              tecla(Qt::Key_Tab), focoEm("edtMotorista"), tecla(Qt::Key_F3), na(pesquisa),
                              digita(c.nomeMotorista), tecla(Qt::Key_Return), na(kDetalhe),
                              mostra("edtMotorista", c.motorista), mostra("edtNomeMotorista", c.nomeMotorista.trimmed()),
                              tecla(Qt::Key_Tab), tecla(Qt::Key_Tab), focoEm("edtTransp"), tecla(Qt::Key_F3), na(pesquisa),
                              tecla(Qt::Key_Escape), na(kDetalhe), mostra("edtTransp", ""),
                              tecla(Qt::Key_F3), na(pesquisa), clicaLinha("DBGrid1", 1), tecla(Qt::Key_Return), na(kDetalhe),
                              confere("transportadora escolhida", [] {
                                  return textoDe(controle("edtTransp")).isEmpty() || textoDe(controle("txtTransp")).isEmpty()
                                             ? QStringLiteral("vazia") : QString();
                              }),
                              tecla(Qt::Key_Escape), na(kPergunta), clicaBotao("Não"), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) {
               return igual(valor("select count(*) from " + kTabela), v.total, "linhas");
           });

    QTest::newRow("registro: placa desconhecida, placa com Enter, limpa com Tab, botão de veículo, outra empresa")
        << Montagem([](const Cadastro& c, std::shared_ptr<Visto>) {
               // todasDa requires every row to have the plate and at least one row. daEmpresa
               // compares row 0 with the company's highest gauging code.
               const auto todasDa = [](const QString& placa) {
                   return confere("só " + placa, [placa] {
                       for (int i = 0; i < linhas(); ++i)
                           if (celula(i, 2) != placa)
                               return QStringLiteral("linha %1: %2").arg(i).arg(celula(i, 2));
                       return linhas() > 0 ? QString() : QStringLiteral("lista vazia");
                   });
               };
               const auto daEmpresa = [](int empresa) {
                   // Newest first: the first row is the company's newest gauging.
                   return confere(QStringLiteral("as aferições da empresa %1").arg(empresa), [empresa] {
                       return igual(celula(0, 0), valor("select max(id_equipamento_ctl_temperatura) from " + kTabela
                                                            + " where codigo_empresa = :e",
                                                        {{"e", empresa}}), "primeira linha");
                   });
               };
               // An unknown plate brings a message and the caret back in the plate box. A known
               // plate with Return filters the list and shows a description. Clearing the plate
               // and pressing Tab shows "< Todas >". The vehicle button's search, sorted by its
               // first column, must give plate ABC-1234. Down in the company list reaches company
               // 2 and Up returns to company 1.
               return Jornada{na(kRegistro), clicaBotao("Todas"), clica("edtPlaca"), digita("ZZZ-0000"), tecla(Qt::Key_Tab),
                              na(kPergunta), dizendo("Placa informada não encontrada! Por favor, verifique!"),
                              tecla(Qt::Key_Return), na(kRegistro), focoEm("edtPlaca"), mostra("lblPlaca", "<Todos>"),
                              tecla(Qt::Key_A, Qt::ControlModifier), digita(c.placa), tecla(Qt::Key_Return),
                              na(kRegistro), todasDa(c.placa),
                              confere("descrição da placa", [] {
                                  const QString t = textoDe(controle("lblPlaca"));
                                  return t.isEmpty() || t.startsWith('<') ? QStringLiteral("\"%1\"").arg(t) : QString();
                              }),
                              tecla(Qt::Key_A, Qt::ControlModifier), tecla(Qt::Key_Delete), tecla(Qt::Key_Tab),
                              mostra("lblPlaca", "< Todas >"), clica("B_Localiza"), daEmpresa(1),
                              clica("btnVeiculo"), na("F_PesquisaGlobal5"), focoEm("Word_Search"),
                              // The last search's text comes back selected: Del empties it.
                              tecla(Qt::Key_Delete), tecla(Qt::Key_Return),
                              na("F_PesquisaGlobal5"), clicaTitulo("DBGrid1", 0), clicaLinha("DBGrid1", 0, true),
                              na(kRegistro), mostra("edtPlaca", "ABC-1234"), clica("B_Localiza"), todasDa("ABC-1234"),
                              clica("edtPlaca"), tecla(Qt::Key_A, Qt::ControlModifier), tecla(Qt::Key_Delete),
                              clica("cbEmpresas"), na("QComboBoxPrivateContainer"), tecla(Qt::Key_Down), tecla(Qt::Key_Return),
                              na(kRegistro), mostra("lblPlaca", "< Todas >"), clica("B_Localiza"), daEmpresa(2),
                              clica("cbEmpresas"), na("QComboBoxPrivateContainer"), tecla(Qt::Key_Up), tecla(Qt::Key_Return),
                              na(kRegistro), clica("B_Localiza"), daEmpresa(1)};
           })
        << Verificacao([](const Cadastro&, const Visto&) { return QString(); });

    QTest::newRow("janela de erro: o menu copia as informações técnicas, Enter fecha")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto>) {
               // "x1" in the temperature opens the error window. The memo's context menu copies
               // the technical details, and the clipboard must hold 'x1' in quotes. On failure the
               // first 200 characters are shown. The box is then cleared, and Esc with Não
               // discards.
               return Jornada{na(kRegistro), tecla(Qt::Key_Return, Qt::AltModifier), na(kDetalhe),
                              clica("edtTempVeiculo"), tecla(Qt::Key_A, Qt::ControlModifier), digita("x1"),
                              tecla(Qt::Key_Tab), na("F_Erro"), clicaDireito("Memo1"), na("QMenu"),
                              escolheNoMenu("Copiar informações técnicas"), na("F_Erro"),
                              confere("na área de transferência", [] {
                                  const QString t = QGuiApplication::clipboard()->text();
                                  return t.contains("'x1'") ? QString() : QStringLiteral("\"%1\"").arg(t.left(200));
                              }),
                              tecla(Qt::Key_Return), na(kDetalhe), tecla(Qt::Key_A, Qt::ControlModifier),
                              tecla(Qt::Key_Delete), tecla(Qt::Key_Escape), na(kPergunta), clicaBotao("Não"), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto&) { return QString(); });

    QTest::newRow("clique em cada título da grade e Localiza: nenhum erro, a lista fica")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto>) {
               // Clicking each of the first 13 titles, columns 0 to 12, must keep the list filled.
               Jornada j{na(kRegistro), clicaBotao("Todas")};
               for (int coluna = 0; coluna < 13; ++coluna)
                   j << clicaTitulo("grdPrincipal", coluna) << na(kRegistro)
                     << confere(QStringLiteral("lista ordenada pela coluna %1").arg(coluna), [] {
                            return linhas() > 0 ? QString() : QStringLiteral("lista vazia");
                        });
               // After Localiza, two clicks on column 0 must leave the highest code in the first
               // row above the second.
               j << clica("B_Localiza") << na(kRegistro) << clicaTitulo("grdPrincipal", 0)
                 << clicaTitulo("grdPrincipal", 0) << na(kRegistro)
                 << confere("de volta ao mais novo primeiro", [] {
                        return celula(0, 0).toLongLong() > celula(1, 0).toLongLong() ? QString() : QStringLiteral("não");
                    });
               return j;
           })
        << Verificacao([](const Cadastro&, const Visto&) { return QString(); });

    QTest::newRow("pesquisa: o menu da grade escolhe (OK) e cancela")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               const QString pesquisa = QStringLiteral("F_PesquisaGlobal5");
               // Delete empties the previous search text and Return lists everything. The grid
               // menu's Cancela returns with the vehicle box empty, and OK chooses a vehicle and
               // fills its description. Não discards the gauging, so the count is unchanged.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v), tecla(Qt::Key_Insert), na(kDetalhe),
                              tecla(Qt::Key_Tab), focoEm("edtEquipamento"), tecla(Qt::Key_F3), na(pesquisa),
                              tecla(Qt::Key_Delete), tecla(Qt::Key_Return), na(pesquisa), clicaLinha("DBGrid1", 0),
                              clicaDireito("DBGrid1"), na("QMenu"), escolheNoMenu("Cancela"), na(kDetalhe),
                              mostra("edtEquipamento", ""), tecla(Qt::Key_F3), na(pesquisa), tecla(Qt::Key_Return),
                              na(pesquisa), clicaLinha("DBGrid1", 0), clicaDireito("DBGrid1"), na("QMenu"),
                              escolheNoMenu("OK"), na(kDetalhe),
                              confere("um veículo escolhido", [] {
                                  return textoDe(controle("txtEquipamento")).isEmpty() ? QStringLiteral("vazio") : QString();
                              }),
                              tecla(Qt::Key_Escape), na(kPergunta), clicaBotao("Não"), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) {
               return igual(valor("select count(*) from " + kTabela), v.total, "linhas");
           });

    QTest::newRow("Ctrl+Del pergunta: Não mantém, Sim exclui")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto> v) {
               // Não on the deletion question keeps row 0. Sim then deletes it, so the table has
               // one row fewer and that code is gone.
               return Jornada{na(kRegistro), guardaPrimeiraLinha(v), tecla(Qt::Key_Delete, Qt::ControlModifier),
                              na(kPergunta), dizendo("Deseja excluir registro?"), clicaBotao("Não"), na(kRegistro),
                              confere("ainda lá", [v] { return igual(celula(0, 0), v->id, "linha 0"); }),
                              tecla(Qt::Key_Delete, Qt::ControlModifier), na(kPergunta), clicaBotao("Sim"),
                              na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto& v) {
               const QString r = igual(valor("select count(*) from " + kTabela), v.total - 1, "linhas");
               return r.isEmpty() ? igual(coluna(v.id, "id_equipamento_ctl_temperatura"), QVariant(), "excluída") : r;
           });

    // The list as a spreadsheet: the short-cut from the plate box (an edit box must not take it),
    // the name typed without its suffix. One plate's gaugings, so that the grid holds the whole
    // list to compare with.
    QTest::newRow("Ctrl+Shift+E: as aferições de uma placa numa planilha, como a grade as mostra")
        << Montagem([](const Cadastro& c, std::shared_ptr<Visto>) {
               // The plate filter is applied and the caret stays in the plate box, from which
               // Ctrl+Shift+E opens the save dialog. The name "lista" is typed without a suffix,
               // and the file read back is lista.xlsx.
               return Jornada{na(kRegistro), clicaBotao("Todas"), clica("edtPlaca"), tecla(Qt::Key_A, Qt::ControlModifier),
                              digita(c.placa), tecla(Qt::Key_Return), na(kRegistro), focoEm("edtPlaca"),
                              tecla(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier), na("SaveDialog"),
                              digita(g_pasta->filePath("lista")), tecla(Qt::Key_Return), na(kRegistro),
                              confere("a planilha tem as linhas da grade", [] {
                                  // The grid must hold the whole list, with nothing more to fetch
                                  // and at least one row. The workbook must have one sheet with a
                                  // header row plus one row per grid row.
                                  QWidget* g = controle(QStringLiteral("grdPrincipal"));
                                  auto* v = g ? g->findChild<QAbstractItemView*>() : nullptr;
                                  if (!v || v->model()->canFetchMore({}) || linhas() < 1)
                                      return QStringLiteral("a grade não mostra a lista inteira");
                                  const QList<Folha> f = lePlanilha(g_pasta->filePath("lista.xlsx"));
                                  if (f.size() != 1)
                                      return QStringLiteral("%1 folhas").arg(f.size());
                                  if (f[0].linhas.size() != linhas() + 1)
                                      return QStringLiteral("%1 linhas, a grade %2").arg(f[0].linhas.size() - 1).arg(linhas());
                                  for (int i = 0; i < linhas(); ++i) {
                                      const QList<Celula>& l = f[0].linhas[i + 1];
                                      // Columns 0, 1, 2 and 5 are compared as text. The code is
                                      // read as a whole number, so a stored 123.0 reads "123", and
                                      // the date is formatted like the grid's.
                                      const QString visto = QStringLiteral("%1|%2|%3|%4").arg(
                                          QString::number(l.value(0).valor.toLongLong()),
                                          l.value(1).valor.toDateTime().toString("dd/MM/yyyy"),
                                          l.value(2).valor.toString(), l.value(5).valor.toString());
                                      const QString esperado = QStringList{celula(i, 0), celula(i, 1), celula(i, 2), celula(i, 5)}.join('|');
                                      if (visto != esperado)
                                          return QStringLiteral("linha %1: %2, a grade %3").arg(i).arg(visto, esperado);
                                  }
                                  return QString();
                              }),
                              clica("edtPlaca"), tecla(Qt::Key_A, Qt::ControlModifier), tecla(Qt::Key_Delete),
                              tecla(Qt::Key_Return), na(kRegistro)};
           })
        << Verificacao([](const Cadastro&, const Visto&) { return QString(); });

    // From the pop-up menu, a file that cannot be written: the error dialog says so, no file.
    QTest::newRow("menu Exporta planilha numa pasta que não existe: a janela de erro")
        << Montagem([](const Cadastro&, std::shared_ptr<Visto>) {
               // The grid's pop-up menu exports to a path under folders that do not exist. The
               // error window must say so, and no file may be left.
               return Jornada{na(kRegistro), clicaDireito("grdPrincipal"), na("PopupMenu1"),
                              escolheNoMenu("Exporta planilha"),
                              na("SaveDialog"), digita(g_pasta->filePath("nao/existe/lista.xlsx")), tecla(Qt::Key_Return),
                              na("F_Erro"), dizendo("Cannot write the spreadsheet"), tecla(Qt::Key_Return), na(kRegistro),
                              confere("nenhum arquivo", [] {
                                  return QFile::exists(g_pasta->filePath("nao/existe/lista.xlsx")) ? QStringLiteral("gravado")
                                                                                                   : QString();
                              })};
           })
        << Verificacao([](const Cadastro&, const Visto&) { return QString(); });
}

// Each row starts with a fresh Visto that the steps fill and the verification reads. percorre
// returns the first failure's text, or empty.
void TestEntrada::jornadas()
{
    QFETCH(Montagem, montagem);
    QFETCH(Verificacao, verificacao);
    auto visto = std::make_shared<Visto>();
    const QString falha = percorre(montagem(m_cadastro, visto));
    if (!falha.isEmpty())
        qInfo().noquote() << falha; // whole: a failure message is cut short
    // Only the first line of the failure goes into the verdict. The whole text was logged just
    // above.
    QVERIFY2(falha.isEmpty(), qPrintable(falha.section('\n', 0, 0)));
    // The database is checked only after the steps have passed.
    const QString errado = verificacao(m_cadastro, *visto);
    QVERIFY2(errado.isEmpty(), qPrintable(errado));
}

// QTEST_MAIN creates the application object the module's windows need and runs initTestCase, every
// journey row and then cleanupTestCase.
QTEST_MAIN(TestEntrada)
#include "test_entrada.moc"
