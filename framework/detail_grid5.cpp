/*
 * Builds the detail window's toolbar, popup menus and three-language messages, and runs its entry
 * operations on a browse screen's query. Each entry operation points MainTable at the caller's
 * query, prepares the display (rights, insert or edit, disabled buttons) and shows the form
 * modally; an edit left open is cancelled when the display ends. Every save goes through Grava,
 * which checks the insert or update right before the transactional save, and FormClose asks
 * whether to keep pending changes. AlteraRegistro without the update right makes the next
 * FormActivate engage the read-only switch once, leaving only the exit controls active.
 */
#include "framework/detail_grid5.h"

#include "framework/clause_markers.h"
#include "framework/enter_key.h"
#include "framework/tool_bar_strip.h"
#include "framework/user_rights.h"
#include "suite/db_helpers.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/i18n/form_translator.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/messages.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/screen_cursor.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QApplication>

using namespace morva::framework;

namespace {

// True only for a non-null data set in edit or insert state; it decides whether a cancel or a
// pending exit check is needed.
bool editando(const db::DataSet* t)
{
    return t && (t->state() == db::DataSetState::Edit || t->state() == db::DataSetState::Insert);
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setCaption(QStringLiteral("F_DetailGrid5"));
    setBorder(ui::BorderStyle::Single, true, false);
    setFont(ui::designFont(11));
    setKeyPreview(true);

    const auto botao = [this](ui::ToolBar* bar, const char* name, const char* caption,
                              const char* hint, ui::Glyph glyph) {
        return addToolButton(*this, bar, name, caption, hint, glyph);
    };
    // The strip builds the toolbar panels, and the lambda adds the separators and buttons in their
    // left-to-right order; the panels it made are then kept in the form's fields.
    const ToolBarStrip strip = addToolBarStrip(*this, nullptr, [&](ui::ToolBar* bar) {
        Template_Separator1 = add<ui::ToolSeparator>(QStringLiteral("Template_Separator1"), 5);
        bar->addControl(Template_Separator1);
        B_Novo = botao(bar, "B_Novo", "&Novo", "Gravar e inserir um registro", ui::Glyph::New);
        B_Grava = botao(bar, "B_Grava", "&Grava", "Gravar e fechar a tela", ui::Glyph::Save);
        Template_Separator2 = add<ui::ToolSeparator>(QStringLiteral("Template_Separator2"), 8);
        bar->addControl(Template_Separator2);
        B_Sair = botao(bar, "B_Sair", "&Sair", "Fechar a janela", ui::Glyph::Exit);
    });
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), this);
    const auto item = [this](ui::PopupMenu* menu, const char* name, const char* caption,
                             const QKeySequence& keys) {
        return menu->addItem(add<ui::MenuItem>(QLatin1String(name), QString::fromUtf8(caption), keys));
    };
    Novo1 = item(PopupMenu1, "Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    Grava1 = item(PopupMenu1, "Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("N1"), PopupMenu1));
    Sair1 = item(PopupMenu1, "Sair1", "&Sair", QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    // A menu for grids of detail lines; derived forms bind its items.
    PopupMenu2 = add<ui::PopupMenu>(QStringLiteral("PopupMenu2"), this);
    Adiciona1 = item(PopupMenu2, "Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert));
    Modifica1 = item(PopupMenu2, "Modifica1", "&Modifica", QKeySequence(Qt::Key_Return));
    Exclui1 = item(PopupMenu2, "Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Its keys work once a derived form gives the menu to its grid; on the whole form its Ins
    // would clash with Novo1's and its Enter would stop Enter moving to the next field.
    PopupMenu2->setShortcutCarrier(nullptr);

    // Messages are looked up by key, IDS_0 to IDS_3, each given in Portuguese, Spanish and
    // English.
    siLang_F_DetailGrid5 = new i18n::FormTranslator(this);
    siLang_F_DetailGrid5->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));
    siLang_F_DetailGrid5->add(QStringLiteral("IDS_0"), QStringLiteral("Deseja excluir registro?"),
                              QStringLiteral("Desea borrar el registro?"),
                              QStringLiteral("Do you delete record?"));
    siLang_F_DetailGrid5->add(QStringLiteral("IDS_1"),
                              QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                              QStringLiteral("Desea gravar el registro?"),
                              QStringLiteral("Do you save record?"));
    siLang_F_DetailGrid5->add(QStringLiteral("IDS_2"),
                              QStringLiteral("Usuário sem permissão para alterar registros. Nada foi gravado."),
                              QStringLiteral("Usuario sin permiso para modificar registros. Nada fue grabado."),
                              QStringLiteral("You may not change records. Nothing was saved."));
    siLang_F_DetailGrid5->add(QStringLiteral("IDS_3"),
                              QStringLiteral("Usuário sem permissão para incluir registros. Nada foi gravado."),
                              QStringLiteral("Usuario sin permiso para incluir registros. Nada fue grabado."),
                              QStringLiteral("You may not add records. Nothing was saved."));

    // The menu items click the matching buttons, so a shortcut and a toolbar click run the same
    // handler.
    B_Novo->onClick = ui::on(this, &TF_DetailGrid5::B_NovoClick);
    B_Grava->onClick = ui::on(this, &TF_DetailGrid5::B_GravaClick);
    B_Sair->onClick = ui::on(this, &TF_DetailGrid5::B_SairClick);
    Novo1->onClick = ui::clicks(B_Novo);
    Grava1->onClick = ui::clicks(B_Grava);
    Sair1->onClick = ui::clicks(B_Sair);
    events.onCreate = ui::on(this, &TF_DetailGrid5::FormCreate);
    events.onShow = ui::on(this, &TF_DetailGrid5::FormShow);
    events.onActivate = ui::on(this, &TF_DetailGrid5::FormActivate);
    events.onClose = [this](QObject* s, bool& canClose) { FormClose(s, canClose); };
    events.onKeyPress = [this](QObject* s, QChar& key) { FormKeyPress(s, key); };

    setClientSize(525, 347);
}

