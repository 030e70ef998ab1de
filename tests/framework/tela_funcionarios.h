#pragma once
// A small browse and detail pair over the employees, made the way a screen of the suite is
// made: the browse screen derives from TF_EntryGrid5, supplies its query (with the clause
// markers), its update statements, a grid and the handlers for New, Change and Delete; the
// detail screen derives from TF_DetailGrid5 and binds its controls to the browse query.
#include "framework/detail_grid5.h"
#include "framework/entry_grid5.h"
#include "platform/db/fwd.h"
#include "platform/ui/fwd.h"

class TF_FuncionariosDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_FuncionariosDetalhe(QWidget* owner, db::DataSource* dados);

    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBEdit* edtSituacao;
    ui::DBGrid* grdFuncionarios; // a plain data grid, switched read-only with the buttons

    // New rows start active.
    void Novo() override;
};

class TF_Funcionarios : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Funcionarios(QWidget* owner = nullptr);

    ui::DBGrid* grdLista;
    TF_FuncionariosDetalhe* Detalhe = nullptr;

    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;
    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
};
