/*
 * Implements the browse-screen base form: the constructor builds the pop-up menu, the main query
 * with its update object, the criteria query, the tool-bar strip and the translator, then wires
 * buttons, menu items and form events. The pop-up items only click their tool-bar twins. When the
 * form is shown, the criteria query opens, the user's rights are read into the NO_ flags and
 * MainTable opens. From then on MainTable's afterOpen, afterPost and afterDelete keep the buttons
 * in step with those flags and with whether rows exist. Filter runs the filter dialog on copies of
 * the saved criteria, and title clicks re-open a grid's query sorted by one column.
 */
#include "framework/entry_grid5.h"

#include "framework/clause_markers.h"
#include "framework/criteria_rows.h"
#include "framework/default_listing.h"
#include "framework/enter_key.h"
#include "framework/filtro_global2.h"
#include "framework/tool_bar_strip.h"
#include "framework/user_rights.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/i18n/form_translator.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/banded_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/screen_cursor.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"
#include "suite/sql_vocabulary.h"

#include <QApplication>

using namespace morva::framework;

namespace {

// Re-opens a grid's query sorted by one field, with the SQL-wait cursor meanwhile.
void ordena(db::DataSet* dados, const QString& campo, const QString& direcao)
{
    // The guard is a local, so it spans both the statement rewrite and the re-open and ends when
    // the function returns or throws.
    ui::CursorGuard cursor(ui::Cursor::SqlWait);
    // Only a query has SQL to rewrite; a null data set (a grid without a data source) also fails
    // the cast and ends in the throw.
    auto* query = dynamic_cast<db::Query*>(dados);
    if (!query)
        throw db::Error(QStringLiteral("The grid's data set is not a query"));
    // The current statement is rewritten with the field and direction given, and open then re-runs
    // it.
    query->setSql(sortedStatement(query->sql(), campo, direcao));
    query->open();
}

} // namespace