void TF_DetailGrid5::leDireitos()
{
    const Direitos d = morva::framework::leDireitos();
    NO_Insert = d.noInsert;
    NO_Update = d.noUpdate;
    NO_Delete = d.noDelete;
}

void TF_DetailGrid5::cancelaEdicao()
{
    if (editando(MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::mostraModal()
{
    // The edit left open is cancelled however the display ends.
    struct Fim {
        TF_DetailGrid5* form;
        ~Fim() { form->cancelaEdicao(); }
    } fim{this};
    showModal();
}

void TF_DetailGrid5::NovoRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    leDireitos();
    m_savedObjects.restore(events.onShow);
    // With the flag false, FormActivate does not engage the read-only switch, so a new row can
    // always be typed in.
    m_saveObjectsNow = false;
    Novo();
    mostraModal();
}

void TF_DetailGrid5::AlteraRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    leDireitos();
    m_savedObjects.reattachShow(events.onShow);
    // Without the update right the flag is set, so the next FormActivate engages the read-only
    // switch and the row is shown but cannot be changed.
    m_saveObjectsNow = NO_Update;
    Altera();
    mostraModal();
}

void TF_DetailGrid5::ConsultaRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    // The enabled states are taken before disabling, and Volta's destructor gives them back
    // however showModal ends, so a later entry operation finds the buttons as they were.
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    struct Volta {
        TF_DetailGrid5* f;
        bool grava, novo;
        ~Volta()
        {
            f->B_Grava->setEnabled(grava);
            f->Grava1->setEnabled(grava);
            f->B_Novo->setEnabled(novo);
            f->Novo1->setEnabled(novo);
        }
    } volta{this, grava, novo};
    showModal();
}

void TF_DetailGrid5::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno)
{
    // With Pergunta false the caller's Retorno decides; a caller that has already asked passes
    // ui::mrYes to delete without a second question.
    if (Pergunta)
        Retorno = int(ui::message(siLang_F_DetailGrid5->message(QStringLiteral("IDS_0")),
                                  ui::Icon::Confirmation, ui::Buttons::YesNo));
    if (Retorno != ui::mrYes)
        return;
    // MainTable is set only once the deletion is confirmed, so a refused delete leaves the
    // previous query in place.
    MainTable = &MTable;
    excluiRegistro(*MainTable, OnCommit);
}

void TF_DetailGrid5::Novo()
{
    // m_novo makes semDireitoDeGravar test NO_Insert rather than NO_Update for every save of this
    // display.
    m_novo = true;
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    m_novo = false;
    MainTable->edit();
}

QString TF_DetailGrid5::semDireitoDeGravar() const
{
    // With no query set yet there is nothing to refuse.
    if (!MainTable)
        return {};
    // A new row saved part-way (and so in edit state again) is still the person's new row:
    // what its later saves need is the insert right, not the update right.
    if (m_novo ? NO_Insert : NO_Update)
        return siLang_F_DetailGrid5->message(m_novo ? QStringLiteral("IDS_3") : QStringLiteral("IDS_2"));
    return {};
}

void TF_DetailGrid5::Grava()
{
    // Every save passes here, so a withheld right holds whatever path led to it.
    const QString recusa = semDireitoDeGravar();
    if (!recusa.isEmpty()) {
        ui::message(recusa, ui::Icon::Warning);
        ui::silentAbort();
    }
    gravaRegistro(*MainTable, OnCommit);
}

