/*
 * Builds and runs the detail screen of one vehicle temperature gauging, with every control bound
 * to the data source the register hands over in its context and every field reached through
 * campo() on MainTable. The vehicle, driver and carrier codes are checked when their edit is left:
 * the exit handler looks the code up, fills the matching description, or shows a message, puts the
 * focus back and aborts. F3 in each of these edits, or its button, opens the global search and
 * then runs the same exit handler on the chosen code. Leaving the vehicle temperature grades it
 * against the row's three bands, recomputes the deviation and, while the row is being edited or
 * inserted and the person has the right, saves at once and re-reads the band texts. FormShow and
 * FormClose bracket every save of one opening under a single history key.
 */
#include "gauging/afericao_temperatura_veicular_detalhe.h"

#include "dialogs/pesquisa_global5.h"
#include "framework/num_edit.h"
#include "gauging_core/afericao_consulta.h"
#include "gauging_core/afericao_regras.h"
#include "gauging_core/afericao_sql.h"
#include "gauging/grafico_temperatura_tela.h"
#include "gauging/historico_afericao.h"
#include "suite/db_helpers.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/db_date_edit.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_memo.h"
#include "platform/ui/db_radio_group.h"
#include "platform/ui/db_text.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/messages.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "suite/sql_vocabulary.h"

#include <QApplication>
#include <QGroupBox>
#include <QUuid>

using namespace morva::gauging;

namespace {

// Coordinates are given in design units and scaled here, so each layout call below uses the same
// unscaled numbers for position and size.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(ui::scaled(left), ui::scaled(top), ui::scaled(width), ui::scaled(height));
}

// Only the WindowText role is changed on a copy of the widget's own palette, so any other colour
// already set on it is kept.
void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

// Approved results are drawn green and rejected ones red by mostraResultado; the status texts are
// also created green before any grading.
const QColor kVerde(0, 128, 0);
const QColor kVermelho(255, 0, 0);

// Opens the shared word search over the given query. Every caller treats a null result as "nothing
// chosen" and leaves the field as it was.
QVariant pesquisa(const QString& sql)
{
    return F_PesquisaGlobal5->Open(sql, 1, 2, 3, TF_PesquisaGlobal5::pgWordSearch, QString());
}

} // namespace

// The context is moved in before anything is built, because montaDados and montaResultado bind
// their controls to its data source. pnlDados must exist first since both parent their controls to
// it.
TF_AfericaoTemperaturaVeicularDetalhe::TF_AfericaoTemperaturaVeicularDetalhe(QWidget* owner,
                                                                             Contexto contexto)
    : TF_DetailGrid5(owner), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("F_AfericaoTemperaturaVeicularDetalhe"));
    setCaption(QStringLiteral("Aferição Temperatura Veicular - Detalhe"));
    pnlDados = add<ui::Panel>(QStringLiteral("pnlDados"), this);
    pnlDados->setBevel(ui::BevelKind::None);
    ui::align(pnlDados, ui::Align::Client);
    montaDados();
    montaResultado();
    setDesignedActiveControl(edtData);
    setClientSize(700, 600); // the data panel starts below the tool bar

    // The gauging's history, next to the record's own actions.
    Historico1 = PopupMenu1->insertItem(N1, add<ui::MenuItem>(QStringLiteral("Historico1"), QStringLiteral("&Histórico"),
                                                              QKeySequence(Qt::CTRL | Qt::Key_H)));
    // Both items go into the base screen's popup menu at N1, beside the record's own actions, and
    // keep their shortcuts there.
    Historico1->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::Historico1Click);
    Grafico1 = PopupMenu1->insertItem(N1, add<ui::MenuItem>(QStringLiteral("Grafico1"), QStringLiteral("Gráfico de &temperatura"),
                                                            QKeySequence(Qt::CTRL | Qt::Key_G)));
    Grafico1->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::Grafico1Click);
}

