/*
 * Implements the lookup dialog whose statement the caller supplies through Query. Open runs the
 * dialog modally and, on OK, copies every column of the current row into Results for GetResults.
 * FormShow reads WordSearch to choose between a first search with the panel shown and a plain
 * reopen with the panel hidden. B_PesquisaClick fills :WordSearch from the search box and the mode
 * buttons. OrdenaPorColuna re-sorts any grid whose data set is a query.
 */
#include "dialogs/pesquisa_global.h"

#include "dialogs/menu_keys.h"
#include "dialogs/pesquisa_kit.h"
#include "dialogs/pesquisa_sql.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/text_case.h"
#include "platform/ui/align_layout.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/messages.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/screen_cursor.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"
#include "suite/sql_vocabulary.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace morva::dialogs;

// The QPointer turns null once the form is destroyed.
QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

namespace {

// Copies saved values back by name into the query's current parameters. A saved name that the
// current statement lacks is skipped.
void restoreParams(db::Query& q, const db::Params& saved)
{
    for (int i = 0; i < saved.count(); ++i)
        if (db::Param* p = q.params().find(saved[i].name()))
            *p = saved[i];
}

// Splits a text joined with CR LF back into lines, dropping the empty piece after a final CR LF.
// Example: "A\r\nB\r\n" gives A and B.
QStringList linesOf(const QString& fullText)
{
    QStringList lines = fullText.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : ui::Form(owner), Query(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setCaption(QStringLiteral("Pesquisa "));
    setFont(ui::designFont(11));
    resize(426, 336); // not scaled

    Query->setDatabaseName(morva::sql::kDataBase);
    DataSource1 = add<db::DataSource>(QStringLiteral("DataSource1"), this);
    DataSource1->setDataSet(Query.get());

    const LookupToolBar bar = addLookupToolBar(this, 32, false);
    Panel_ToolBar = bar.panel;
    ToolBar2 = bar.toolBar;
    B_OK = bar.ok;
    B_Cancela = bar.cancel;

    Panel1 = add<ui::Panel>(QStringLiteral("Panel1"), this);
    ui::align(Panel1, ui::Align::Top, 62);
    Label1 = add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setGeometry(8, 4, 100, 16);
    RadioConteudo = add<QRadioButton>(QStringLiteral("RadioConteudo"), QStringLiteral("Conteúdo"), Panel1);
    RadioConteudo->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioConteudo->setGeometry(110, 4, 90, 16);
    RadioConteudo->setChecked(true);
    RadioIniciado = add<QRadioButton>(QStringLiteral("RadioIniciado"), QStringLiteral("Iniciado por"), Panel1);
    RadioIniciado->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioIniciado->setGeometry(200, 4, 100, 16);
    RadioFinalizado = add<QRadioButton>(QStringLiteral("RadioFinalizado"), QStringLiteral("Finalizado por"), Panel1);
    RadioFinalizado->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioFinalizado->setGeometry(300, 4, 110, 16);
    Word_Search = add<QLineEdit>(QStringLiteral("Word_Search"), Panel1);
    Word_Search->setGeometry(8, 28, 311, 21);
    B_Pesquisa = add<ui::SpeedButton>(QStringLiteral("B_Pesquisa"), Panel1);
    B_Pesquisa->setup(QStringLiteral("&Pesquisar"), {}, ui::Glyph::Find);
    B_Pesquisa->move(328, 26);

    DBGrid1 = add<ui::DBGrid>(QStringLiteral("DBGrid1"), this);
    ui::align(DBGrid1, ui::Align::Client);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), DBGrid1);
    Pesquisar1 = PopupMenu1->addItem(
        add<ui::MenuItem>(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), QKeySequence(Qt::Key_F3)));
    PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("N1")));
    OK1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return)));
    Cancela1 = PopupMenu1->addItem(
        add<ui::MenuItem>(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape)));
    PopupMenu2 = add<ui::PopupMenu>(QStringLiteral("PopupMenu2"), Panel1);
    Pesquisar2 = PopupMenu2->addItem(
        add<ui::MenuItem>(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_Return)));
    // Return resolves by focus. In the grid it runs OK1. Inside Panel1, the search box included,
    // it runs Pesquisar2, which searches and then moves focus to the grid.
    m_keys = new MenuKeys(this);
    m_keys->carry(DBGrid1, PopupMenu1);
    m_keys->carry(Panel1, PopupMenu2);
    showsMenu(DBGrid1, PopupMenu1);
    showsMenu(Panel1, PopupMenu2);

    events.onShow = ui::on(this, &TF_PesquisaGlobal::FormShow);
    B_OK->onClick = ui::on(this, &TF_PesquisaGlobal::B_OKClick);
    B_Cancela->onClick = ui::on(this, &TF_PesquisaGlobal::B_CancelaClick);
    B_Pesquisa->onClick = ui::on(this, &TF_PesquisaGlobal::B_PesquisaClick);
    DBGrid1->onTitleClick = ui::on(this, &TF_PesquisaGlobal::DBGrid1TitleClick);
    DBGrid1->onDblClick = [this](QObject*) { B_OK->click(); };
    Pesquisar1->onClick = [this](QObject*) { B_PesquisaClick(B_Pesquisa); };
    OK1->onClick = [this](QObject*) { B_OK->click(); };
    Cancela1->onClick = [this](QObject*) { B_Cancela->click(); };
    Pesquisar2->onClick = [this](QObject*) {
        B_PesquisaClick(B_Pesquisa);
        setActiveControl(DBGrid1);
    };
}

