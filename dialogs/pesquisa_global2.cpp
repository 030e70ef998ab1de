/*
 * Derives the F_PesquisaGlobal2 lookup from the shared search form. It has Contendo as its first
 * operator, a 51-high panel that carries PopupMenu2, and a B_Pesquisa button inside the panel.
 * Open loads the wrapped statement, shows or hides the panel by style, and runs the dialog. Both
 * the button and the form's search() lead to searchStatement.
 */
#include "dialogs/pesquisa_global2.h"

#include "dialogs/pesquisa_kit.h"
#include "dialogs/pesquisa_sql.h"
#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner)
    : PesquisaForm(owner, {{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"},
                           QStringLiteral("&Pesquisar"), QStringLiteral("&Localizar"), 51, true})
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setClientSize(705, 440);

    // The lists and the search box in one row; the case modes and the search button below.
    ComboBox1->setGeometry(ui::scaled(8), ui::scaled(4), ui::scaled(145), ui::scaled(21));
    ComboBox2->setGeometry(ui::scaled(160), ui::scaled(4), ui::scaled(81), ui::scaled(21));
    Word_Search->setGeometry(ui::scaled(248), ui::scaled(4), ui::scaled(300), ui::scaled(21));
    RadioMaiuscula->setGeometry(ui::scaled(8), ui::scaled(30), ui::scaled(90), ui::scaled(16));
    RadioMinuscula->setGeometry(ui::scaled(104), ui::scaled(30), ui::scaled(90), ui::scaled(16));
    RadioIdentico->setGeometry(ui::scaled(200), ui::scaled(30), ui::scaled(90), ui::scaled(16));
    B_Pesquisa = add<ui::SpeedButton>(QStringLiteral("B_Pesquisa"), Panel1);
    B_Pesquisa->setup(QStringLiteral("&Pesquisar"), {}, ui::Glyph::Find);
    B_Pesquisa->move(ui::scaled(556), ui::scaled(2));

    events.onShow = ui::on(this, &TF_PesquisaGlobal2::FormShow);
    B_Pesquisa->onClick = ui::on(this, &TF_PesquisaGlobal2::B_PesquisaClick);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style)
{
    morva::dialogs::ClosesOnReturn closes(*Query);
    // With dropRowId false, a ROWID column stays in the column list.
    openLookup(morva::dialogs::lookupStatement(SQL), DefaultField, DefaultOperator, false);
    // Only pgWordSearch shows the panel and enables F3 on Pesquisar1; pgSingle leaves a plain pick
    // from the grid.
    const bool words = Style == pgWordSearch;
    Panel1->setVisible(words);
    Pesquisar1->setEnabled(words);
    return runLookup(ResultField);
}

void TF_PesquisaGlobal2::FormShow(QObject*)
{
    // Focus goes to the search box only while the panel is showing.
    if (Panel1->isVisible())
        setActiveControl(Word_Search);
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) { searchStatement(); }

void TF_PesquisaGlobal2::search() { B_PesquisaClick(B_Pesquisa); }