// Lays out the upper part of the form. The lambdas make a label, a bound edit, a bound read-only
// text or a lookup button at design coordinates. bind sets the data source before the field and
// returns the control, so it can wrap the add call directly.
void TF_AfericaoTemperaturaVeicularDetalhe::montaDados()
{
    db::DataSource* dados = m_contexto.dados;
    const auto rotulo = [this](const char* nome, const char* texto, int left, int top, int width = 150) {
        auto* l = add<ui::Label>(QLatin1String(nome), QString::fromUtf8(texto), pnlDados);
        place(l, left, top, width, 14);
        return l;
    };
    const auto bind = [dados](auto* control, const char* campo) {
        control->setDataSource(dados);
        control->setDataField(QLatin1String(campo));
        return control;
    };
    const auto edit = [&](const char* nome, const char* campo, int left, int top, int width) {
        auto* e = bind(add<ui::DBEdit>(QLatin1String(nome), pnlDados), campo);
        place(e, left, top, width, 22);
        return e;
    };
    const auto texto = [&](const char* nome, const char* campo, int left, int top, int width) {
        auto* t = bind(add<ui::DBText>(QLatin1String(nome), pnlDados), campo);
        place(t, left, top, width, 18);
        return t;
    };
    const auto botao = [&](const char* nome, int left, int top) {
        auto* b = add<ui::SpeedButton>(QLatin1String(nome), pnlDados);
        b->setupGlyphOnly(QString(), ui::Glyph::Lookup);
        place(b, left, top, 22, 22);
        return b;
    };

    lblEmpresa = rotulo("lblEmpresa", "Empresa", 12, 8);
    txtEmpresa = texto("txtEmpresa", "CODIGO_EMPRESA", 12, 24, 80);
    txtEmpresa->setFont(ui::designFont(11, true));
    setTextColor(txtEmpresa, ui::colors::navy());
    lblCodigo = rotulo("lblCodigo", "Código", 110, 8);
    txtCodigo = texto("txtCodigo", "ID_EQUIPAMENTO_CTL_TEMPERATURA", 110, 24, 90);
    lblData = rotulo("lblData", "Data", 220, 8);
    // The date editor is a different control type from the plain edits, so it is bound and placed
    // by hand instead of through the edit lambda.
    edtData = bind(add<ui::DBDateEdit>(QStringLiteral("edtData"), pnlDados), "DATA_CONFERENCIA");
    place(edtData, 220, 22, 110, 22);

    lblEquipamento = rotulo("lblEquipamento", "Equipamento", 12, 52);
    edtEquipamento = edit("edtEquipamento", "CODIGO_EQUIPAMENTO", 12, 68, 80);
    btnVeiculo = botao("btnVeiculo", 94, 68);
    txtEquipamento = texto("txtEquipamento", "DESCRICAO_EQUIPAMENTO", 122, 70, 540);

    lblMotorista = rotulo("lblMotorista", "Motorista", 12, 96);
    edtMotorista = edit("edtMotorista", "CODIGO_MOTORISTA", 12, 112, 80);
    btnMotorista = botao("btnMotorista", 94, 112);
    edtNomeMotorista = edit("edtNomeMotorista", "NOME_MOTORISTA", 122, 112, 540);

    lblTransp = rotulo("lblTransp", "Transportadora", 12, 140);
    edtTransp = edit("edtTransp", "SEQUENCIAL_TRANSPORTADORA", 12, 156, 80);
    btnTransportadora = botao("btnTransportadora", 94, 156);
    txtTransp = texto("txtTransp", "RAZAO_TRANSPORTADORA", 122, 158, 540);

    // The stored TIPO_EQUIPAMENTO value is not the item's position: "Truk" writes "2", "Carreta"
    // "1" and "Outros" "3". Any change to the items must keep this pairing with the saved data.
    cxDBRadioGroup1 = bind(add<ui::DBRadioGroup>(QStringLiteral("cxDBRadioGroup1"), pnlDados),
                           "TIPO_EQUIPAMENTO");
    cxDBRadioGroup1->setTitle(QStringLiteral("Tipo"));
    cxDBRadioGroup1->setColumns(3);
    cxDBRadioGroup1->setItems({QStringLiteral("Truk"), QStringLiteral("Carreta"), QStringLiteral("Outros")});
    cxDBRadioGroup1->setValues({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")});
    // Tall enough for its title above the three items.
    place(cxDBRadioGroup1, 12, 182, 650, 52);

    lblMarca = rotulo("lblMarca", "Marca do Equipamento", 12, 236);
    edtTemp = edit("edtTemp", "MARCA_EQUIPAMENTO_FRIO", 12, 252, 260);
    lblHorimetro = rotulo("lblHorimetro", "Horímetro", 290, 236);
    edtHorimetro = edit("edtHorimetro", "ODOMETRO_HORIMETRO", 290, 252, 130);

    lblTempVeiculo = rotulo("lblTempVeiculo", "Temperatura Veículo", 12, 280);
    edtTempVeiculo = edit("edtTempVeiculo", "TEMPERATURA_VEICULO", 12, 296, 110);
    lblUnidadeVeiculo = rotulo("lblUnidadeVeiculo", "Cº", 126, 300, 20);
    lblTempTermometro = rotulo("lblTempTermometro", "Temperatura Termômetro", 170, 280);
    edtTempTermometro = edit("edtTempTermometro", "TEMPERATURA_TERMOMETRO", 170, 296, 110);
    lblUnidadeTermometro = rotulo("lblUnidadeTermometro", "Cº", 284, 300, 20);
    lblDesvio = rotulo("lblDesvio", "Desvio", 328, 280);
    // The deviation box is not bound to DESVIO. CalculaDesvio fills it by hand, and it is
    // read-only with the button colour as its background, so it reads as a computed value.
    edtDesvio = add<TNumEdit>(QStringLiteral("edtDesvio"), pnlDados);
    edtDesvio->setDecimals(0);
    edtDesvio->setShowSeparator(true);
    edtDesvio->setAlignment(Qt::AlignRight);
    edtDesvio->setReadOnly(true);
    {
        QPalette p = edtDesvio->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        edtDesvio->setPalette(p);
    }
    place(edtDesvio, 328, 296, 90, 22);
    lblUnidadeDesvio = rotulo("lblUnidadeDesvio", "Cº", 422, 300, 20);

    // Each code edit validates on exit and turns F3 into its lookup. The temperature edits only
    // recompute: the vehicle one the whole result, the thermometer one the deviation.
    edtEquipamento->onExit = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::edtEquipamentoExit);
    edtEquipamento->onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) {
        edtEquipamentoKeyDown(s, k, m);
    };
    btnVeiculo->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::btnVeiculoClick);
    edtMotorista->onExit = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::edtMotoristaExit);
    edtMotorista->onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) {
        edtMotoristaKeyDown(s, k, m);
    };
    btnMotorista->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::btnMotoristaClick);
    edtTransp->onExit = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::edtTranspExit);
    edtTransp->onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) {
        edtTranspKeyDown(s, k, m);
    };
    btnTransportadora->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::btnTransportadoraClick);
    edtTempVeiculo->onExit = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::edtTempVeiculoExit);
    edtTempTermometro->onExit = ui::on(this, &TF_AfericaoTemperaturaVeicularDetalhe::edtTempTermometroExit);
}

