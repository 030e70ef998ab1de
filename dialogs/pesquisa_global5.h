#pragma once
// C_PesquisaGlobal5: the lookup dialog F_PesquisaGlobal5. Open wraps the caller's statement in
// an inline view with clause markers, lets the user narrow the rows with a typed search on one
// column and re-sort them by a title click, and returns one column of the chosen row (Null when
// the user cancels). One row found by a search is accepted at once.
#include "platform/ui/form.h"

#include <QVariant>
#include <memory>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {
class Bevel;
class DBGrid;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
} // namespace ui

namespace morva::dialogs {
class MenuKeys;
enum class Caixa;
} // namespace morva::dialogs

class TF_PesquisaGlobal5 : public ui::Form {
    Q_OBJECT
public:
    enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal5() override;

    // One lookup; ResultField, DefaultField and DefaultOperator are 1-based.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);
    QString Predicado(const QString& operador, const QString& valor);

    std::unique_ptr<db::Query> Query;
    db::DataSource* DataSource1;
    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar2;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::SpeedButton* B_Localiza;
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
    int Tag = 0;

    void QueryAfterOpen();
    void FormShow(QObject* Sender);
    void Word_SearchChange(QObject* Sender);
    void Word_SearchKeyDown(QObject* Sender, int& Key);
    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void DBGrid1TitleClick(int Column);
    void DBGrid1DblClick(QObject* Sender);
    void Pesquisar1Click(QObject* Sender);
    void OK1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);
    void Localizar1Click(QObject* Sender);

private:
    morva::dialogs::Caixa caixa() const;
    morva::dialogs::MenuKeys* m_keys;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
