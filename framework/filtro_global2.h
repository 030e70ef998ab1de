#pragma once
// TF_FiltroGlobal2: the modal dialog behind a browse screen's Filter button. The user builds
// a list of criteria in a control grid over Q_Criterio (an in-memory row set); on OK the list
// becomes the browse query's filter section, checked by a trial run that returns no rows, and
// the browse query is re-opened with it. The statement building lives in criteria_filter.h.
#include "platform/db/fwd.h"
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

#include <memory>

class TF_FiltroGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* owner = nullptr);
    ~TF_FiltroGlobal2() override;

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton *B_OK, *B_Cancela;
    ui::Panel *Panel1, *Panel2;
    ui::Label *Label5, *Label1, *Label2, *Label3;
    ui::DBNavigator* DBNavigator1;
    ui::ControlGrid* DBCtrlGrid1;
    ui::DBComboBox *DBComboBox3, *DBComboBox1, *DBComboBox2;
    ui::DBEdit *DBEdit1, *DBEdit2;
    db::Query* Q_Criterio;
    db::UpdateSQL* Upd_Criterio;
    db::DataSource* DS_Criterio;
    db::Query* QryTeste;

    // True when the last run changed the browse query.
    bool OK = false;

    // Runs the dialog modally and, when the user accepts valid criteria, rewrites and re-opens
    // MTable. An unreadable date ends the run silently after its message.
    void Filtro(db::Query& MTable);

    virtual void B_OK1Click(QObject* Sender);
    virtual void B_Cancela1Click(QObject* Sender);
    virtual void Q_CriterioAfterInsert();
    virtual void DBComboBox2Change(QObject* Sender);
    virtual void DBEdit1Click(QObject* Sender);
    virtual void DBEdit2Click(QObject* Sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString operadorAtual() const;
    void limpaValor(const char* campo);

    QString m_campoDefault;
    std::unique_ptr<db::Query> m_criterio;
    std::unique_ptr<db::UpdateSQL> m_updCriterio;
    std::unique_ptr<db::Query> m_qryTeste;
};