// Lays out the result group. Each band gets a bold status text that AtualizaResultado recolours,
// next to a grey text with the band's description as stored on the row, and the observations memo
// is below them.
void TF_AfericaoTemperaturaVeicularDetalhe::montaResultado()
{
    db::DataSource* dados = m_contexto.dados;
    grpResultado = add<QGroupBox>(QStringLiteral("grpResultado"), QStringLiteral("Resultado"), pnlDados);
    place(grpResultado, 12, 328, 650, 220);
    const auto rotulo = [this](const char* nome, const char* texto, int top) {
        auto* l = add<ui::Label>(QLatin1String(nome), QString::fromUtf8(texto), grpResultado);
        place(l, 10, top, 170, 16);
        return l;
    };
    const auto texto = [&](const char* nome, const char* campo, int left, int top, int width,
                           const QColor& cor) {
        auto* t = add<ui::DBText>(QLatin1String(nome), grpResultado);
        t->setDataSource(dados);
        t->setDataField(QLatin1String(campo));
        t->setFont(ui::designFont(11, true));
        setTextColor(t, cor);
        place(t, left, top, width, 16);
        return t;
    };
    const QColor cinza = ui::colors::grey();
    lblResfriadoMI = rotulo("lblResfriadoMI", "Resfriado Mercado Interno", 22);
    txtResfriadoMI = texto("txtResfriadoMI", "STATUS_RESFRIADO", 184, 22, 70, kVerde);
    DBText1 = texto("DBText1", "descricao_temp_resfriado", 258, 22, 386, cinza);
    lblCongeladoMI = rotulo("lblCongeladoMI", "Congelado Mercado Interno", 44);
    txtCongeladoMI = texto("txtCongeladoMI", "STATUS_CONGELADO_MI", 184, 44, 70, kVerde);
    DBText2 = texto("DBText2", "DESCRICAO_TEMP_CONGELADO_MI", 258, 44, 386, cinza);
    lblCongeladoME = rotulo("lblCongeladoME", "Congelado Mercado Externo", 66);
    txtCongeladoME = texto("txtCongeladoME", "STATUS_CONGELADO_ME", 184, 66, 70, kVerde);
    DBText3 = texto("DBText3", "DESCRICAO_TEMP_CONGELADO_ME", 258, 66, 386, cinza);
    lblObservacao = rotulo("lblObservacao", "Observações", 92);
    DBMemo1 = add<ui::DBMemo>(QStringLiteral("DBMemo1"), grpResultado);
    DBMemo1->setDataSource(dados);
    DBMemo1->setDataField(QStringLiteral("OBSERVACAO"));
    place(DBMemo1, 10, 110, 630, 100);
}

