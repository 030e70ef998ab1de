#pragma once
// TF_DetailGrid5: the template of every detail window, a modal window in which one row of a
// browse screen's query is entered, changed, viewed or deleted. It edits the browse screen's
// own MainTable (cached updates), saves and deletes in a transaction, and shows the row
// read-only to a user without the update right.
#include "framework/read_only_switch.h"
#include "framework/record_transaction.h"
#include "platform/db/fwd.h"
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

namespace i18n {
class FormTranslator;
}
class TF_DetailGrid5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* owner = nullptr);

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Bevel* Bevel_Panel;
    ui::ToolSeparator* Template_Separator1;
    ui::SpeedButton *B_Novo, *B_Grava;
    ui::ToolSeparator* Template_Separator2;
    ui::SpeedButton* B_Sair;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem *Novo1, *Grava1, *N1, *Sair1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem *Adiciona1, *Modifica1, *Exclui1;
    i18n::FormTranslator* siLang_F_DetailGrid5;

    // The browse screen's query being edited; set by each entry operation.
    db::Query* MainTable = nullptr;
    // Receives the focus whenever the form is shown; the designed active control at creation.
    QWidget* FirstTabField = nullptr;
    // Called in the save and delete transactions before the commit (true for a delete).
    morva::framework::OnCommit OnCommit;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Entry operations a browse screen calls with its own query.
    void NovoRegistro(db::Query& MTable);
    void AlteraRegistro(db::Query& MTable);
    void ConsultaRegistro(db::Query& MTable);
    void ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno);

    // Building blocks.
    virtual void Novo();
    virtual void Altera();
    // Saves; refused with a message and a silent abort when the user lacks the right.
    virtual void Grava();
    // Why the row may not be saved by this user (a new row needs the insert right, a changed
    // one the update right); empty when it may.
    QString semDireitoDeGravar() const;
    virtual void Cancela();
    // Makes the value being typed reach its field and runs the field's exit check.
    void ExecutaOnExit();

    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormActivate(QObject* Sender);
    virtual void FormClose(QObject* Sender, bool& CanClose);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    // Sorts a data grid of detail lines by the clicked column.
    void CliqueTitulo(ui::DBGrid* grid, int column);

    // Entries the read-only switch holds (0 when none), for tests and derived forms.
    int savedObjectsCount() const { return m_savedObjects.count(); }

protected:
    // The control the designer leaves focused; FormCreate takes FirstTabField from it.
    void setDesignedActiveControl(QWidget* control) { m_designedActive = control; }

private:
    void leDireitos();
    void cancelaEdicao();
    void mostraModal();

    morva::framework::ReadOnlySwitch m_savedObjects;
    bool m_saveObjectsNow = false;
    // The display enters a new row (Novo) rather than changing one (Altera).
    bool m_novo = false;
    QWidget* m_designedActive = nullptr;
};
