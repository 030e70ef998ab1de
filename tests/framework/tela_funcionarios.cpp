/*
 * Builds an employee browse screen and its detail screen on the framework's entry and detail
 * bases. The browse screen sets its query and the insert, modify and delete statements of its
 * update object, puts a grid on its main data source, and sends New, Change and Delete to the
 * detail screen. The detail screen binds its edits and grid to that same data source, so both
 * screens show the browse query's current row. The detail screen is created in FormCreate and
 * freed in FormDestroy, so the button handlers rely on FormCreate having run.
 */
#include "tests/framework/tela_funcionarios.h"

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/speed_button.h"
#include "tests/framework/support_cadastro.h"

TF_FuncionariosDetalhe::TF_FuncionariosDetalhe(QWidget* owner, db::DataSource* dados)
    : TF_DetailGrid5(owner)
{
    setCaption(QStringLiteral("Funcionário"));
    // Each edit gets the given object name, is bound to one column of the browse data source, and
    // is placed at the given top; the tops are 30 pixels apart.
    const auto campo = [&](const char* name, const char* field, int top) {
        auto* e = add<ui::DBEdit>(QLatin1String(name), this);
        e->setDataSource(dados);
        e->setDataField(QLatin1String(field));
        e->setGeometry(10, top, 200, 22);
        return e;
    };
    edtCodigo = campo("edtCodigo", "CODIGO", 50);
    edtNome = campo("edtNome", "NOME", 80);
    edtSituacao = campo("edtSituacao", "SITUACAO", 110);
    grdFuncionarios = add<ui::DBGrid>(QStringLiteral("grdFuncionarios"), this);
    grdFuncionarios->setDataSource(dados);
    grdFuncionarios->setColumns({{QStringLiteral("CODIGO")}, {QStringLiteral("NOME")}});
    grdFuncionarios->setGeometry(10, 140, 400, 150);
    setDesignedActiveControl(edtNome);
}

void TF_FuncionariosDetalhe::Novo()
{
    TF_DetailGrid5::Novo();
    // After the base prepares the new row, SITUACAO is set to A, the same default the test fixture
    // uses when it inserts employees.
    MainTable->fieldByName(QStringLiteral("SITUACAO")).setValue(QStringLiteral("A"));
}

TF_Funcionarios::TF_Funcionarios(QWidget* owner) : TF_EntryGrid5(owner)
{
    setCaption(QStringLiteral("Funcionários"));
    MainTable->setSql(teste::comandoFuncionarios());
    // Parameters are named after the query's column aliases. OLD_CODIGO takes the code as it was
    // read before editing, so a row whose code was changed is still found by the update and the
    // delete.
    UPD_MainTable->insertSQL = {
        QStringLiteral("insert into morva_rh.funcionario (codigo_funcionario, nome, situacao, data_admissao)"),
        QStringLiteral("values (:CODIGO, :NOME, :SITUACAO, :ADMISSAO)")};
    UPD_MainTable->modifySQL = {
        QStringLiteral("update morva_rh.funcionario set codigo_funcionario = :CODIGO, nome = :NOME,"),
        QStringLiteral("       situacao = :SITUACAO, data_admissao = :ADMISSAO"),
        QStringLiteral(" where codigo_funcionario = :OLD_CODIGO")};
    UPD_MainTable->deleteSQL = {
        QStringLiteral("delete from morva_rh.funcionario where codigo_funcionario = :OLD_CODIGO")};

    grdLista = add<ui::DBGrid>(QStringLiteral("grdLista"), this);
    grdLista->setDataSource(DS_MainTable);
    grdLista->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                          {QStringLiteral("NOME"), QStringLiteral("Nome"), 200},
                          {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
                          {QStringLiteral("ADMISSAO"), QStringLiteral("Admissão")}});
    // A click on a column title passes the grid and the column index to the base class's sort
    // handler.
    grdLista->onTitleClick = [this](int coluna) { CliqueTitulo(grdLista, coluna); };
    ui::align(grdLista, ui::Align::Client);
    // Grid tells the base class which grid it works on.
    Grid = grdLista;

    // B_NovoClick is not an override, so it is wired to the button here.
    B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };
}

void TF_Funcionarios::FormCreate(QObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // release() gives up the returned owner. From here the form is reached through Detalhe and
    // freed explicitly in FormDestroy.
    Detalhe = ui::createForm<TF_FuncionariosDetalhe>(this, DS_MainTable).release();
}

void TF_Funcionarios::FormDestroy(QObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    // The detail form is freed after the base teardown, and the pointer is cleared.
    Detalhe->free();
    Detalhe = nullptr;
}

void TF_Funcionarios::B_NovoClick(QObject*)
{
    // The callback starts the new record on the detail screen against the browse query.
    abreDetalheNovo([this] { Detalhe->NovoRegistro(*MainTable); });
}

void TF_Funcionarios::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // After the base handler runs, the detail screen opens on the row keyed by CODIGO to edit it.
    abreDetalheNaChave(QStringLiteral("CODIGO"), [this] { Detalhe->AlteraRegistro(*MainTable); });
}

void TF_Funcionarios::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    // The delete itself is handed to the detail screen's ExcluiRegistro on the browse query.
    Detalhe->ExcluiRegistro(*MainTable, true, 0);
}