// Every field access in this screen goes through here, by name, on MainTable.
db::Field& TF_AfericaoTemperaturaVeicularDetalhe::campo(const char* nome) const
{
    return MainTable->fieldByName(QLatin1String(nome));
}

// A fresh key is set before the base FormShow, so every save until the screen closes is recorded
// under it. Then the driver is rechecked to set whether the name may be typed, and the results and
// deviation of the loaded row are shown.
void TF_AfericaoTemperaturaVeicularDetalhe::FormShow(QObject* Sender)
{
    // Every save until the screen closes is one change of the person's in the history.
    morva::sql::setOpening(morva::sql::kDataBase, QUuid::createUuid().toString(QUuid::WithoutBraces));
    TF_DetailGrid5::FormShow(Sender);
    edtMotoristaExit(edtMotorista);
    AtualizaResultado();
    CalculaDesvio();
}

// The key is cleared only when the base class lets the screen close. If closing is refused, the
// screen stays open and its later saves still carry the same key.
void TF_AfericaoTemperaturaVeicularDetalhe::FormClose(QObject* Sender, bool& CanClose)
{
    TF_DetailGrid5::FormClose(Sender, CanClose);
    // Saves made after this belong to no opening of the screen.
    if (CanClose)
        morva::sql::setOpening(morva::sql::kDataBase, QString());
}

// Shows the history of this gauging, keyed by its ID_EQUIPAMENTO_CTL_TEMPERATURA as an integer,
// and waits until it closes.
void TF_AfericaoTemperaturaVeicularDetalhe::Historico1Click(QObject*)
{
    const ui::FormPtr<TF_HistoricoAfericao> historico = ui::createForm<TF_HistoricoAfericao>(
        this, campo("ID_EQUIPAMENTO_CTL_TEMPERATURA").asInteger());
    historico->showModal();
}

// Does nothing when the row has no vehicle or when no plate is found for its code. Otherwise the
// chart receives the context's company, the plate and the server's date.
void TF_AfericaoTemperaturaVeicularDetalhe::Grafico1Click(QObject*)
{
    // The vehicle the gauging holds, also before it is saved with it.
    const QVariant codigo = campo("CODIGO_EQUIPAMENTO").value();
    if (codigo.isNull())
        return;
    const QVariant placa = BuscaValor(QStringLiteral("MORVA_FRO.EQUIPAMENTO"), QStringLiteral("NUMERO_PLACA"),
                                      QStringLiteral("CODIGO_EQUIPAMENTO"), QString(), codigo.toDouble());
    if (placa.isNull())
        return;
    const ui::FormPtr<TF_GraficoTemperatura> grafico = ui::createForm<TF_GraficoTemperatura>(
        this, m_contexto.empresa(), placa.toString(), DataServidor().date());
    grafico->showModal();
}

