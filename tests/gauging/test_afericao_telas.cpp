// The register and its detail screen driven by keys and clicks, with the database checked
// through the engine after each step.
#include "tests/gauging/support_afericao.h"
#include "tests/support/support_ui.h"
#include "tests/support/modal.h"
#include "tests/support/pdf_text.h"
#include "tests/support/entrada.h"

#include "dialogs/pesquisa_global5.h"
#include "framework/num_edit.h"
#include "framework/preview.h"
#include "gauging/afericao_temperatura_veicular.h"
#include "gauging/afericao_temperatura_veicular_detalhe.h"
#include "gauging/painel_vencimentos.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/ui/banded_grid.h"
#include "platform/ui/db_date_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/db_text.h"
#include "platform/ui/edit.h"
#include "platform/data/formats.h"
#include "platform/ui/panel.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/speed_button.h"

#include <QTableView>
#include <QtTest>
#include <memory>

using Tela = TF_AfericaoTemperaturaVeicular;
using Detalhe = TF_AfericaoTemperaturaVeicularDetalhe;

namespace {

// Drives the gauging register (Tela) and its detail screen (Detalhe) the way a user does, with key
// presses, clicks and modal handlers, and checks the stored rows with direct queries on the table.
// init gives each test a fresh base with two companies, two vehicles and an extra employee,
// scripted message services, and a new search dialog in the global F_PesquisaGlobal5. Message
// answers are queued before the click that asks, and the messages shown are read afterwards. The
// detail screen runs modally, so novo and altera register the action with teste::duranteModal
// before clicking New or Change, and the action has to close the screen with Grava or Sair.
const QColor kVerde(0, 128, 0);
// Result labels are compared with these exact colours: green for Aprovado, red for any other text.
const QColor kVermelho(255, 0, 0);

// Reads the WindowText role, the one that resultados checks on the result labels.
QColor corTexto(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Types into a box and leaves it with Tab, as a person does.
void digita(QWidget* caixa, const QString& texto)
{
    // After a lookup closes, its owner becomes active again a moment later.
    if (!caixa->window()->isActiveWindow()) {
        // Without reactivating the window, the key presses would go to a window that no longer
        // holds the focus.
        caixa->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(caixa->window()));
    }
    caixa->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(caixa)) {
        // Selecting everything first makes the typed text replace the old value; for an empty
        // text, Delete clears a non-empty box, since typing nothing would leave the old value in
        // place.
        e->selectAll();
        if (texto.isEmpty() && !e->text().isEmpty())
            QTest::keyClick(caixa, Qt::Key_Delete);
    }
    testui::typeText(caixa, texto);
    // Tab leaves the box, so whatever the screen does on exit runs just as it would for a person.
    QTest::keyClick(caixa, Qt::Key_Tab);
}

// Picks a company in the register's box with the keyboard, as a person does.
void escolheEmpresa(Tela* tela, const QString& texto)
{
    // findText needs the exact caption; when no item matches, the test fails here.
    const int alvo = tela->cbEmpresas->findText(texto);
    QVERIFY(alvo >= 0);
    tela->cbEmpresas->setFocus();
    // Moving one item at a time only goes downward, so the target must lie below the current item.
    while (tela->cbEmpresas->currentIndex() < alvo)
        QTest::keyClick(tela->cbEmpresas, Qt::Key_Down);
}

} // namespace

class TestAfericaoTelas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void primeiraExibicaoListaAUltimaPorPlaca();
    void contagensFiltramALista();
    void verificacaoDaPlaca_data();
    void verificacaoDaPlaca();
    void placaEscolhidaNaPesquisaEhAArmazenada();
    void novoComOutraEmpresaUsaAsFaixasDela();
    void novoPreencheOsPadroesEmOrdem();
    void jornadaNovoGravaImprimeExclui();
    void alteraVoltaAoMesmoRegistro();
    void resultados_data();
    void resultados();
    void semTemperaturaNadaEhGravadoAntesDeGrava();
    void desvio();
    void motoristaInativo();
    void abreComMotoristaInativo();
    void codigos_data();
    void codigos();
    void f3AbreAPesquisa_data();
    void f3AbreAPesquisa();
    void detalheLeORegistroDono();

private:
    Tela* abre();
    // Runs acao while the detail screen is shown by New (or Change), then returns.
    void novo(Tela* tela, std::function<void(Detalhe*)> acao);
    void altera(Tela* tela, std::function<void(Detalhe*)> acao);
    QVariant gravado(qint64 id, const QString& coluna);
    QList<qint64> ids(Tela* tela);

    std::unique_ptr<teste::Base> m_base;
    std::unique_ptr<ui::ScriptedServices> m_servicos;
    QList<QPointer<Tela>> m_telas;
};

