/*
 * Derives the F_PesquisaGlobal5 lookup from the shared search form, with Iniciado as its first
 * operator, PopupMenu2 on the search box and a Localizar button on the tool bar. Open chooses the
 * style and records it in Tag, which FormShow reads to pick the focused control. Every query open
 * hides ROWID and fits the grid columns. A search that yields exactly one row accepts it at once,
 * while several rows stay on screen for the user to pick.
 */
#include "dialogs/pesquisa_global5.h"

#include "dialogs/pesquisa_kit.h"
#include "dialogs/pesquisa_sql.h"
#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/panel.h"
#include "platform/ui/guard.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner)
    : PesquisaForm(owner, {{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
                           QStringLiteral("&Localizar"), QStringLiteral("Localizar"), 54, false})
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setBorder(ui::BorderStyle::Single, false, false);
    setClientSize(540, 438);
    setCentred(false);
    move(209, 128);

    // B_Localiza sits on the tool bar after an 8-wide separator and starts disabled until the
    // search box has text.
    ToolBar2->addControl(new ui::ToolSeparator(8));
    B_Localiza = add<ui::SpeedButton>(QStringLiteral("B_Localiza"));
    B_Localiza->setup(QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro"), ui::Glyph::Find);
    ToolBar2->addControl(B_Localiza);
    B_Localiza->setEnabled(false);

    // One row: column list, operator list, search box; the case modes stacked at the right.
    ComboBox1->setGeometry(ui::scaled(8), ui::scaled(18), ui::scaled(145), ui::scaled(21));
    ComboBox2->setGeometry(ui::scaled(160), ui::scaled(18), ui::scaled(81), ui::scaled(21));
    Word_Search->setGeometry(ui::scaled(248), ui::scaled(18), ui::scaled(196), ui::scaled(21));
    RadioMaiuscula->setGeometry(ui::scaled(452), ui::scaled(3), ui::scaled(84), ui::scaled(16));
    RadioMinuscula->setGeometry(ui::scaled(452), ui::scaled(19), ui::scaled(84), ui::scaled(16));
    RadioIdentico->setGeometry(ui::scaled(452), ui::scaled(35), ui::scaled(84), ui::scaled(16));

    // This runs on every open, so ROWID is hidden and the columns are refitted after each search
    // and each title sort.
    Query->events.afterOpen = ui::on(this, &TF_PesquisaGlobal5::QueryAfterOpen);
    events.onShow = ui::on(this, &TF_PesquisaGlobal5::FormShow);
    ui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    B_Localiza->onClick = ui::on(this, &TF_PesquisaGlobal5::B_LocalizaClick);
    setActiveControl(Word_Search);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    morva::dialogs::ClosesOnReturn closes(*Query);
    if (Style == pgWordSearch) {
        openLookup(morva::dialogs::lookupStatement(SQL, OrderField), DefaultField, DefaultOperator, true);
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        // Tag carries the style to FormShow: 1 focuses the search box, 0 focuses the grid.
        Tag = 1;
    } else {
        // pgSingle opens the ordered statement without filling the column list.
        Query->close();
        Query->setSql(morva::dialogs::lookupStatement(SQL, OrderField));
        Query->open();
        B_Localiza->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }
    return runLookup(ResultField);
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    morva::dialogs::hideRowId(DBGrid1);
    morva::dialogs::fitColumns(DBGrid1);
}

void TF_PesquisaGlobal5::FormShow(QObject*)
{
    // The rows on screen are known only now that the grid has its size.
    morva::dialogs::fitColumns(DBGrid1);
    if (Tag == 1) {
        setActiveControl(Word_Search);
        Word_Search->selectAll();
    } else {
        setActiveControl(DBGrid1);
    }
}

// Empty text disables B_Localiza; any character enables it.
void TF_PesquisaGlobal5::Word_SearchChange(QObject*) { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*)
{
    searchStatement();
    // With no rows, the dialog stays open on an empty grid.
    if (Query->isEmpty())
        return;
    // Stepping from the first row to the next tells one row from several. With one row, next
    // reaches eof and OK accepts that row. With more, the cursor returns to the first row and
    // ui::silentAbort runs instead of accepting.
    Query->first();
    Query->next();
    if (!Query->eof()) {
        Query->first();
        ui::silentAbort();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5::search() { B_LocalizaClick(B_Localiza); }