// The deviation is recomputed before the base save, so DESVIO matches both temperatures even when
// the thermometer edit was never left.
void TF_AfericaoTemperaturaVeicularDetalhe::B_GravaClick(QObject* Sender)
{
    CalculaDesvio();
    TF_DetailGrid5::B_GravaClick(Sender);
}

// A code of zero or less clears the description and skips the lookup. Otherwise a code the vehicle
// check query does not return shows a message, puts the focus back on the edit and aborts, and a
// found one copies descricao_veiculo into DESCRICAO_EQUIPAMENTO.
void TF_AfericaoTemperaturaVeicularDetalhe::edtEquipamentoExit(QObject*)
{
    db::Field& codigo = campo("CODIGO_EQUIPAMENTO");
    if (codigo.asFloat() <= 0) {
        campo("DESCRICAO_EQUIPAMENTO").clear();
        return;
    }
    db::Query veiculo;
    veiculo.setDatabaseName(morva::sql::kDataBase);
    veiculo.setSqlText(veiculoVerificaSql());
    veiculo.paramByName(QStringLiteral("veiculo")).setAsString(codigo.asString());
    veiculo.open();
    if (veiculo.isEmpty()) {
        ui::message(QStringLiteral("ATENÇÃO: Equipamento não cadastrado ou já baixado!"),
                    ui::Icon::Information);
        edtEquipamento->setFocus();
        ui::silentAbort();
    }
    campo("DESCRICAO_EQUIPAMENTO").setValue(veiculo.fieldByName(QStringLiteral("descricao_veiculo")).value());
}

// The enabled check matters because F3 in the edit calls this directly, without the button. The
// focus moves to the edit before the search, so the person lands there whatever is chosen.
void TF_AfericaoTemperaturaVeicularDetalhe::btnVeiculoClick(QObject*)
{
    if (!btnVeiculo->isEnabled())
        return;
    edtEquipamento->setFocus();
    const QVariant codigo = pesquisa(veiculoPesquisaSql());
    if (codigo.isNull())
        return;
    campo("CODIGO_EQUIPAMENTO").setValue(codigo);
    edtEquipamentoExit(edtEquipamento);
}

// The background colours come from the application's palette, not the widget's own, so switching
// back and forth always restores the normal editable colour.
void TF_AfericaoTemperaturaVeicularDetalhe::nomeMotoristaEditavel(bool editavel)
{
    edtNomeMotorista->setReadOnly(!editavel);
    QPalette p = edtNomeMotorista->palette();
    const QPalette padrao = QApplication::palette(edtNomeMotorista);
    p.setColor(QPalette::Base, editavel ? padrao.color(QPalette::Base) : padrao.color(QPalette::Button));
    edtNomeMotorista->setPalette(p);
}

// With no driver code, a name may be typed freely. A registered employee's trimmed name is written
// and locked. An unknown code clears both the code and the name, unlocks the name, warns and
// aborts.
void TF_AfericaoTemperaturaVeicularDetalhe::edtMotoristaExit(QObject*)
{
    db::Field& codigo = campo("CODIGO_MOTORISTA");
    if (codigo.isNull()) {
        nomeMotoristaEditavel(true);
        return;
    }
    const QVariant nome = BuscaValor(QStringLiteral("MORVA_RH.V_FUNCIONARIO_ATIVO"), QStringLiteral("NOME"),
                                     QStringLiteral("CODIGO_FUNCIONARIO"), QString(), codigo.asFloat());
    if (nome.isNull()) {
        codigo.clear();
        campo("NOME_MOTORISTA").setValue(QString());
        nomeMotoristaEditavel(true);
        ui::message(QStringLiteral("ATENÇÃO: Funcionário não cadastrado, por favor verifique!"),
                    ui::Icon::Information);
        edtMotorista->setFocus();
        ui::silentAbort();
    }
    campo("NOME_MOTORISTA").setValue(nome.toString().trimmed());
    nomeMotoristaEditavel(false);
}