void TestAfericaoTelas::initTestCase()
{
    data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    data::formats().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void TestAfericaoTelas::init()
{
    m_base = std::make_unique<teste::Base>();
    m_base->cadastroBasico();
    m_base->empresa(2, QStringLiteral("Gelados do Sul"), {2, 8, -30, -20, -25, -18});
    m_base->equipamento(2, QStringLiteral("XYZ-9876"));
    m_base->funcionario(2, QStringLiteral("  Maria Souza  "));
    m_base->empresaAtual(1);
    m_servicos = std::make_unique<ui::ScriptedServices>();
    // Every search during a test goes through this global, so each test gets its own dialog.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
}

void TestAfericaoTelas::cleanup()
{
    // teste::encerraEsperas is called before anything is freed.
    teste::encerraEsperas();
    for (const QPointer<Tela>& t : m_telas)
        if (t)
            t->free();
    m_telas.clear();
    delete F_PesquisaGlobal5;
    // Set to null so that nothing left over from this test still points at the deleted dialog.
    F_PesquisaGlobal5 = nullptr;
    m_servicos.reset();
    m_base.reset();
}

Tela* TestAfericaoTelas::abre()
{
    // The form is released from its unique_ptr; cleanup frees it through m_telas.
    Tela* tela = ui::createForm<Tela>().release();
    m_telas << tela;
    tela->show();
    tela->activateWindow();
    // QVERIFY returns from the function it sits in, so it is wrapped in a lambda because abre has
    // to return a Tela*.
    [&] { QVERIFY(QTest::qWaitForWindowActive(tela)); }();
    return tela;
}

void TestAfericaoTelas::novo(Tela* tela, std::function<void(Detalhe*)> acao)
{
    QPointer<Tela> t(tela);
    // The first lambda finds the detail screen while the register is alive, and the second runs
    // the action on it once it is shown; both are registered before the click that opens it.
    teste::duranteModal([t] { return t ? t->Detalhe() : nullptr; }, [t, acao] { acao(t->Detalhe()); });
    tela->B_Novo->click();
}

void TestAfericaoTelas::altera(Tela* tela, std::function<void(Detalhe*)> acao)
{
    QPointer<Tela> t(tela);
    teste::duranteModal([t] { return t ? t->Detalhe() : nullptr; }, [t, acao] { acao(t->Detalhe()); });
    tela->B_Altera->click();
}

QVariant TestAfericaoTelas::gravado(qint64 id, const QString& coluna)
{
    // The id is bound as a parameter; only the column text is pasted into the SQL.
    return m_base->valor("select " + coluna + " from morva_fro.equipamento_ctl_temperatura "
                         "where id_equipamento_ctl_temperatura = :id", {{"id", id}});
}

QList<qint64> TestAfericaoTelas::ids(Tela* tela)
{
    QList<qint64> l;
    // Reads every row's id by index, in dataset order, which is the order the grid shows.
    for (int i = 0; i < tela->MainTable->recordCount(); ++i)
        l << tela->MainTable->valueAt(i, tela->MainTable->fieldByName("ID_EQUIPAMENTO_CTL_TEMPERATURA").index()).toLongLong();
    return l;
}

void TestAfericaoTelas::primeiraExibicaoListaAUltimaPorPlaca()
{
    // Gaugings without an explicit company belong to company 1; only id 13 is company 2's.
    m_base->afericao({.id = 10, .equipamento = 1, .temperaturaVeiculo = 5});
    m_base->afericao({.id = 11, .equipamento = 2, .temperaturaVeiculo = -13});
    m_base->afericao({.id = 12, .equipamento = 1, .temperaturaVeiculo = 3});
    m_base->afericao({.id = 13, .empresa = 2, .equipamento = 2, .temperaturaVeiculo = 3});
    Tela* tela = abre();
    // The register opens on item 1, the latest gauging per vehicle; item 0 lists every gauging.
    QCOMPARE(tela->rdgAfericoes->itemIndex(), 1);
    QCOMPARE(tela->cbEmpresas->currentText(), QStringLiteral("( 01) Frios do Vale"));
    // Vehicle 2's latest gauging belongs to company 2, so company 1 lists none of it.
    QCOMPARE(ids(tela), (QList<qint64>{12}));
    tela->rdgAfericoes->click(0);
    QCOMPARE(ids(tela), (QList<qint64>{12, 11, 10}));
    QVERIFY(tela->B_Altera->isEnabled());
    QVERIFY(tela->B_Print->isEnabled());
}

// The counts beside the filters, and a click on one (or its key) keeping the list to those
// vehicles: each vehicle counts once, with its latest gauging, in the company of that gauging.
void TestAfericaoTelas::contagensFiltramALista()
{
    // Check dates count back from a fixed day, so each vehicle's colour depends only on how many
    // days old its latest check is.
    const auto dia = [](int diasAtras) { return QVariant(QDateTime(QDate(2024, 3, 20).addDays(-diasAtras), QTime(9, 0))); };
    for (int v = 3; v <= 5; ++v)
        m_base->equipamento(v, QStringLiteral("VEI-000%1").arg(v));
    // Vehicle 3 is listed by 12 and not by 5, even though 5's check date is newer: here the latest
    // gauging follows the id.
    m_base->afericao({.id = 5, .equipamento = 3, .temperaturaVeiculo = 5, .dataConferencia = dia(1)});
    m_base->afericao({.id = 6, .equipamento = 5, .temperaturaVeiculo = 5, .dataConferencia = dia(30)});
    m_base->afericao({.id = 10, .equipamento = 1, .temperaturaVeiculo = 5, .dataConferencia = dia(0)});  // green
    m_base->afericao({.id = 11, .equipamento = 2, .temperaturaVeiculo = 5, .dataConferencia = dia(8)});  // amber
    m_base->afericao({.id = 12, .equipamento = 3, .temperaturaVeiculo = 5, .dataConferencia = dia(10)}); // red
    m_base->afericao({.id = 13, .equipamento = 4, .temperaturaVeiculo = 5, .dataConferencia = QVariant()}); // red
    // Vehicle 5's latest gauging is company 2's: company 1 does not count its old red one.
    m_base->afericao({.id = 14, .empresa = 2, .equipamento = 5, .temperaturaVeiculo = 5, .dataConferencia = dia(0)});
    Tela* tela = abre();

    // The keys of the rows the grid shows, top to bottom.
    const auto grade = [tela] {
        QStringList l;
        QAbstractItemModel* m = tela->grdPrincipal->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 0).data().toString();
        return l.join(',');
    };
    const auto mostraGrade = [grade](const QString& esperada) {
        return teste::confere("a grade mostra " + esperada, [grade, esperada] {
            return grade() == esperada ? QString() : "a grade mostra " + grade();
        });
    };
    const auto pressionado = [tela](const QString& qual) {
        return teste::confere("pressionado: " + qual, [tela, qual] {
            QStringList l;
            for (ui::SpeedButton* b : {tela->Vencimentos()->btnVencidas, tela->Vencimentos()->btnAVencer,
                                       tela->Vencimentos()->btnEmDia})
                if (b->isChecked())
                    l << b->objectName();
            return l.join(',') == qual ? QString() : "pressionados: " + l.join(',');
        });
    };
    using namespace teste;
    // percorre runs the steps in order and returns a text describing the first step that failed,
    // or an empty text.
    const QString falha = percorre({
        na(tela->objectName()),
        mostra("btnVencidas", "2 vencidas"), mostra("btnAVencer", "1 a vencer"), mostra("btnEmDia", "1 em dia"),
        mostraGrade("13,12,11,10"),
        clica("btnVencidas"), mostraGrade("13,12"), pressionado("btnVencidas"),
        clica("btnAVencer"), mostraGrade("11"), pressionado("btnAVencer"),
        clica("btnAVencer"), mostraGrade("13,12,11,10"), pressionado(""),
        tecla(Qt::Key_3, Qt::ControlModifier), mostraGrade("10"), pressionado("btnEmDia"),
    });
    QVERIFY2(falha.isEmpty(), qPrintable(falha));

    // The radio group runs Locate, which lets the filter go ("Todas" chosen as the other tests
    // choose it: the journeys' click at a radio button's centre misses its caption here). With
    // every gauging listed, a count keeps every gauging of its vehicles, older ones of another
    // colour included; Locate lists them all again.
    tela->rdgAfericoes->click(0);
    const QString falhaTodas = percorre({
        na(tela->objectName()), pressionado(""), mostraGrade("13,12,11,10,6,5"),
        tecla(Qt::Key_1, Qt::ControlModifier), mostraGrade("13,12,5"), pressionado("btnVencidas"),
        mostra("btnVencidas", "2 vencidas"),
        clica("B_Localiza"), pressionado(""), mostraGrade("13,12,11,10,6,5"),
        // The pop-up menu's item does what its count does.
        clicaDireito("grdPrincipal"), na("PopupMenu1"), escolheNoMenu("Só as a vencer"), na(tela->objectName()),
        mostraGrade("11"), pressionado("btnAVencer"),
    });
    QVERIFY2(falhaTodas.isEmpty(), qPrintable(falhaTodas));
}

