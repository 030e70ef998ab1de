#include "dialogs/pesquisa_global5.h"

#include "dialogs/menu_keys.h"
#include "dialogs/pesquisa_kit.h"
#include "dialogs/pesquisa_sql.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/screen_cursor.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

using morva::dialogs::Caixa;

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

ui::SpeedButton* toolButton(ui::Form* form, ui::ToolBar* bar, const QString& name,
                            const QString& caption, const QString& hint, ui::Glyph glyph)
{
    auto* b = form->add<ui::SpeedButton>(name);
    b->setup(caption, hint, glyph);
    bar->addControl(b);
    return b;
}

QRadioButton* caseRadio(ui::Form* form, QWidget* panel, const QString& name, const QString& caption,
                        int top)
{
    auto* r = form->add<QRadioButton>(name, caption, panel);
    r->setFont(ui::designFont(10, true));
    r->setGeometry(ui::scaled(452), ui::scaled(top), ui::scaled(84), ui::scaled(16));
    return r;
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner)
    : ui::Form(owner), Query(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setCaption(QStringLiteral("Pesquisa "));
    setBorder(ui::BorderStyle::Single, false, false);
    setClientSize(540, 438);
    setCentred(false);
    move(209, 128);
    setFont(ui::designFont(11));

    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->events.afterOpen = [this](db::DataSet&) { QueryAfterOpen(); };
    DataSource1 = add<db::DataSource>(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query.get());

    Panel_ToolBar = add<ui::Panel>(QStringLiteral("Panel_ToolBar"), this);
    Panel_ToolBar->setBevel(ui::BevelKind::None);
    Panel_ToolBar->setColor(Qt::white);
    ui::align(Panel_ToolBar, ui::Align::Top, 37);
    Panel_TopToolBar = add<ui::Panel>(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setBevel(ui::BevelKind::None);
    Panel_TopToolBar->setColor(Qt::white);
    ui::align(Panel_TopToolBar, ui::Align::Top, 5);
    ToolBar2 = add<ui::ToolBar>(QStringLiteral("ToolBar2"), Panel_ToolBar);
    ToolBar2->setColor(Qt::white);
    ui::align(ToolBar2, ui::Align::Top, 30);
    Bevel_Panel = add<ui::Bevel>(QStringLiteral("Bevel_Panel"), Panel_ToolBar);
    ui::align(Bevel_Panel, ui::Align::Bottom, 3);

    B_OK = toolButton(this, ToolBar2, QStringLiteral("B_OK"), QStringLiteral("&OK"), {}, ui::Glyph::Next);
    B_Cancela = toolButton(this, ToolBar2, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {},
                           ui::Glyph::Exit);
    ToolBar2->addControl(new ui::ToolSeparator(8));
    B_Localiza = toolButton(this, ToolBar2, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                            QStringLiteral("Localiza um registro"), ui::Glyph::Find);
    B_Localiza->setEnabled(false);

    Panel1 = add<ui::Panel>(QStringLiteral("Panel1"), this);
    ui::align(Panel1, ui::Align::Top, 54);
    ComboBox1 = add<QComboBox>(QStringLiteral("ComboBox1"), Panel1);
    ComboBox1->setGeometry(ui::scaled(8), ui::scaled(18), ui::scaled(145), ui::scaled(21));
    ComboBox2 = add<QComboBox>(QStringLiteral("ComboBox2"), Panel1);
    ComboBox2->setGeometry(ui::scaled(160), ui::scaled(18), ui::scaled(81), ui::scaled(21));
    ComboBox2->addItems({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = add<QLineEdit>(QStringLiteral("Word_Search"), Panel1);
    Word_Search->setGeometry(ui::scaled(248), ui::scaled(18), ui::scaled(196), ui::scaled(21));
    RadioMaiuscula = caseRadio(this, Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"), 3);
    RadioMinuscula = caseRadio(this, Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"), 19);
    RadioIdentico = caseRadio(this, Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"), 35);
    RadioMaiuscula->setChecked(true);

    DBGrid1 = add<ui::DBGrid>(QStringLiteral("DBGrid1"), this);
    ui::align(DBGrid1, ui::Align::Client);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), this);
    Pesquisar1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"),
                                                       QKeySequence(Qt::Key_F3)));
    PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("N1")));
    OK1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("OK1"), QStringLiteral("OK"),
                                                QKeySequence(Qt::Key_Return)));
    Cancela1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                                     QKeySequence(Qt::Key_Escape)));
    setPopupMenu(PopupMenu1);
    PopupMenu2 = add<ui::PopupMenu>(QStringLiteral("PopupMenu2"), Word_Search);
    Localizar1 = PopupMenu2->addItem(add<ui::MenuItem>(QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                                                       QKeySequence(Qt::Key_Return)));

    m_keys = new morva::dialogs::MenuKeys(this);
    m_keys->carry(Word_Search, PopupMenu2);
    m_keys->carry(DBGrid1, PopupMenu1);
    m_keys->carry(this, PopupMenu1);
    morva::dialogs::showsMenu(DBGrid1, PopupMenu1);
    morva::dialogs::showsMenu(Word_Search, PopupMenu2);

    events.onShow = [this](QObject* s) { FormShow(s); };
    events.onKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (QApplication::focusWidget() == Word_Search)
            Word_SearchKeyDown(Word_Search, key);
    };
    setKeyPreview(true);
    ui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    B_OK->onClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->onClick = [this](QObject* s) { B_CancelaClick(s); };
    B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
    DBGrid1->onTitleClick = [this](int column) { DBGrid1TitleClick(column); };
    DBGrid1->onDblClick = [this](QObject* s) { DBGrid1DblClick(s); };
    Pesquisar1->onClick = [this](QObject* s) { Pesquisar1Click(s); };
    OK1->onClick = [this](QObject* s) { OK1Click(s); };
    Cancela1->onClick = [this](QObject* s) { Cancela1Click(s); };
    Localizar1->onClick = [this](QObject* s) { Localizar1Click(s); };
    setActiveControl(Word_Search);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    // The grid's model must let go of the data set before the query goes.
    DataSource1->setDataSet(nullptr);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    Query->close();
    Query->setSql(morva::dialogs::lookupStatement(SQL, OrderField));
    morva::dialogs::ClosesOnReturn closes(*Query);
    Query->open();
    if (Style == pgWordSearch) {
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        int rowid = -1;
        for (int i = 0; i < Query->fieldCount(); ++i) {
            ComboBox1->addItem(Query->field(i).fieldName());
            if (Query->field(i).fieldName().toUpper() == QLatin1String("ROWID"))
                rowid = i;
        }
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowid >= 0)
            ComboBox1->removeItem(rowid);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Tag = 1;
    } else {
        B_Localiza->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }
    if (showModal() != ui::mrOk)
        return {};
    return Query->field(ResultField - 1).value();
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor)
{
    return morva::dialogs::predicado(operador, valor);
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    morva::dialogs::hideRowId(DBGrid1);
}