void TF_DetailGrid5::Cancela() { MainTable->cancelUpdates(); }

void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget* ativo = activeControl();
    auto* edit = dynamic_cast<ui::DBEdit*>(ativo);
    ui::Notify saida;
    if (edit) {
        // The handler is moved out and detached, so the loss of focus from clearActiveControl
        // cannot fire it; it is then called once by hand, with the edit as sender.
        saida = std::move(edit->onExit);
        edit->onExit = nullptr;
    }
    // Whatever happens, the edit gets its handler back and the focus.
    struct Devolve {
        TF_DetailGrid5* form;
        QWidget* ativo;
        ui::DBEdit* edit;
        ui::Notify& saida;
        ~Devolve()
        {
            if (edit)
                edit->onExit = saida;
            // Focus goes back only to a control that can still take it, since the exit check may
            // have disabled or hidden it.
            if (ativo && ativo->isEnabled() && ativo->isVisible())
                ativo->setFocus();
        }
    } devolve{this, ativo, edit, saida};
    // Clearing the active control makes the edit hand its typed text to the field before the check
    // runs.
    clearActiveControl();
    if (edit && saida)
        saida(edit);
}

void TF_DetailGrid5::B_NovoClick(QObject* Sender)
{
    // The order holds the meaning: the typed value reaches its field, the current row is saved, a
    // new row is inserted, and onShow puts the focus on FirstTabField for it.
    ExecutaOnExit();
    Grava();
    Novo();
    ui::fire(events.onShow, Sender);
}

void TF_DetailGrid5::B_GravaClick(QObject*)
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick(QObject*) { close(); }

void TF_DetailGrid5::FormCreate(QObject*)
{
    // A default that does nothing, so the save and delete transactions always have a callable to
    // run before the commit.
    OnCommit = [](bool) {};
    // FirstTabField comes from the control given to setDesignedActiveControl.
    FirstTabField = m_designedActive;
}

void TF_DetailGrid5::FormShow(QObject*)
{
    if (FirstTabField && FirstTabField->isEnabled())
        FirstTabField->setFocus();
}

void TF_DetailGrid5::FormActivate(QObject*)
{
    // The switch is engaged at most once per AlteraRegistro without the update right; the flag is
    // cleared afterwards, so later activations leave the form alone.
    if (!m_saveObjectsNow)
        return;
    show();
    raise();
    // Every component is switched except B_Sair and Sair1, so the user can still leave the window;
    // onShow is handed to the switch as well.
    m_savedObjects.engage(components(), events.onShow,
                          {QStringLiteral("B_Sair"), QStringLiteral("Sair1")});
    m_saveObjectsNow = false;
}

void TF_DetailGrid5::FormClose(QObject*, bool& CanClose)
{
    // Without a query, or without the update right, there is nothing the user could have changed,
    // so the form closes without asking.
    if (!MainTable || NO_Update)
        return;
    // A field still being typed into is flushed first, so RegistroAlterado sees its value.
    if (editando(MainTable))
        ExecutaOnExit();
    // Only a cached-update query with pending updates or a changed current row leads to the
    // question.
    if (!MainTable->cachedUpdates()
        || !(MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return;
    // Cancel keeps the form open, Yes saves, and No or any other answer drops the cached changes.
    switch (ui::message(siLang_F_DetailGrid5->message(QStringLiteral("IDS_1")),
                        ui::Icon::Confirmation, ui::Buttons::YesNoCancel)) {
    case ui::Answer::Cancel:
        CanClose = false;
        break;
    case ui::Answer::Yes:
        Grava(); // a failure keeps the form open
        break;
    default:
        Cancela();
        break;
    }
}

void TF_DetailGrid5::FormKeyPress(QObject*, QChar& Key) { enterKey(*this, Key, true); }

void TF_DetailGrid5::CliqueTitulo(ui::DBGrid* grid, int column)
{
    ui::CursorGuard cursor(ui::Cursor::SqlWait);
    // Only a grid over a query can be sorted, since the sort rewrites that query's statement; any
    // other data set raises a db::Error.
    auto* query = grid->dataSource() ? dynamic_cast<db::Query*>(grid->dataSource()->dataSet()) : nullptr;
    if (!query)
        throw db::Error(QStringLiteral("The grid's data set is not a query"));
    // The statement is rewritten to sort on the clicked column's field and the query is re-opened,
    // under the SQL wait cursor that CursorGuard holds until return.
    query->setSql(sortedDetailStatement(query->sql(), grid->columns().value(column).fieldName));
    query->open();
}