void TestAfericaoTelas::verificacaoDaPlaca_data()
{
    QTest::addColumn<QString>("placa");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<QString>("rotulo");
    QTest::newRow("stored plate") << "ABC-1234" << true << "ABC-1234";
    QTest::newRow("empty") << "" << true << "< Todas >";
    // Blanks around the plate are not trimmed, so this plate is rejected like an unknown one.
    QTest::newRow("blanks around are part of the value") << " ABC-1234 " << false << "<Todos>";
    QTest::newRow("unknown") << "ZZZ-0000" << false << "<Todos>";
}

void TestAfericaoTelas::verificacaoDaPlaca()
{
    QFETCH(QString, placa);
    QFETCH(bool, aceita);
    QFETCH(QString, rotulo);
    m_base->afericao({.id = 10, .equipamento = 1, .temperaturaVeiculo = 5});
    m_base->afericao({.id = 11, .equipamento = 2, .temperaturaVeiculo = 5});
    Tela* tela = abre();
    tela->rdgAfericoes->click(0);
    tela->edtPlaca->setFocus();
    testui::typeText(tela->edtPlaca, placa);
    tela->B_Localiza->click();
    QCOMPARE(tela->lblPlaca->text(), rotulo);
    if (aceita) {
        QVERIFY(m_servicos->messages.shown.isEmpty());
        // An empty plate keeps both gaugings; the stored plate keeps only vehicle 1's.
        QCOMPARE(ids(tela), placa.isEmpty() ? (QList<qint64>{11, 10}) : (QList<qint64>{10}));
    } else {
        QCOMPARE(m_servicos->messages.shown.size(), 1);
        QCOMPARE(m_servicos->messages.shown[0].text,
                 QStringLiteral("Placa informada não encontrada! Por favor, verifique!"));
        QCOMPARE(m_servicos->messages.shown[0].icon, ui::Icon::Warning);
        // After the warning, the focus goes back to the plate box.
        QCOMPARE(tela->activeControl(), tela->edtPlaca);
        // Locate stopped: the list is still both gaugings.
        QCOMPARE(ids(tela), (QList<qint64>{11, 10}));
    }
}

