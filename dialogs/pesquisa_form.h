#pragma once
// What TF_PesquisaGlobal5 and TF_PesquisaGlobal2 share: the query on Data_Base wrapped with
// clause markers, the tool bar with OK and Cancel, the search panel (column list, operator list,
// search box, case modes), the read-only grid whose title click sorts ascending, and the two
// popup menus. Each dialog lays out its panel, names its search button and adds its own steps.
#include "platform/db/fwd.h"
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

#include <QVariant>
#include <memory>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace morva::dialogs {

class MenuKeys;
enum class Caixa;

class PesquisaForm : public ui::Form {
    Q_OBJECT
public:
    enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

    ~PesquisaForm() override;

    std::unique_ptr<db::Query> Query;
    db::DataSource* DataSource1;
    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar2;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::Panel* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    ui::DBGrid* DBGrid1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Pesquisar1;
    ui::MenuItem* OK1;
    ui::MenuItem* Cancela1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem* Localizar1;

    QString Predicado(const QString& operador, const QString& valor);

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void DBGrid1TitleClick(int Column);
    void DBGrid1DblClick(QObject* Sender);
    void Pesquisar1Click(QObject* Sender);
    void OK1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void Word_SearchKeyDown(QObject* Sender, int& Key);

protected:
    struct Design {
        QStringList operators;
        QString pesquisarCaption; // Pesquisar1
        QString localizarCaption; // Localizar1
        int panelHeight;
        bool menu2OnPanel;        // PopupMenu2 belongs to the panel, else to the search box
    };
    PesquisaForm(QWidget* owner, const Design& design);

    // The search button's action (B_Localiza or B_Pesquisa), run also while it is disabled.
    virtual void search() = 0;
    // Rebuilds the condition line from the panel and reopens the query; the hourglass shows
    // meanwhile and is put back whatever happens.
    void searchStatement();
    // Opens the statement, fills the column list and selects the defaults; with dropRowId the
    // ROWID entry leaves the list after the selection was made.
    void openLookup(const QStringList& statement, int DefaultField, int DefaultOperator, bool dropRowId);
    // Runs the dialog; the value of column ResultField of the chosen row, or Null.
    QVariant runLookup(int ResultField);

    MenuKeys* m_keys;

private:
    Caixa caixa() const;
};

} // namespace morva::dialogs