// The two queries and two update objects are owned through unique_ptr members; the raw pointer
// fields set below point at them for as long as the form lives.
TF_EntryGrid5::TF_EntryGrid5(QWidget* owner)
    : ui::Form(owner),
      m_mainTable(std::make_unique<db::Query>()),
      m_updMainTable(std::make_unique<db::UpdateSQL>()),
      m_criterioFiltro2(std::make_unique<db::Query>()),
      m_updCriterio(std::make_unique<db::UpdateSQL>())
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setCaption(QStringLiteral("EntryGrid5"));
    setFont(ui::designFont(11));
    setKeyPreview(false);

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), this);
    // Each item is registered with the form by name and appended to PopupMenu1; the separator
    // helper builds its item from a name and the menu alone.
    const auto item = [this](const char* name, const char* caption, const QKeySequence& keys) {
        return PopupMenu1->addItem(
            add<ui::MenuItem>(QLatin1String(name), QString::fromUtf8(caption), keys));
    };
    const auto separator = [this](const char* name) {
        return PopupMenu1->addItem(add<ui::MenuItem>(QLatin1String(name), PopupMenu1));
    };
    Novo1 = item("Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    Altera1 = item("Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = item("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N1 = separator("N1");
    Filtro1 = item("Filtro1", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = item("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = separator("N2");
    Sair1 = item("Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4));
    setPopupMenu(PopupMenu1);

    MainTable = m_mainTable.get();
    MainTable->setDatabaseName(morva::sql::kDataBase);
    // MainTable keeps cached updates and hands its writes to UPD_MainTable, which the form owns
    // through m_updMainTable.
    MainTable->setCachedUpdates(true);
    UPD_MainTable = m_updMainTable.get();
    MainTable->setUpdateObject(UPD_MainTable);
    // Opening, posting or deleting re-runs Ativa_Desativa_Botoes, e.g. deleting the last row
    // leaves the query empty, so Change, Delete and Print turn off.
    MainTable->events.afterOpen = ui::on(this, &TF_EntryGrid5::Ativa_Desativa_Botoes);
    MainTable->events.afterPost = ui::on(this, &TF_EntryGrid5::Ativa_Desativa_Botoes);
    MainTable->events.afterDelete = ui::on(this, &TF_EntryGrid5::Ativa_Desativa_Botoes);
    DS_MainTable = add<db::DataSource>(QStringLiteral("DS_MainTable"), this);
    DS_MainTable->setDataSet(MainTable);

    Q_Criterio_Filtro2 = m_criterioFiltro2.get();
    Upd_Criterio = m_updCriterio.get();
    // The criteria query and its update object get the same setup the filter dialog gives its own
    // Q_Criterio.
    configuraCriterios(*Q_Criterio_Filtro2, *Upd_Criterio);

    Template_Panel1 = add<ui::Panel>(QStringLiteral("Template_Panel1"), this);
    Template_Panel1->setBevel(ui::BevelKind::None);
    // Top-aligned, 41 high; the tool-bar strip is built inside this panel.
    ui::align(Template_Panel1, ui::Align::Top, 41);
    const auto botao = [this](ui::ToolBar* bar, const char* name, const char* caption,
                              const char* hint, ui::Glyph glyph) {
        return addToolButton(*this, bar, name, caption, hint, glyph);
    };
    const auto divisor = [this](ui::ToolBar* bar, const char* name, int width) {
        auto* s = add<ui::ToolSeparator>(QLatin1String(name), width);
        bar->addControl(s);
        return s;
    };
    // The lambda fills the new tool bar in this order: separator, New, Change, Delete, separator,
    // Find, the second Find, Filter, Print, separator, Exit.
    const ToolBarStrip strip = addToolBarStrip(*this, Template_Panel1, [&](ui::ToolBar* bar) {
        Template_Separator1 = divisor(bar, "Template_Separator1", 5);
        B_Novo = botao(bar, "B_Novo", "&Novo", "Cria um novo registro", ui::Glyph::New);
        B_Altera = botao(bar, "B_Altera", "&Altera", "Altera o registro corrente", ui::Glyph::Change);
        B_Exclui = botao(bar, "B_Exclui", "&Exclui", "Exclui o registro corrente", ui::Glyph::Delete);
        Template_Separator2 = divisor(bar, "Template_Separator2", 8);
        B_Localiza = botao(bar, "B_Localiza", "&Localiza", "Localiza um registro", ui::Glyph::Find);
        B_Pesquisa_Principal = botao(bar, "B_Pesquisa_Principal", "&Pesquisa",
                                     "Localiza um registro", ui::Glyph::Find);
        // B_Localiza, with the same glyph and hint, is the Find the user sees.
        B_Pesquisa_Principal->setVisible(false);
        B_Filtro = botao(bar, "B_Filtro", "&Filtro", "Filtra os dados", ui::Glyph::Filter);
        B_Print = botao(bar, "B_Print", "&Imprime", "Imprime relatório de conferência",
                        ui::Glyph::Print);
        Template_Separator3 = divisor(bar, "Template_Separator3", 8);
        B_Sair = botao(bar, "B_Sair", "&Sair", "Fechar a janela", ui::Glyph::Exit);
    });
    // The strip hands back its panels, tool bar and bevel, which are copied into the fields of the
    // same names.
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;

    siLang_F_EntryGrid5 = new i18n::FormTranslator(this);
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    // IDS_0 carries the listing title prefix in three texts; B_PrintClick puts it before the
    // caption.
    siLang_F_EntryGrid5->add(QStringLiteral("IDS_0"), QStringLiteral("Listagem "),
                             QStringLiteral("Listado"), QStringLiteral("Report"));

    // Handlers are bound through pointers to virtual members, so an override in a derived screen
    // is the one that runs; the menu items below only click their button, so they and their
    // short-cuts reach the same override.
    B_Altera->onClick = ui::on(this, &TF_EntryGrid5::B_AlteraClick);
    B_Exclui->onClick = ui::on(this, &TF_EntryGrid5::B_ExcluiClick);
    B_Localiza->onClick = ui::on(this, &TF_EntryGrid5::B_LocalizaClick);
    B_Filtro->onClick = ui::on(this, &TF_EntryGrid5::B_FiltroClick);
    B_Print->onClick = ui::on(this, &TF_EntryGrid5::B_PrintClick);
    B_Sair->onClick = ui::on(this, &TF_EntryGrid5::B_SairClick);
    Novo1->onClick = ui::clicks(B_Novo);
    Altera1->onClick = ui::clicks(B_Altera);
    Exclui1->onClick = ui::clicks(B_Exclui);
    Filtro1->onClick = ui::clicks(B_Filtro);
    Imprime1->onClick = ui::clicks(B_Print);
    Sair1->onClick = ui::clicks(B_Sair);
    events.onCreate = ui::on(this, &TF_EntryGrid5::FormCreate);
    events.onShow = ui::on(this, &TF_EntryGrid5::FormShow);
    // onClose and onKeyPress take a reference, so they are bound with lambdas that forward it and
    // let the handlers change canClose and key.
    events.onClose = [this](QObject* s, bool& canClose) { FormClose(s, canClose); };
    events.onDestroy = ui::on(this, &TF_EntryGrid5::FormDestroy);
    events.onKeyPress = [this](QObject* s, QChar& key) { FormKeyPress(s, key); };

    setClientSize(619, 323);
}

// The unique_ptr members are destroyed after this body, so MainTable outlives it; emptying its
// events keeps anything it raises while it goes from calling back into this form.
TF_EntryGrid5::~TF_EntryGrid5()
{
    // The data source outlives nothing it points at.
    DS_MainTable->setDataSet(nullptr);
    MainTable->events = {};
}

void TF_EntryGrid5::B_AlteraClick(QObject*) {}

void TF_EntryGrid5::abreDetalheNovo(const std::function<void()>& abre)
{
    abre();
    MainTable->close();
    MainTable->open();
}

void TF_EntryGrid5::abreDetalheNaChave(const QString& campoChave, const std::function<void()>& abre)
{
    // The key is read before abre runs, while the current row is still the one being changed;
    // after the re-open, locate searches for that value.
    const QVariant chave = MainTable->fieldByName(campoChave).value();
    abre();
    MainTable->close();
    MainTable->open();
    MainTable->locate(campoChave, {chave});
}

void TF_EntryGrid5::B_ExcluiClick(QObject*) {}

// Clearing the active control takes the value being typed before anything else runs.
void TF_EntryGrid5::B_LocalizaClick(QObject*) { clearActiveControl(); }

void TF_EntryGrid5::B_SairClick(QObject*) { close(); }

void TF_EntryGrid5::FormCreate(QObject*) {}

void TF_EntryGrid5::FormShow(QObject*)
{
    // The criteria query opens before MainTable; processEvents lets pending events such as
    // painting run before the rights are read and the main query runs.
    Q_Criterio_Filtro2->open();
    QApplication::processEvents();
    // Rights are read once per show and cached in the NO_ flags, which are all
    // Ativa_Desativa_Botoes consults.
    const Direitos d = leDireitos();
    NO_Insert = d.noInsert;
    NO_Update = d.noUpdate;
    NO_Delete = d.noDelete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

// Only the criteria query closes here; MainTable closes in FormDestroy.
void TF_EntryGrid5::FormClose(QObject*, bool&) { Q_Criterio_Filtro2->close(); }

void TF_EntryGrid5::FormDestroy(QObject*) { MainTable->close(); }

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // New depends on the insert right alone, so it stays enabled even over a closed or empty list.
    B_Novo->setEnabled(!NO_Insert);
    // A closed query counts as having no rows.
    const bool temLinhas = MainTable->active() && !MainTable->isEmpty();
    // A hidden button is left as it is, and its menu twin below then copies that unchanged state.
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(temLinhas);
    // Delete needs rows and the delete right; Change and Print need rows only.
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(temLinhas && !NO_Delete);
    if (!B_Print->isHidden())
        B_Print->setEnabled(temLinhas);
    // The menu items mirror the buttons so their short-cuts follow the same rules; Filtro1 and
    // Sair1 are not touched here.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(ui::DBGrid* grid, int column)
{
    // The field is the clicked column's field name and the direction is left empty; a grid without
    // a data source passes null, which ordena rejects by throwing.
    const QString campo = grid->columns().value(column).fieldName;
    ordena(grid->dataSource() ? grid->dataSource()->dataSet() : nullptr, campo, {});
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::BandedGrid* view, int)
{
    // The focused column, not the clicked index, picks the field; with no focus (-1) or an index
    // past the last column nothing is sorted.
    const int foco = view->focusedColumn();
    if (foco < 0 || foco >= view->columns().size())
        return;
    const ui::BandedColumn& coluna = view->columns()[foco];
    // Ascending flips to DESC, while Descending or None gives ASC, so the first click on an
    // unsorted column sorts ascending.
    const QString direcao = coluna.sortOrder == ui::SortOrder::Ascending ? QStringLiteral("DESC")
                                                                          : QStringLiteral("ASC");
    // The view is looked up again by object name among the form's components and must have a data
    // source, or the click throws.
    auto* registrada = component<ui::BandedGrid>(view->objectName());
    if (!registrada || !registrada->dataModel()->dataSource())
        throw db::Error(QStringLiteral("Grid view '%1' not found").arg(view->objectName()));
    const QString campo = coluna.fieldName;
    ordena(registrada->dataModel()->dataSource()->dataSet(), campo, direcao);
    // The view shows the order it now has, which is what the next click toggles.
    for (int i = 0; i < registrada->columns().size(); ++i)
        registrada->setSortOrder(i, i != foco                      ? ui::SortOrder::None
                                    : direcao == QLatin1String("DESC") ? ui::SortOrder::Descending
                                                                       : ui::SortOrder::Ascending);
}

void TF_EntryGrid5::B_FiltroClick(QObject*)
{
    // The dialog goes when the run ends, also when a step fails; the guarded member is empty
    // again then.
    const ui::FormPtr<TF_FiltroGlobal2> filtro = ui::createForm<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = filtro.get();
    // The dialog starts from this screen's saved criteria, and they are copied back only when the
    // run changed MainTable, so a cancelled or rejected filter leaves them as they were.
    copiaCriterios(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK)
        copiaCriterios(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick(QObject*)
{
    // The first grid set wins in the order Grid, cxGridTV, cxGridBandTV; with none set, Print does
    // nothing.
    PedidoListagem pedido;
    if (Grid) {
        pedido.grade = Grid;
        pedido.tipo = PedidoListagem::Grade::Grid;
    } else if (cxGridTV) {
        pedido.grade = cxGridTV;
        pedido.tipo = PedidoListagem::Grade::TableView;
    } else if (cxGridBandTV) {
        pedido.grade = cxGridBandTV;
        pedido.tipo = PedidoListagem::Grade::BandedView;
    } else {
        return;
    }
    // The title joins prefix and caption as they are, e.g. "Listagem " and "Clientes" give
    // "Listagem Clientes".
    pedido.titulo = siLang_F_EntryGrid5->message(QStringLiteral("IDS_0")) + caption();
    mostraListagemPadrao(pedido);
}

// Unlike the plain forms, no exception for memos.
void TF_EntryGrid5::FormKeyPress(QObject*, QChar& Key)
{
    // A data grid still steps its column and keeps the key; everywhere else, memos included, Enter
    // is consumed and focus moves to the next control.
    enterKey(*this, Key, false);
}