void TestAfericaoTelas::placaEscolhidaNaPesquisaEhAArmazenada()
{
    m_base->afericao({.id = 10, .equipamento = 1, .temperaturaVeiculo = 5});
    m_base->afericao({.id = 11, .equipamento = 2, .temperaturaVeiculo = 5});
    Tela* tela = abre();
    QStringList mostradas;
    // The search shows plates with a blank where the stored plate has a hyphen; the box receives
    // the stored form, which Locate accepts without a warning.
    teste::duranteModal(F_PesquisaGlobal5, [&] {
        for (F_PesquisaGlobal5->Query->first(); !F_PesquisaGlobal5->Query->eof();
             F_PesquisaGlobal5->Query->next())
            mostradas << F_PesquisaGlobal5->Query->field(0).asString();
        F_PesquisaGlobal5->Word_Search->setFocus();
        testui::typeText(F_PesquisaGlobal5->Word_Search, QStringLiteral("ABC"));
        // Return takes the row that the typed text reached.
        QTest::keyClick(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
    });
    tela->btnVeiculo->click();
    mostradas.sort();
    QCOMPARE(mostradas, (QStringList{"ABC 1234", "XYZ 9876"}));
    QVERIFY2(m_servicos->messages.shown.isEmpty(),
             qPrintable(m_servicos->messages.shown.value(0).text));
    QCOMPARE(tela->edtPlaca->text(), QStringLiteral("ABC-1234"));
    QCOMPARE(tela->lblPlaca->text(), QStringLiteral("ABC-1234"));
    tela->rdgAfericoes->click(0);
    QCOMPARE(ids(tela), (QList<qint64>{10}));
}

void TestAfericaoTelas::novoComOutraEmpresaUsaAsFaixasDela()
{
    Tela* tela = abre();
    escolheEmpresa(tela, QStringLiteral("( 02) Gelados do Sul"));
    QVariantMap lido;
    novo(tela, [&](Detalhe* d) {
        for (const char* c : {"CODIGO_EMPRESA", "TEMPERATURA_RESFRIADO_INI", "TEMPERATURA_CONGELADO_MI_INI",
                              "TEMPERATURA_CONGELADO_ME_FIM", "DESCRICAO_TEMP_RESFRIADO"})
            lido[c] = d->MainTable->fieldByName(c).value();
        // No answers the leave prompt, so the new record is dropped.
        m_servicos->messages.answers = {ui::Answer::No}; // leave without saving
        d->B_Sair->click();
    });
    QCOMPARE(lido["CODIGO_EMPRESA"].toInt(), 2);
    QCOMPARE(lido["TEMPERATURA_RESFRIADO_INI"].toInt(), 2);
    QCOMPARE(lido["TEMPERATURA_CONGELADO_MI_INI"].toInt(), -30);
    QCOMPARE(lido["TEMPERATURA_CONGELADO_ME_FIM"].toInt(), -18);
    // The text is built from company 2's chilled band, not from company 1's.
    QCOMPARE(lido["DESCRICAO_TEMP_RESFRIADO"].toString(), QStringLiteral("Temperatura esperada de 2 à 8 Cº"));
}

void TestAfericaoTelas::novoPreencheOsPadroesEmOrdem()
{
    // Company 1's chilled end is set to 7.5 so the description shows the decimal comma of the
    // locale set in initTestCase.
    m_base->faixas(1, {0, 7.5, -25, -12, -20, -15});
    Tela* tela = abre();
    QVariantMap lido;
    novo(tela, [&](Detalhe* d) {
        for (int i = 0; i < d->MainTable->fieldCount(); ++i)
            lido[d->MainTable->field(i).fieldName().toUpper()] = d->MainTable->field(i).value();
        m_servicos->messages.answers = {ui::Answer::No}; // leave without saving
        d->B_Sair->click();
    });
    // New assigns a positive id before anything is typed.
    QVERIFY(lido["ID_EQUIPAMENTO_CTL_TEMPERATURA"].toLongLong() > 0);
    QCOMPARE(lido["CODIGO_EMPRESA"].toInt(), 1);
    QCOMPARE(lido["TIPO_EQUIPAMENTO"].toInt(), 1);
    // The finishing moment starts as teste::Base::agora.
    QCOMPARE(lido["DATA_HORA_FINALIZACAO"].toDateTime(), teste::Base::agora());
    QCOMPARE(lido["DESCRICAO_TEMP_RESFRIADO"].toString(), QStringLiteral("Temperatura esperada de 0 à 7,5 Cº"));
    QCOMPARE(lido["DESCRICAO_TEMP_CONGELADO_MI"].toString(), QStringLiteral("Temperatura esperada de -25 à -12 Cº"));
    QCOMPARE(lido["DESCRICAO_TEMP_CONGELADO_ME"].toString(), QStringLiteral("Temperatura esperada de -20 à -15 Cº"));
    // Every field the user has to fill starts null.
    for (const char* vazio : {"DATA_CONFERENCIA", "CODIGO_EQUIPAMENTO", "CODIGO_MOTORISTA",
                              "SEQUENCIAL_TRANSPORTADORA", "TEMPERATURA_VEICULO", "OBSERVACAO"})
        QVERIFY2(lido[vazio].isNull(), vazio);
    // Leaving without saving wrote nothing.
    QCOMPARE(m_base->valor("select count(*) from morva_fro.equipamento_ctl_temperatura").toInt(), 0);
}

void TestAfericaoTelas::jornadaNovoGravaImprimeExclui()
{
    Tela* tela = abre();
    // Values seen inside the modal action are copied to locals and checked after the screen
    // closes.
    qint64 id = 0;
    bool salvoAntesDeGrava = false;
    QString textoMe;
    novo(tela, [&](Detalhe* d) {
        id = d->MainTable->fieldByName("ID_EQUIPAMENTO_CTL_TEMPERATURA").asInteger();
        digita(d->edtData, QStringLiteral("18032024"));
        digita(d->edtEquipamento, QStringLiteral("1"));
        // The search handler is registered before F3 is pressed; Return takes the driver the typed
        // text reached.
        teste::duranteModal(F_PesquisaGlobal5, [] {
            testui::typeText(F_PesquisaGlobal5->Word_Search, QStringLiteral("Jo"));
            QTest::keyClick(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
        });
        QTest::keyClick(d->edtMotorista, Qt::Key_F3);
        digita(d->edtTransp, QStringLiteral("1"));
        digita(d->edtTempVeiculo, QStringLiteral("-13"));
        // Leaving the temperature box stores the value at once, before Grava is clicked.
        salvoAntesDeGrava = gravado(id, "temperatura_veiculo").toDouble() == -13;
        textoMe = d->DBText3->text();
        // The decimal comma follows the locale; the deviation is vehicle minus thermometer, -13 -
        // (-14,5) = 1,5.
        digita(d->edtTempTermometro, QStringLiteral("-14,5"));
        d->B_Grava->click();
    });
    QVERIFY2(m_servicos->messages.shown.isEmpty(), qPrintable(m_servicos->messages.shown.value(0).text));
    QVERIFY(salvoAntesDeGrava);
    QCOMPARE(textoMe, QStringLiteral("Temperatura esperada de -20 à -15 Cº  Variação: -2 Cº"));
    QCOMPARE(gravado(id, "codigo_motorista").toInt(), 1);
    QCOMPARE(gravado(id, "nome_motorista").toString(), QStringLiteral("João da Silva"));
    QCOMPARE(gravado(id, "desvio").toDouble(), 1.5);
    QCOMPARE(gravado(id, "data_conferencia").toDateTime().date(), QDate(2024, 3, 18));
    // The register lists it first, classified.
    QCOMPARE(ids(tela).value(0), id);
    // The new record is the current one, at the top of the list.
    QCOMPARE(tela->MainTable->recNo(), 0);
    QCOMPARE(tela->MainTable->fieldByName("STATUS").asString(), QStringLiteral("Aprovado Congelado - MI"));
    QCOMPARE(tela->MainTable->fieldByName("ICONE_RESULTADO").asInteger(), 2);

    // Print: the certificate of this gauging in the viewer, which goes afterwards.
    QPointer<Tela> t(tela);
    auto preview = std::make_shared<QPointer<TF_Preview>>();
    int linhas = -1;
    QVariant idImpresso;
    QString certificado;
    teste::duranteModal(
        [t, preview]() -> ui::Form* {
            if (t && !*preview)
                *preview = t->findChild<TF_Preview*>();
            return preview->data();
        },
        [&, preview] {
            // What the viewer shows, read back from the same report written to PDF.
            QTemporaryDir pasta;
            // The same report is written to a PDF in a temporary folder and its text is read back,
            // so the checks see what the viewer shows.
            report::writePdf(*tela->ppRelatorio, pasta.filePath("certificado.pdf"));
            certificado = teste::pdfText(pasta.filePath("certificado.pdf"));
            linhas = tela->Q_Relatorio->recordCount();
            idImpresso = tela->Q_Relatorio->fieldByName("ID_EQUIPAMENTO_CTL_TEMPERATURA").value();
            (*preview)->B_Sair->click();
        });
    tela->B_Print->click();
    QCOMPARE(linhas, 1);
    QCOMPARE(idImpresso.toLongLong(), id);
    const auto linha = [&](const QString& rotulo) {
        // Returns the first line that contains the label, with its whitespace collapsed.
        for (const QString& l : certificado.split('\n'))
            if (l.contains(rotulo))
                return l.simplified();
        return QString();
    };
    QCOMPARE(linha("Data:"), QStringLiteral("Data: 18/03/2024"));
    QCOMPARE(linha("Motorista:"), QStringLiteral("Motorista: 1 - João da Silva"));
    QCOMPARE(linha("Transportadora:"), QStringLiteral("Transportadora: 1 - Transportes Rápidos"));
    QCOMPARE(linha("Temperatura Final do Veículo:"), QStringLiteral("Temperatura Final do Veículo: -13,0 Cº"));
    QCOMPARE(linha("Temperatura Final do Termômetro:"), QStringLiteral("Temperatura Final do Termômetro: -14,5 Cº"));
    QCOMPARE(linha("Desvio:"), QStringLiteral("Desvio: 1,5 Cº"));
    QVERIFY2(linha("Congelado Mercado Externo:").endsWith(QStringLiteral("Variação: -2 Cº")),
             qPrintable(linha("Congelado Mercado Externo:")));
    QVERIFY(preview->isNull());

    // Delete, confirmed.
    m_servicos->messages.answers = {ui::Answer::Yes};
    tela->B_Exclui->click();
    QVERIFY(gravado(id, "id_equipamento_ctl_temperatura").isNull());
    QVERIFY(ids(tela).isEmpty());
}

void TestAfericaoTelas::alteraVoltaAoMesmoRegistro()
{
    for (int id : {10, 11, 12})
        m_base->afericao({.id = id, .equipamento = 1, .temperaturaVeiculo = 5});
    Tela* tela = abre();
    tela->rdgAfericoes->click(0);
    tela->MainTable->locate("ID_EQUIPAMENTO_CTL_TEMPERATURA", {11});
    altera(tela, [&](Detalhe* d) {
        digita(d->edtHorimetro, QStringLiteral("1234"));
        d->B_Grava->click();
    });
    QCOMPARE(tela->MainTable->fieldByName("ID_EQUIPAMENTO_CTL_TEMPERATURA").asInteger(), 11);
    QCOMPARE(gravado(11, "odometro_horimetro").toString(), QStringLiteral("1234"));
    // Double-click changes too.
    bool aberto = false;
    QPointer<Tela> t(tela);
    teste::duranteModal([t] { return t ? t->Detalhe() : nullptr; }, [&] {
        aberto = true;
        tela->Detalhe()->B_Sair->click();
    });
    QTableView* vista = tela->grdPrincipal->view();
    // A double-click on the first row's first cell opens the detail screen as well.
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {},
                       vista->visualRect(vista->model()->index(0, 0)).center());
    QVERIFY(aberto);
}

void TestAfericaoTelas::resultados_data()
{
    QTest::addColumn<QString>("temperatura");
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<QString>("textoMe");
    const QString me = QStringLiteral("Temperatura esperada de -20 à -15 Cº  ");
    // For the frozen export band, the variation in these rows is the nearer limit minus the
    // temperature: 5 gives -15 - 5 = -20 and -30 gives -20 - (-30) = 10; inside the band (-18) no
    // variation is shown.
    QTest::newRow("5: chilled") << "5" << QStringList{"Aprovado", "Reprovado", "Reprovado"} << me + "Variação: -20 Cº";
    QTest::newRow("-18: both frozen") << "-18" << QStringList{"Aprovado", "Aprovado", "Aprovado"} << me;
    QTest::newRow("-13: MI only") << "-13" << QStringList{"Aprovado", "Aprovado", "Reprovado"} << me + "Variação: -2 Cº";
    QTest::newRow("-30: none") << "-30" << QStringList{"Reprovado", "Reprovado", "Reprovado"} << me + "Variação: 10 Cº";
    QTest::newRow("on a limit") << "-12" << QStringList{"Aprovado", "Aprovado", "Reprovado"} << me + "Variação: -3 Cº";
}

void TestAfericaoTelas::resultados()
{
    QFETCH(QString, temperatura);
    QFETCH(QStringList, esperados);
    QFETCH(QString, textoMe);
    Tela* tela = abre();
    QStringList lidos;
    QList<QColor> cores;
    QString me;
    qint64 id = 0;
    novo(tela, [&](Detalhe* d) {
        id = d->MainTable->fieldByName("ID_EQUIPAMENTO_CTL_TEMPERATURA").asInteger();
        d->MainTable->fieldByName("CODIGO_EQUIPAMENTO").setValue(1);
        d->MainTable->fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(1);
        digita(d->edtTempVeiculo, temperatura);
        for (ui::DBText* t : {d->txtResfriadoMI, d->txtCongeladoMI, d->txtCongeladoME}) {
            // A hidden result label counts as an empty text.
            lidos << (t->isVisible() ? t->text() : QString());
            cores << corTexto(t);
        }
        me = d->DBText3->text();
        d->B_Sair->click();
    });
    QCOMPARE(lidos, esperados);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cores[i], esperados[i] == "Aprovado" ? kVerde : kVermelho);
    QCOMPARE(me, textoMe);
    // Saved at once, before any Grava.
    QCOMPARE(gravado(id, "temperatura_veiculo").toString(), temperatura);
}