// Unlike the other two lookups, this one runs even when the button is disabled. It only moves the
// focus when the edit can take it, and stores the chosen code as a number before validating it.
void TF_AfericaoTemperaturaVeicularDetalhe::btnMotoristaClick(QObject*)
{
    const QVariant codigo = pesquisa(motoristaPesquisaSql());
    if (edtMotorista->isEnabled() && edtMotorista->isVisible())
        edtMotorista->setFocus();
    if (codigo.isNull())
        return;
    campo("CODIGO_MOTORISTA").setValue(codigo.toDouble());
    edtMotoristaExit(edtMotorista);
}

// Only a code of exactly zero clears the carrier name here, whereas the vehicle edit clears on
// zero or less. An unknown carrier keeps its old name, shows a warning and aborts.
void TF_AfericaoTemperaturaVeicularDetalhe::edtTranspExit(QObject*)
{
    db::Field& codigo = campo("SEQUENCIAL_TRANSPORTADORA");
    if (codigo.asFloat() == 0) {
        campo("RAZAO_TRANSPORTADORA").clear();
        return;
    }
    const QVariant razao = BuscaValor(QStringLiteral("MORVA_VEN.TRANSPORTADORA"), QStringLiteral("RAZAO_SOCIAL"),
                                      QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), QString(), codigo.value());
    if (razao.isNull()) {
        ui::message(QStringLiteral("ATENÇÃO: Transportadora não cadastrada, por favor verifique!"),
                    ui::Icon::Information);
        edtTransp->setFocus();
        ui::silentAbort();
    }
    campo("RAZAO_TRANSPORTADORA").setValue(razao.toString());
}

void TF_AfericaoTemperaturaVeicularDetalhe::btnTransportadoraClick(QObject*)
{
    if (!btnTransportadora->isEnabled())
        return;
    edtTransp->setFocus();
    const QVariant codigo = pesquisa(transportadoraPesquisaSql());
    if (codigo.isNull())
        return;
    campo("SEQUENCIAL_TRANSPORTADORA").setValue(codigo);
    edtTranspExit(edtTransp);
}

// Setting Key to 0 consumes F3, so the edit does not handle the key again after the search.
void TF_AfericaoTemperaturaVeicularDetalhe::edtEquipamentoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) {
        Key = 0;
        btnVeiculoClick(btnVeiculo);
    }
}

void TF_AfericaoTemperaturaVeicularDetalhe::edtMotoristaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) {
        Key = 0;
        btnMotoristaClick(btnMotorista);
    }
}

void TF_AfericaoTemperaturaVeicularDetalhe::edtTranspKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) {
        Key = 0;
        btnTransportadoraClick(btnTransportadora);
    }
}

void TF_AfericaoTemperaturaVeicularDetalhe::edtTempVeiculoExit(QObject*) { AtualizaResultado(); }

void TF_AfericaoTemperaturaVeicularDetalhe::edtTempTermometroExit(QObject*) { CalculaDesvio(); }

// Writes the approved or rejected text into the status field and colours its label to match, so
// the saved status and the colour shown never disagree.
void TF_AfericaoTemperaturaVeicularDetalhe::mostraResultado(ui::DBText* rotulo, const char* campoStatus,
                                                           bool aprovado)
{
    campo(campoStatus).setValue(resultadoTexto(aprovado));
    setTextColor(rotulo, aprovado ? kVerde : kVermelho);
}

