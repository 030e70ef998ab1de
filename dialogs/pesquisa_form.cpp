/*
 * Builds the search dialog that both lookup forms derive from, and carries its search, sort and
 * accept steps. The constructor lays down a query and data source feeding a read-only grid, the
 * tool bar, the search panel and two popup menus, and routes their keys through MenuKeys.
 * openLookup loads a statement and fills the column list. runLookup shows the dialog modally and
 * reads the chosen column. searchStatement and a title click rewrite the query text and reopen it.
 * search stays abstract, so each subclass decides what its search button and menu item do.
 */
#include "dialogs/pesquisa_form.h"

#include "dialogs/menu_keys.h"
#include "dialogs/pesquisa_kit.h"
#include "dialogs/pesquisa_sql.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/align_layout.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/screen_cursor.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"
#include "suite/sql_vocabulary.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

namespace morva::dialogs {

namespace {

// All three case-mode buttons share a bold 10-point design font.
QRadioButton* caseRadio(ui::Form* form, QWidget* panel, const QString& name, const QString& caption)
{
    auto* r = form->add<QRadioButton>(name, caption, panel);
    r->setFont(ui::designFont(10, true));
    return r;
}

} // namespace

PesquisaForm::PesquisaForm(QWidget* owner, const Design& design)
    : ui::Form(owner), Query(std::make_unique<db::Query>())
{
    setCaption(QStringLiteral("Pesquisa "));
    setFont(ui::designFont(11));

    Query->setDatabaseName(morva::sql::kDataBase);
    DataSource1 = add<db::DataSource>(QStringLiteral("DataSource1"), this);
    // The grid sees the query only through DataSource1; the destructor cuts this link.
    DataSource1->setDataSet(Query.get());

    const LookupToolBar bar = addLookupToolBar(this, 30, true);
    Panel_ToolBar = bar.panel;
    Panel_TopToolBar = bar.topStrip;
    ToolBar2 = bar.toolBar;
    Bevel_Panel = bar.bevel;
    B_OK = bar.ok;
    B_Cancela = bar.cancel;

    Panel1 = add<ui::Panel>(QStringLiteral("Panel1"), this);
    ui::align(Panel1, ui::Align::Top, design.panelHeight);
    ComboBox1 = add<QComboBox>(QStringLiteral("ComboBox1"), Panel1);
    ComboBox2 = add<QComboBox>(QStringLiteral("ComboBox2"), Panel1);
    // The operator list comes from the subclass; openLookup's DefaultOperator indexes it from 1.
    ComboBox2->addItems(design.operators);
    Word_Search = add<QLineEdit>(QStringLiteral("Word_Search"), Panel1);
    RadioMaiuscula = caseRadio(this, Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula = caseRadio(this, Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico = caseRadio(this, Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);

    DBGrid1 = add<ui::DBGrid>(QStringLiteral("DBGrid1"), this);
    ui::align(DBGrid1, ui::Align::Client);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), this);
    Pesquisar1 = PopupMenu1->addItem(
        add<ui::MenuItem>(QStringLiteral("Pesquisar1"), design.pesquisarCaption, QKeySequence(Qt::Key_F3)));
    PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("N1")));
    OK1 = PopupMenu1->addItem(
        add<ui::MenuItem>(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return)));
    Cancela1 = PopupMenu1->addItem(
        add<ui::MenuItem>(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape)));
    setPopupMenu(PopupMenu1);
    // With menu2OnPanel the search menu hangs on the whole panel; otherwise it hangs only on the
    // search box.
    QWidget* menu2Carrier = design.menu2OnPanel ? static_cast<QWidget*>(Panel1) : Word_Search;
    PopupMenu2 = add<ui::PopupMenu>(QStringLiteral("PopupMenu2"), menu2Carrier);
    Localizar1 = PopupMenu2->addItem(
        add<ui::MenuItem>(QStringLiteral("Localizar1"), design.localizarCaption, QKeySequence(Qt::Key_Return)));

    // PopupMenu1 is carried by both the grid and the form, so its keys answer from any control
    // that has no nearer menu. Example with menu2 on the search box: Return in Word_Search runs
    // Localizar1. Return in ComboBox1 finds nothing on Panel1, reaches the form, and runs OK1.
    m_keys = new MenuKeys(this);
    m_keys->carry(menu2Carrier, PopupMenu2);
    m_keys->carry(DBGrid1, PopupMenu1);
    m_keys->carry(this, PopupMenu1);
    showsMenu(DBGrid1, PopupMenu1);
    showsMenu(menu2Carrier, PopupMenu2);

    // With key preview on, onKeyDown forwards a key to Word_SearchKeyDown only while the search
    // box has focus.
    setKeyPreview(true);
    events.onKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (QApplication::focusWidget() == Word_Search)
            Word_SearchKeyDown(Word_Search, key);
    };
    B_OK->onClick = ui::on(this, &PesquisaForm::B_OKClick);
    B_Cancela->onClick = ui::on(this, &PesquisaForm::B_CancelaClick);
    DBGrid1->onTitleClick = ui::on(this, &PesquisaForm::DBGrid1TitleClick);
    DBGrid1->onDblClick = ui::on(this, &PesquisaForm::DBGrid1DblClick);
    Pesquisar1->onClick = ui::on(this, &PesquisaForm::Pesquisar1Click);
    OK1->onClick = ui::on(this, &PesquisaForm::OK1Click);
    Cancela1->onClick = ui::on(this, &PesquisaForm::Cancela1Click);
    Localizar1->onClick = ui::on(this, &PesquisaForm::Localizar1Click);
}

