#pragma once
// C_PesquisaGlobal: the lookup dialog F_PesquisaGlobal. The caller puts its own statement into
// Query (with a parameter :WordSearch when the search panel is wanted) and sets ResultField and
// WordSearch; the search fills that parameter, a title click toggles the order of the clicked
// column (OrdenaPorColuna), and GetResults gives every column of the accepted row.
#include "platform/db/fwd.h"
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

#include <QPointer>
#include <QVariant>
#include <QVector>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace morva::dialogs {
class MenuKeys;
}

class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal() override;

    int ResultField = 1;
    bool WordSearch = false;

    // One lookup on the statement the caller put into Query.
    QVariant Open();
    // Column index (1-based) of the last accepted row; Null outside 1 to its column count.
    QVariant GetResults(int index) const;

    std::unique_ptr<db::Query> Query;
    db::DataSource* DataSource1;
    ui::Panel* Panel_ToolBar;
    ui::ToolBar* ToolBar2;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::Panel* Panel1;
    QLabel* Label1;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    QLineEdit* Word_Search;
    ui::SpeedButton* B_Pesquisa;
    ui::DBGrid* DBGrid1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Pesquisar1;
    ui::MenuItem* OK1;
    ui::MenuItem* Cancela1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem* Pesquisar2;

    void FormShow(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void DBGrid1TitleClick(int Column);

private:
    QVector<QVariant> Results;
    morva::dialogs::MenuKeys* m_keys;
};

// The title click of TF_PesquisaGlobal: re-sorts the grid's query by the clicked column,
// ascending then descending, keeping its WHERE part and its parameters. A statement that fails
// shows "Erro no filtro!" and the previous one is reopened.
void OrdenaPorColuna(ui::DBGrid*& Grid, int Column);

extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