// Grades the vehicle temperature against the row's own six band limits. With no temperature the
// three status texts are hidden and nothing is written. The comparison with oldValue tells a typed
// change from simply opening a row: opening one with 4 stored gives 4 against 4, so no refusal
// message appears.
void TF_AfericaoTemperaturaVeicularDetalhe::AtualizaResultado()
{
    const QVariant t = campo("TEMPERATURA_VEICULO").value();
    // The temperature typed is what this save is for (opening a row runs this too, unchanged).
    const bool alterado = t != campo("TEMPERATURA_VEICULO").oldValue();
    ui::DBText* const rotulos[] = {txtResfriadoMI, txtCongeladoMI, txtCongeladoME};
    for (ui::DBText* r : rotulos)
        r->setVisible(!t.isNull());
    if (t.isNull())
        return;
    const Faixas faixas{campo("temperatura_resfriado_ini").value(), campo("temperatura_resfriado_fim").value(),
                        campo("temperatura_congelado_mi_ini").value(), campo("temperatura_congelado_mi_fim").value(),
                        campo("temperatura_congelado_me_ini").value(), campo("temperatura_congelado_me_fim").value()};
    const Resultados r = avaliaResultados(t, faixas);
    mostraResultado(txtResfriadoMI, "STATUS_RESFRIADO", r.resfriado);
    mostraResultado(txtCongeladoMI, "STATUS_CONGELADO_MI", r.congeladoMi);
    mostraResultado(txtCongeladoME, "STATUS_CONGELADO_ME", r.congeladoMe);
    CalculaDesvio();
    // Outside Edit or Insert, the row is only being shown, so the grades stay on screen and
    // nothing is saved.
    const db::DataSetState estado = MainTable->state();
    if (estado != db::DataSetState::Edit && estado != db::DataSetState::Insert)
        return;
    // A display without the right shows the results but saves nothing; it says so once the
    // person has changed something, rather than on opening.
    const QString recusa = semDireitoDeGravar();
    if (!recusa.isEmpty()) {
        if (alterado)
            ui::message(recusa, ui::Icon::Warning);
        return;
    }
    // The id is read before Grava and passed on to the re-read, and MainTable->edit() afterwards
    // puts the row back into editing so the person can go on changing it.
    const QVariant id = campo("ID_EQUIPAMENTO_CTL_TEMPERATURA").value();
    Grava();
    releTextosFaixa(id);
    MainTable->edit();
}

// The band texts with their variations come from the database, through the register's own
// query narrowed to this gauging, so that they read exactly as the list and the certificate.
void TF_AfericaoTemperaturaVeicularDetalhe::releTextosFaixa(const QVariant& id)
{
    // Opens a separate query prepared from MainTable's own text, narrowed to this company, the
    // register's "latest" choice and this id. When the query finds nothing, the texts on the row
    // are left as they were.
    db::Query copia;
    copia.setDatabaseName(morva::sql::kDataBase);
    preparaAfericao(copia, *MainTable, m_contexto.empresa(),
                    m_contexto.ultimaPlaca(), id);
    copia.open();
    if (copia.isEmpty())
        return;
    // The texts are the saved gauging's as the database reads it, not a change of the person's:
    // they become part of the row as saved, so closing right after the save asks nothing.
    MainTable->edit();
    for (const char* nome : {"descricao_temp_resfriado", "DESCRICAO_TEMP_CONGELADO_MI",
                             "DESCRICAO_TEMP_CONGELADO_ME"})
        campo(nome).setValue(copia.fieldByName(QLatin1String(nome)).value());
    // Posting and committing right away makes the re-read texts part of the saved row rather than
    // a pending change.
    MainTable->post();
    MainTable->commitUpdates();
}

// The field receives the full value from desvio, for example -1.5 stays -1.5 in DESVIO. When
// desvio gives null, the box is cleared instead of showing a number.
void TF_AfericaoTemperaturaVeicularDetalhe::CalculaDesvio()
{
    const QVariant d = desvio(campo("TEMPERATURA_VEICULO").value(), campo("TEMPERATURA_TERMOMETRO").value());
    campo("DESVIO").setValue(d);
    // The box has 0 decimals and refuses a text with more, so it takes the number itself and
    // shows it whole; the field keeps every decimal.
    if (d.isNull())
        edtDesvio->clear();
    else
        edtDesvio->setValue(d.toDouble());
}