PesquisaForm::~PesquisaForm()
{
    // The grid's model must let go of the data set before the query goes.
    DataSource1->setDataSet(nullptr);
}

void PesquisaForm::openLookup(const QStringList& statement, int DefaultField, int DefaultOperator,
                              bool dropRowId)
{
    Query->close();
    Query->setSql(statement);
    Query->open();
    ComboBox1->clear();
    // rowid stays -1 when no column is named ROWID. The test upper-cases each name first, so rowid
    // or RowId match as well.
    int rowid = -1;
    for (int i = 0; i < Query->fieldCount(); ++i) {
        ComboBox1->addItem(Query->field(i).fieldName());
        if (Query->field(i).fieldName().toUpper() == QLatin1String("ROWID"))
            rowid = i;
    }
    // The defaults are 1-based and are applied before ROWID leaves the list, so DefaultField
    // counts the ROWID column. Example: DefaultField 1 selects index 0, the statement's first
    // column.
    ComboBox1->setCurrentIndex(DefaultField - 1);
    if (dropRowId && rowid >= 0)
        ComboBox1->removeItem(rowid);
    // Example: DefaultOperator 1 picks the first operator, which is Contendo in F_PesquisaGlobal2
    // and Iniciado in F_PesquisaGlobal5.
    ComboBox2->setCurrentIndex(DefaultOperator - 1);
}

QVariant PesquisaForm::runLookup(int ResultField)
{
    // Any result other than OK yields Null. Otherwise ResultField, 1-based, is read from the
    // query's current row, so ResultField 2 reads field index 1.
    if (showModal() != ui::mrOk)
        return {};
    return Query->field(ResultField - 1).value();
}

QString PesquisaForm::Predicado(const QString& operador, const QString& valor)
{
    return predicado(operador, valor);
}

Caixa PesquisaForm::caixa() const
{
    // Identico is the fallback, taken when neither of the other two is checked.
    if (RadioMaiuscula->isChecked())
        return Caixa::Maiusculas;
    if (RadioMinuscula->isChecked())
        return Caixa::Minusculas;
    return Caixa::Identico;
}

void PesquisaForm::searchStatement()
{
    ui::CursorGuard hourglass(ui::Cursor::Hourglass);
    QStringList lines = Query->sql();
    // The operator goes in as its display text, such as Contendo or <=, taken straight from the
    // list.
    applySearch(lines, ComboBox1->currentText(), ComboBox2->currentText(), caixa(), Word_Search->text());
    Query->setSql(lines);
    Query->open();
}

void PesquisaForm::Word_SearchKeyDown(QObject*, int& Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        search();
}

void PesquisaForm::B_OKClick(QObject*) { setModalResult(ui::mrOk); }

void PesquisaForm::B_CancelaClick(QObject*) { setModalResult(ui::mrCancel); }

void PesquisaForm::DBGrid1TitleClick(int Column)
{
    // The grid column is mapped to a query field. A column with no field in range is ignored and
    // leaves the query as it is.
    const int field = DBGrid1->dataModel()->fieldIndex(Column);
    if (field < 0 || field >= Query->fieldCount())
        return;
    ui::CursorGuard hourglass(ui::Cursor::Hourglass);
    QStringList lines = Query->sql();
    applyTitleOrder(lines, Query->field(field).fieldName());
    Query->setSql(lines);
    Query->open();
}

// A double click acts as the OK button, so whatever B_OK's onClick does applies here too.
void PesquisaForm::DBGrid1DblClick(QObject*) { B_OK->click(); }

void PesquisaForm::Pesquisar1Click(QObject*) { search(); }

void PesquisaForm::OK1Click(QObject*) { B_OK->click(); }

// Both menu items go through the buttons, which keeps the button handlers the single place for
// accept and cancel.
void PesquisaForm::Cancela1Click(QObject*) { B_Cancela->click(); }

void PesquisaForm::Localizar1Click(QObject*)
{
    // After searching, focus moves to the grid, so a following Return there reaches OK1 through
    // the grid's menu.
    search();
    setActiveControl(DBGrid1);
}

} // namespace morva::dialogs
