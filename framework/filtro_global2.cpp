/*
 * Implements the filter dialog: the constructor builds OK and Cancel, the criteria query with its
 * update object, a trial query, and a control grid whose row panel binds connector, field,
 * operator and two value edits to Q_Criterio. Filtro loads the browse query's field names into the
 * field list, remembers its first field, opens the criteria and runs the dialog modally; after OK
 * it hands the criteria and QryTeste to aplicaFiltro and acts on the result. While the dialog
 * runs, operator changes blank value columns, and clicks on the value edits make them read-only or
 * editable by operator.
 */
#include "framework/filtro_global2.h"

#include "framework/criteria_filter.h"
#include "framework/criteria_rows.h"
#include "framework/tool_bar_strip.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/control_grid.h"
#include "platform/ui/db_combo_box.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_navigator.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/panel.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"
#include "suite/sql_vocabulary.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

using namespace morva::framework;

namespace {

// Fills a drop-down list without a selection; filling is not the user choosing an item, so
// the data set hears nothing of it.
void preencheLista(ui::DBComboBox* lista, const QStringList& itens)
{
    // The blocker spans the whole fill so no change reaches the data set; the shown text is saved
    // first and offered again after index -1 clears the choice.
    const QSignalBlocker quieto(lista);
    const QString atual = lista->currentText();
    lista->clear();
    lista->addItems(itens);
    lista->setCurrentIndex(-1);
    lista->setCurrentText(atual);
}

void coloca(QWidget* w, int left, int top, int width, int height)
{
    // Positions are given in design units and scaled like the other sizes on the form.
    w->setGeometry(ui::scaled(left), ui::scaled(top), ui::scaled(width), ui::scaled(height));
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* owner)
    : ui::Form(owner),
      m_criterio(std::make_unique<db::Query>()),
      m_updCriterio(std::make_unique<db::UpdateSQL>()),
      m_qryTeste(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setCaption(QStringLiteral("Filtro"));
    setBorder(ui::BorderStyle::Single, false, false);
    setFont(ui::designFont(11));

    // No parent panel is passed here; the lambda adds OK then Cancel, each 76 by 25 design units.
    const ToolBarStrip strip = addToolBarStrip(*this, nullptr, [this](ui::ToolBar* bar) {
        B_OK = add<ui::SpeedButton>(QStringLiteral("B_OK"));
        B_OK->setup(QStringLiteral("&OK"), QString(), ui::Glyph::Save);
        B_OK->setFixedSize(ui::scaled(76), ui::scaled(25));
        bar->addControl(B_OK);
        B_Cancela = add<ui::SpeedButton>(QStringLiteral("B_Cancela"));
        B_Cancela->setup(QStringLiteral("&Cancela"), QString(), ui::Glyph::Exit);
        B_Cancela->setFixedSize(ui::scaled(76), ui::scaled(25));
        bar->addControl(B_Cancela);
    });
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;

    Q_Criterio = m_criterio.get();
    Upd_Criterio = m_updCriterio.get();
    configuraCriterios(*Q_Criterio, *Upd_Criterio);
    // Every new criteria row gets its defaults from Q_CriterioAfterInsert.
    Q_Criterio->events.afterInsert = ui::on(this, &TF_FiltroGlobal2::Q_CriterioAfterInsert);
    DS_Criterio = add<db::DataSource>(QStringLiteral("DS_Criterio"), this);
    DS_Criterio->setDataSet(Q_Criterio);
    QryTeste = m_qryTeste.get();
    // QryTeste only serves the trial run and gets its database here, with no statement.
    QryTeste->setDatabaseName(morva::sql::kDataBase);

    Panel1 = add<ui::Panel>(QStringLiteral("Panel1"), this);
    Panel1->setBevel(ui::BevelKind::Lowered);
    ui::align(Panel1, ui::Align::Client);
    Panel2 = add<ui::Panel>(QStringLiteral("Panel2"), Panel1);
    ui::align(Panel2, ui::Align::Top, 35);
    const auto rotulo = [this](const char* name, const char* caption, int left) {
        auto* l = add<ui::Label>(QLatin1String(name), QString::fromUtf8(caption), Panel2);
        l->move(ui::scaled(left), ui::scaled(14));
        return l;
    };
    Label5 = rotulo("Label5", "Critério de Seleção", 5);
    QFont negrito = Label5->font();
    negrito.setBold(true);
    Label5->setFont(negrito);
    Label1 = rotulo("Label1", "Campo", 53);
    Label2 = rotulo("Label2", "Operador", 246);
    Label3 = rotulo("Label3", "Valor", 351);
    DBNavigator1 = add<ui::DBNavigator>(QStringLiteral("DBNavigator1"), Panel2);
    DBNavigator1->setDataSource(DS_Criterio);
    DBNavigator1->move(ui::scaled(543), ui::scaled(5));

    DBCtrlGrid1 = add<ui::ControlGrid>(QStringLiteral("DBCtrlGrid1"), Panel1);
    ui::align(DBCtrlGrid1, ui::Align::Client);
    DBCtrlGrid1->setDataSource(DS_Criterio);
    // Eight row panels of 583 by 29 design units; the controls below go on its row panel.
    DBCtrlGrid1->setRowCount(8);
    DBCtrlGrid1->setPanelSize(583, 29);
    QWidget* linha = DBCtrlGrid1->panel();
    const auto combo = [&](const char* name, const char* field, int left, int width) {
        auto* c = add<ui::DBComboBox>(QLatin1String(name), linha);
        c->setDataSource(DS_Criterio);
        c->setDataField(QLatin1String(field));
        c->setDropDownList(true);
        coloca(c, left, 4, width, 21);
        return c;
    };
    // The left edges chain: 4+48 = 52, 52+192 = 244, 244+105 = 349, next to the value edits at 350
    // and 466 (350+114 = 464).
    DBComboBox3 = combo("DBComboBox3", "CONECTOR", 4, 48);
    // Connector takes E or OU and the operator list comes from palavrasOperador; the field list is
    // filled on each run in Filtro.
    preencheLista(DBComboBox3, {QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = combo("DBComboBox1", "CAMPO", 52, 192);
    DBComboBox2 = combo("DBComboBox2", "OPERADOR", 244, 105);
    preencheLista(DBComboBox2, palavrasOperador());
    const auto edit = [&](const char* name, const char* field, int left, Qt::CursorShape cursor) {
        auto* e = add<ui::DBEdit>(QLatin1String(name), linha);
        e->setDataSource(DS_Criterio);
        e->setDataField(QLatin1String(field));
        e->setCursor(cursor);
        coloca(e, left, 4, 114, 21);
        // The form filters each edit's events, so mouse clicks reach DBEdit1Click and
        // DBEdit2Click.
        e->installEventFilter(this);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "VALOR1", 350, Qt::IBeamCursor);
    DBEdit2 = edit("DBEdit2", "VALOR2", 466, Qt::ForbiddenCursor);

    B_OK->onClick = ui::on(this, &TF_FiltroGlobal2::B_OK1Click);
    B_Cancela->onClick = ui::on(this, &TF_FiltroGlobal2::B_Cancela1Click);
    DBComboBox2->onChange = ui::on(this, &TF_FiltroGlobal2::DBComboBox2Change);
    // DBEdit2 also runs its check when entered by keyboard; DBEdit1 only through the click filter.
    DBEdit2->onEnter = ui::on(this, &TF_FiltroGlobal2::DBEdit2Click);
    // The keyboard starts in the criteria: the first row's connector, or, with none, the grid
    // waiting for the Ins that adds one.
    events.onShow = [this](QObject*) { DBCtrlGrid1->setFocus(Qt::OtherFocusReason); };

    setClientSize(602, 309);
}

TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    // Q_Criterio is destroyed right after this body while DS_Criterio, added to the form, lives
    // on, so the link is cut and the query's events emptied first.
    DS_Criterio->setDataSet(nullptr);
    Q_Criterio->events = {};
}

bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event)
{
    // Double-clicks count as clicks; each handler runs inside ui::guard, and the event then goes
    // to the base filter as any other would.
    const bool clique = event->type() == QEvent::MouseButtonPress
                        || event->type() == QEvent::MouseButtonDblClick;
    if (clique && watched == DBEdit1)
        ui::guard([&] { DBEdit1Click(DBEdit1); });
    else if (clique && watched == DBEdit2)
        ui::guard([&] { DBEdit2Click(DBEdit2); });
    return ui::Form::eventFilter(watched, event);
}

// Esc that no control took cancels, as in every other dialog of the suite; a drop-down list
// that is open is a window of its own and closes first.
void TF_FiltroGlobal2::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Esc cancels; with Shift or Ctrl it goes to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        B_Cancela->click();
        return;
    }
    ui::Form::keyPressEvent(event);
}