void TF_PesquisaGlobal5::FormShow(QObject*)
{
    if (Tag == 1) {
        setActiveControl(Word_Search);
        Word_Search->selectAll();
    } else {
        setActiveControl(DBGrid1);
    }
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject*) { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::Word_SearchKeyDown(QObject*, int& Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        B_LocalizaClick(B_Localiza);
}

void TF_PesquisaGlobal5::B_OKClick(QObject*) { setModalResult(ui::mrOk); }

void TF_PesquisaGlobal5::B_CancelaClick(QObject*) { setModalResult(ui::mrCancel); }

Caixa TF_PesquisaGlobal5::caixa() const
{
    if (RadioMaiuscula->isChecked())
        return Caixa::Maiusculas;
    if (RadioMinuscula->isChecked())
        return Caixa::Minusculas;
    return Caixa::Identico;
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*)
{
    {
        ui::CursorGuard hourglass(ui::Cursor::Hourglass);
        QStringList lines = Query->sql();
        morva::dialogs::applySearch(lines, ComboBox1->currentText(), ComboBox2->currentText(), caixa(),
                                    Word_Search->text());
        Query->setSql(lines);
        Query->open();
    }
    if (Query->isEmpty())
        return;
    Query->first();
    Query->next();
    if (!Query->eof()) {
        Query->first();
        ui::silentAbort();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int Column)
{
    const int field = DBGrid1->dataModel()->fieldIndex(Column);
    if (field < 0 || field >= Query->fieldCount())
        return;
    ui::CursorGuard hourglass(ui::Cursor::Hourglass);
    QStringList lines = Query->sql();
    morva::dialogs::applyTitleOrder(lines, Query->field(field).fieldName());
    Query->setSql(lines);
    Query->open();
}

void TF_PesquisaGlobal5::DBGrid1DblClick(QObject*) { B_OK->click(); }

void TF_PesquisaGlobal5::Pesquisar1Click(QObject*) { B_LocalizaClick(B_Localiza); }

void TF_PesquisaGlobal5::OK1Click(QObject*) { B_OK->click(); }

void TF_PesquisaGlobal5::Cancela1Click(QObject*) { B_Cancela->click(); }

void TF_PesquisaGlobal5::Localizar1Click(QObject*)
{
    B_LocalizaClick(B_Localiza);
    setActiveControl(DBGrid1);
}