void TestAfericaoTelas::semTemperaturaNadaEhGravadoAntesDeGrava()
{
    Tela* tela = abre();
    bool visiveis = true;
    novo(tela, [&](Detalhe* d) {
        digita(d->edtEquipamento, QStringLiteral("1"));
        digita(d->edtTempVeiculo, QString());
        // With no vehicle temperature, none of the three result labels is shown.
        visiveis = d->txtResfriadoMI->isVisible() || d->txtCongeladoMI->isVisible()
                || d->txtCongeladoME->isVisible();
        m_servicos->messages.answers = {ui::Answer::No};
        d->B_Sair->click();
    });
    QVERIFY(!visiveis);
    QCOMPARE(m_base->valor("select count(*) from morva_fro.equipamento_ctl_temperatura").toInt(), 0);
}

void TestAfericaoTelas::desvio()
{
    m_base->afericao({.id = 10, .equipamento = 1, .temperaturaVeiculo = 5});
    Tela* tela = abre();
    QVariant comTermometro, semTermometro;
    QString caixa, pintado;
    altera(tela, [&](Detalhe* d) {
        digita(d->edtTempTermometro, QStringLiteral("3,5"));
        // 5 - 3,5 gives 1,5 in the field.
        comTermometro = d->MainTable->fieldByName("DESVIO").value();
        caixa = d->edtDesvio->text();
        pintado = d->edtDesvio->displayText();
        // Clearing the thermometer makes DESVIO null, and the save keeps it null.
        digita(d->edtTempTermometro, QString());
        semTermometro = d->MainTable->fieldByName("DESVIO").value();
        d->B_Grava->click();
    });
    QCOMPARE(comTermometro.toDouble(), 1.5);
    // The box shows whole numbers; the field keeps the decimals.
    QCOMPARE(caixa, QStringLiteral("2"));
    QCOMPARE(pintado, QStringLiteral("2"));
    QVERIFY(semTermometro.isNull());
    QVERIFY(gravado(10, "desvio").isNull());
}