void TF_FiltroGlobal2::Filtro(db::Query& MTable)
{
    // The field list is refilled on every run from MTable's current fields.
    preencheLista(DBComboBox1, MTable.fieldNames());
    // The first field becomes CAMPO of rows added with nothing chosen, e.g. a query whose first
    // column is CODIGO gives new rows CAMPO = CODIGO.
    m_campoDefault = MTable.fieldCount() > 0 ? MTable.field(0).fieldName() : QString();
    // An open criteria set is kept, so rows copied in before the call stay; first puts the grid on
    // the first criterion.
    if (!Q_Criterio->active())
        Q_Criterio->open();
    Q_Criterio->first();
    // OK is cleared before the modal run, so a cancelled dialog reports false.
    OK = false;
    if (showModal() != ui::mrOk)
        return;

    // Only Aplicado sets OK; an invalid criterion shows its message and the run ends with OK still
    // false.
    switch (aplicaFiltro(MTable, leCriterios(*Q_Criterio), *QryTeste)) {
    case ResultadoFiltro::Aplicado:
        OK = true;
        break;
    case ResultadoFiltro::DataInvalida:
        ui::message(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), ui::Icon::Error);
        ui::silentAbort();
    case ResultadoFiltro::Invalido:
        ui::message(QStringLiteral("Erro no Critério de Seleção!"), ui::Icon::Error);
        break;
    }
}