// The unique_ptr member Query is destroyed after this body runs, so the data set is detached
// first.
TF_PesquisaGlobal::~TF_PesquisaGlobal() { DataSource1->setDataSet(nullptr); }

QVariant TF_PesquisaGlobal::Open()
{
    ClosesOnReturn closes(*Query);
    if (showModal() != ui::mrOk)
        return {};
    // Results is filled only on OK. A cancel returns Null and leaves the previous row's values in
    // place for GetResults.
    Results.resize(Query->fieldCount());
    for (int i = 0; i < Query->fieldCount(); ++i)
        Results[i] = Query->field(i).value();
    // ResultField is 1-based: 1 reads field 0.
    return Query->field(ResultField - 1).value();
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // Example: with three columns, GetResults(3) gives Results[2], while 0 or 4 gives Null.
    if (index < 1 || index > Results.size())
        return {};
    return Results.at(index - 1);
}

void TF_PesquisaGlobal::FormShow(QObject*)
{
    // F3 is enabled only with WordSearch, and MenuKeys passes over disabled items.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->setVisible(true);
        setActiveControl(Word_Search);
        // The box was just cleared, so this first search runs with empty search text.
        B_PesquisaClick(B_Pesquisa);
    } else {
        Panel1->setVisible(false);
        // Without the panel, the caller's statement is reopened as it stands, and :WordSearch is
        // not set on this path.
        Query->close();
        Query->open();
    }
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject*)
{
    // With T the search text after oracleUpper and trimBlanks: Conteúdo gives %T%, Iniciado gives
    // T%, and anything else, Finalizado included, gives %T. Example: T = ABC with Iniciado gives
    // ABC%.
    const QString T = trimBlanks(db::oracleUpper(Word_Search->text()));
    const QString pattern = RadioConteudo->isChecked()   ? u'%' + T + u'%'
                            : RadioIniciado->isChecked() ? T + u'%'
                                                         : u'%' + T;
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(pattern);
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_OKClick(QObject*) { setModalResult(ui::mrOk); }

void TF_PesquisaGlobal::B_CancelaClick(QObject*) { setModalResult(ui::mrCancel); }

void TF_PesquisaGlobal::DBGrid1TitleClick(int Column) { OrdenaPorColuna(DBGrid1, Column); }

void OrdenaPorColuna(ui::DBGrid*& Grid, int Column)
{
    ui::CursorGuard hourglass(ui::Cursor::Hourglass);
    // Only a grid whose data set is a db::Query is sorted; any other data set leaves the grid
    // untouched.
    auto* q = dynamic_cast<db::Query*>(Grid->dataModel()->dataSet());
    if (!q)
        return;
    const int field = Grid->dataModel()->fieldIndex(Column);
    if (field < 0 || field >= q->fieldCount())
        return;
    // The text and parameter values are kept before the rewrite, both for the new statement and
    // for the fallback.
    const QString S = fullText(q->sql());
    const db::Params saved = q->params();
    // The rewritten text goes in as one line, and the saved parameter values are copied onto the
    // new statement before it opens.
    q->setSql({ordenaPorColunaTexto(S, q->field(field).fieldName())});
    restoreParams(*q, saved);
    try {
        q->close();
        q->open();
    } catch (const std::exception&) {
        ui::message(QStringLiteral("Erro no filtro!"), ui::Icon::Error);
        // The previous text is rebuilt line by line from S and gets its parameter values back
        // before it reopens.
        q->setSql(linesOf(S));
        restoreParams(*q, saved);
        q->close();
        q->open();
        ui::silentAbort();
    }
}