void TestAfericaoTelas::motoristaInativo()
{
    // Employee 2 is dismissed, so typing code 2 below triggers the not-registered message.
    m_base->demite(2);
    Tela* tela = abre();
    QVariant codigo, nome;
    bool editavelDepois = false, somenteLeituraComValido = false;
    QWidget* foco = nullptr;
    novo(tela, [&](Detalhe* d) {
        digita(d->edtMotorista, QStringLiteral("1"));
        // With a valid driver the name is filled in and its box is read-only.
        somenteLeituraComValido = d->edtNomeMotorista->isReadOnly();
        digita(d->edtMotorista, QStringLiteral("2"));
        foco = d->activeControl();
        codigo = d->MainTable->fieldByName("CODIGO_MOTORISTA").value();
        nome = d->MainTable->fieldByName("NOME_MOTORISTA").value();
        editavelDepois = !d->edtNomeMotorista->isReadOnly();
        d->edtNomeMotorista->setFocus();
        testui::typeText(d->edtNomeMotorista, QStringLiteral("Motorista de Fora"));
        d->MainTable->fieldByName("CODIGO_EQUIPAMENTO").setValue(1);
        d->MainTable->fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(1);
        d->B_Grava->click();
    });
    QVERIFY(somenteLeituraComValido);
    QCOMPARE(m_servicos->messages.shown.size(), 1);
    QCOMPARE(m_servicos->messages.shown[0].text,
             QStringLiteral("ATENÇÃO: Funcionário não cadastrado, por favor verifique!"));
    QCOMPARE(m_servicos->messages.shown[0].icon, ui::Icon::Information);
    // The focus goes back to the driver code box after the message.
    QCOMPARE(foco, tela->Detalhe()->edtMotorista);
    QVERIFY(codigo.isNull());
    QVERIFY(nome.toString().isEmpty());
    // With no valid code, the name box becomes editable, and the typed name is what gets stored.
    QVERIFY(editavelDepois);
    QCOMPARE(m_base->valor("select nome_motorista from morva_fro.equipamento_ctl_temperatura").toString(),
             QStringLiteral("Motorista de Fora"));
}