void TF_FiltroGlobal2::B_OK1Click(QObject*)
{
    // What is being typed reaches its row before the criteria are read.
    clearActiveControl();
    setModalResult(ui::mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(QObject*) { setModalResult(ui::mrCancel); }

void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    // Every new row starts with connector E and operator IGUAL; CAMPO takes the remembered field
    // only when the field list has no selection.
    Q_Criterio->fieldByName(QStringLiteral("CONECTOR")).setValue(QStringLiteral("E"));
    Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).setValue(QStringLiteral("IGUAL"));
    if (DBComboBox1->currentIndex() < 0)
        Q_Criterio->fieldByName(QStringLiteral("CAMPO")).setValue(m_campoDefault);
}

QString TF_FiltroGlobal2::operadorAtual() const { return DBComboBox2->currentText().trimmed(); }

void TF_FiltroGlobal2::limpaValor(const char* campo)
{
    // Nothing to blank on a closed or empty set; otherwise the current row goes into edit mode
    // before its value is cleared.
    if (!Q_Criterio->active() || Q_Criterio->isEmpty())
        return;
    Q_Criterio->edit();
    Q_Criterio->fieldByName(QLatin1String(campo)).setValue(QString());
}

void TF_FiltroGlobal2::DBComboBox2Change(QObject*)
{
    const QString op = operadorAtual();
    // NULO blanks VALOR1 and VALOR2, ENTRE keeps both, and any other operator blanks only VALOR2.
    if (op == QLatin1String("NULO"))
        limpaValor("VALOR1");
    if (op != QLatin1String("ENTRE"))
        limpaValor("VALOR2");
}

void TF_FiltroGlobal2::DBEdit1Click(QObject*)
{
    // Under NULO the first value is read-only with the forbidden cursor, else editable with the
    // I-beam; the second value below is the reverse, editable only under ENTRE.
    const bool nulo = operadorAtual() == QLatin1String("NULO");
    DBEdit1->setReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click(QObject*)
{
    const bool entre = operadorAtual() == QLatin1String("ENTRE");
    DBEdit2->setReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}
