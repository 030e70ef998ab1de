#pragma once
// TF_EntryGrid5: the template of every browse screen. It lists MainTable in a grid the derived
// screen supplies, and drives New, Change, Delete, Find, Filter, Print and Exit from its tool
// bar, the pop-up twins and their short-cuts; it reads the user's rights when shown and
// enables the buttons from them and from whether the query holds rows.
#include "platform/db/fwd.h"
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

#include <functional>
#include <memory>

namespace i18n {
class FormTranslator;
}

class TF_FiltroGlobal2;

class TF_EntryGrid5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* owner = nullptr);
    ~TF_EntryGrid5() override;

    ui::PopupMenu* PopupMenu1;
    ui::MenuItem *Novo1, *Altera1, *Exclui1, *N1, *Filtro1, *Imprime1, *N2, *Sair1;
    db::Query* MainTable;
    db::DataSource* DS_MainTable;
    db::UpdateSQL* UPD_MainTable;
    db::Query* Q_Criterio_Filtro2;
    db::UpdateSQL* Upd_Criterio;
    ui::Panel* Template_Panel1;
    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Bevel* Bevel_Panel;
    ui::ToolSeparator* Template_Separator1;
    ui::SpeedButton *B_Novo, *B_Altera, *B_Exclui;
    ui::ToolSeparator* Template_Separator2;
    ui::SpeedButton *B_Localiza, *B_Pesquisa_Principal, *B_Filtro, *B_Print;
    ui::ToolSeparator* Template_Separator3;
    ui::SpeedButton* B_Sair;
    i18n::FormTranslator* siLang_F_EntryGrid5;

    // The grid the default listing prints: the first one set.
    ui::DBGrid* Grid = nullptr;
    ui::BandedGrid* cxGridTV = nullptr;
    ui::BandedGrid* cxGridBandTV = nullptr;

    virtual void B_AlteraClick(QObject* Sender);
    virtual void B_ExcluiClick(QObject* Sender);
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void B_FiltroClick(QObject* Sender);
    virtual void B_PrintClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormClose(QObject* Sender, bool& CanClose);
    virtual void FormDestroy(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);

    void Ativa_Desativa_Botoes();
    // Sorts a data grid's query by the clicked column (bind to the grid's title click).
    void CliqueTitulo(ui::DBGrid* grid, int column);
    // Sorts a grid view's query by its focused column, toggling from the view's indicator.
    void CliqueTituloCxGrid(ui::BandedGrid* view, int column);

    // The filter dialog while it is open.
    QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;

protected:
    // What every browse screen does around its detail screen: abre runs the detail (New), then
    // the list is read again, since the new row may sort anywhere.
    void abreDetalheNovo(const std::function<void()>& abre);
    // The same for Change, and the list goes back to the row of the key it was on (the detail
    // may have changed what sorts or filters it).
    void abreDetalheNaChave(const QString& campoChave, const std::function<void()>& abre);

    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

private:
    std::unique_ptr<db::Query> m_mainTable;
    std::unique_ptr<db::UpdateSQL> m_updMainTable;
    std::unique_ptr<db::Query> m_criterioFiltro2;
    std::unique_ptr<db::UpdateSQL> m_updCriterio;
};