void TestAfericaoTelas::abreComMotoristaInativo()
{
    m_base->afericao({.id = 10, .equipamento = 1, .motorista = 1, .nomeMotorista = "João da Silva",
                      .temperaturaVeiculo = 5});
    // Driver 1 is dismissed after the gauging was stored with that driver.
    m_base->demite(1);
    Tela* tela = abre();
    QVariant codigo;
    QString status;
    altera(tela, [&](Detalhe* d) {
        codigo = d->MainTable->fieldByName("CODIGO_MOTORISTA").value();
        status = d->MainTable->fieldByName("STATUS_RESFRIADO").asString();
        m_servicos->messages.answers = {ui::Answer::No};
        d->B_Sair->click();
    });
    QCOMPARE(m_servicos->messages.shown.value(0).text,
             QStringLiteral("ATENÇÃO: Funcionário não cadastrado, por favor verifique!"));
    // Only the record in memory loses the code; leaving with No keeps the stored 1.
    QVERIFY(codigo.isNull());
    // The results stay as the query gave them; nothing was saved on the way in.
    QCOMPARE(status, QStringLiteral("Aprovado"));
    QCOMPARE(gravado(10, "codigo_motorista").toInt(), 1);
}

void TestAfericaoTelas::codigos_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("descricao");
    // Vehicle codes 0 and -1 give no message and no plate.
    QTest::newRow("vehicle 0") << "edtEquipamento" << "0" << "" << "";
    QTest::newRow("vehicle -1") << "edtEquipamento" << "-1" << "" << "";
    QTest::newRow("vehicle 1") << "edtEquipamento" << "1" << "" << "ABC-1234";
    QTest::newRow("vehicle unknown") << "edtEquipamento" << "99"
                                     << "ATENÇÃO: Equipamento não cadastrado ou já baixado!" << "";
    QTest::newRow("vehicle out of service") << "edtEquipamento" << "2"
                                            << "ATENÇÃO: Equipamento não cadastrado ou já baixado!" << "";
    QTest::newRow("carrier 0") << "edtTransp" << "0" << "" << "";
    // A carrier code of -1 is rejected, while 0 is accepted silently.
    QTest::newRow("carrier -1") << "edtTransp" << "-1"
                                << "ATENÇÃO: Transportadora não cadastrada, por favor verifique!" << "";
    QTest::newRow("carrier 1") << "edtTransp" << "1" << "" << "Transportes Rápidos";
}

void TestAfericaoTelas::codigos()
{
    QFETCH(QString, caixa);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    QFETCH(QString, descricao);
    // Vehicle 2 is taken out of service, which the out-of-service row relies on.
    m_base->baixa(2);
    Tela* tela = abre();
    QString lida;
    QList<ui::ScriptedMessages::Shown> mensagens;
    QWidget* foco = nullptr;
    QWidget* alvo = nullptr;
    novo(tela, [&](Detalhe* d) {
        alvo = d->component<QWidget>(caixa);
        const bool veiculo = caixa == "edtEquipamento";
        digita(alvo, valor);
        foco = d->activeControl();
        lida = (veiculo ? d->txtEquipamento : d->txtTransp)->text();
        mensagens = m_servicos->messages.shown;
        // Setting the box back to 0 clears the code, so leaving raises no further message.
        digita(alvo, QStringLiteral("0")); // so that leaving can close the screen
        m_servicos->messages.answers = {ui::Answer::No};
        d->B_Sair->click();
    });
    QCOMPARE(mensagens.isEmpty() ? QString() : mensagens[0].text, mensagem);
    QCOMPARE(lida, descricao);
    // Only when a message was shown must the focus stay in the box that was typed into.
    if (!mensagem.isEmpty())
        QCOMPARE(foco, alvo);
}

void TestAfericaoTelas::f3AbreAPesquisa_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("esperado");
    // Each lookup is identified by a text that its search SQL must contain.
    QTest::newRow("vehicle") << "edtEquipamento" << "/*PRG#9113*/" << "CODIGO_EQUIPAMENTO" << QVariant(2);
    QTest::newRow("driver") << "edtMotorista" << "V_FUNCIONARIO_ATIVO" << "CODIGO_MOTORISTA" << QVariant(2);
    QTest::newRow("carrier") << "edtTransp" << "MORVA_VEN.TRANSPORTADORA" << "SEQUENCIAL_TRANSPORTADORA" << QVariant(1);
}

void TestAfericaoTelas::f3AbreAPesquisa()
{
    QFETCH(QString, caixa);
    QFETCH(QString, marca);
    QFETCH(QString, campo);
    QFETCH(QVariant, esperado);
    // A second carrier gives the search more than one row to choose from.
    m_base->transportadora(2, QStringLiteral("Zeta Cargas"));
    Tela* tela = abre();
    QString sql;
    QVariant cancelado, escolhido;
    novo(tela, [&](Detalhe* d) {
        auto* alvo = d->component<ui::DBEdit>(caixa);
        alvo->setFocus();
        teste::duranteModal(F_PesquisaGlobal5, [&] {
            sql = F_PesquisaGlobal5->Query->sql().join('\n');
            // Escape cancels the search, so the field stays null.
            QTest::keyClick(F_PesquisaGlobal5->Word_Search, Qt::Key_Escape);
        });
        QTest::keyClick(alvo, Qt::Key_F3);
        cancelado = d->MainTable->fieldByName(campo).value();
        // Picking the row with the expected code takes it into the record.
        teste::duranteModal(F_PesquisaGlobal5, [&] {
            db::Query* q = F_PesquisaGlobal5->Query.get();
            // The row is found by its first column, which holds the code.
            q->locate(q->field(0).fieldName(), {esperado});
            F_PesquisaGlobal5->B_OK->click();
        });
        QTest::keyClick(alvo, Qt::Key_F3);
        escolhido = d->MainTable->fieldByName(campo).value();
        m_servicos->messages.answers = {ui::Answer::No};
        d->B_Sair->click();
    });
    QVERIFY2(sql.contains(marca), qPrintable(sql));
    QVERIFY(cancelado.isNull());
    QCOMPARE(escolhido.toInt(), esperado.toInt());
}

void TestAfericaoTelas::detalheLeORegistroDono()
{
    m_base->afericao({.id = 10, .equipamento = 1, .temperaturaVeiculo = 5});
    Tela* primeira = abre();
    Tela* segunda = abre();
    F_AfericaoTemperaturaVeicular = segunda;
    escolheEmpresa(segunda, QStringLiteral("( 02) Gelados do Sul"));
    segunda->B_Localiza->click();
    // The older register's detail re-reads its gauging through its own company (1): with the
    // newest register's company (2) the band texts would not come back.
    QString texto;
    primeira->activateWindow();
    altera(primeira, [&](Detalhe* d) {
        // The description is emptied, so the text read below can only come from band limits read
        // again by the detail screen.
        d->MainTable->fieldByName("DESCRICAO_TEMP_RESFRIADO").setValue(QString());
        digita(d->edtTempVeiculo, QStringLiteral("10"));
        texto = d->DBText1->text();
        d->B_Grava->click();
    });
    QCOMPARE(texto, QStringLiteral("Temperatura esperada de 0 à 7 Cº  Variação: 3 Cº"));
    segunda->free();
    QVERIFY(F_AfericaoTemperaturaVeicular.isNull());
}

QTEST_MAIN(TestAfericaoTelas)
#include "test_afericao_telas.moc"
