/*
 * Lists the rows of morva_fis.inconsistencia_contabilizacao in a banded grid and prints them as a
 * report. The constructor sets the query text, the data source and the grid columns. FormCreate
 * computes the company name and a period from the server date and then opens the query. The print
 * button turns the open query's rows and those two strings into a RelatorioInconsistencia and
 * hands it to imprimeRelatorioInconsistencia.
 */
#include "dialogs/processar_contabilizacao_inconsistencia.h"

#include "dialogs/relatorio_inconsistencia.h"
#include "suite/db_helpers.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/banded_grid.h"
#include "platform/data/formats.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"
#include "suite/sql_vocabulary.h"

QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : TF_Single_Form5(owner), Q_Inconsistencia(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setCaption(QStringLiteral("Inconsistências Contábeis"));
    setBorder(ui::BorderStyle::Sizeable, true, true);
    setClientSize(885, 560);

    Q_Inconsistencia->setDatabaseName(morva::sql::kDataBase);
    // Rows come by date then especie; descricao holds the first 250 characters for the grid, while
    // the report reads DESCRICAO_ERRO in full.
    Q_Inconsistencia->setSql({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                              "  from morva_fis.inconsistencia_contabilizacao i", "order by i.data,",
                              "         i.especie", " "});
    DS_Inconsistencia = add<db::DataSource>(QStringLiteral("DS_Inconsistencia"), this);
    DS_Inconsistencia->setDataSet(Q_Inconsistencia.get());

    ToolBar1->addControl(new ui::ToolSeparator(8));
    B_Imprime = add<ui::SpeedButton>(QStringLiteral("B_Imprime"));
    B_Imprime->setup(QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"), ui::Glyph::Print);
    ToolBar1->addControl(B_Imprime);

    cxGrid1 = add<ui::BandedGrid>(QStringLiteral("cxGrid1"), this);
    ui::align(cxGrid1, ui::Align::Client);
    cxGrid1->setColumns({{"Empresa", "CODIGO_EMPRESA", 76, 0},
                         {"Data", "DATA", 74, 0},
                         {"Chave", "CHAVE", 69, 0},
                         {"Espécie", "ESPECIE", 126, 0},
                         {"Documento", "DOCUMENTO", 146, 0},
                         {"Descrição", "DESCRICAO", 394, 0}});
    // Column 1 is Data, shown as a date.
    cxGrid1->column(1).asDate = true;
    cxGrid1->setDataSource(DS_Inconsistencia);

    B_Imprime->onClick = ui::on(this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Detached here so the data source keeps no pointer to the query once the unique_ptr member
    // destroys it.
    DS_Inconsistencia->setDataSet(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // Both ends of the period are the same server date in the short date format, written as that
    // date, " a ", and that date again.
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    sPeriodoContabil = data::formats().formatDate(DataServidor().date()) + QStringLiteral(" a ")
                       + data::formats().formatDate(DataServidor().date());
    // Opened after the base FormCreate and the two strings; Relatorio reads its rows from this
    // open query.
    Q_Inconsistencia->open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) { TF_Single_Form5::FormShow(Sender); }

morva::dialogs::RelatorioInconsistencia TF_ProcessarContabilizacaoInconsistencia::Relatorio()
{
    // The server date at the moment of printing becomes the date of issue.
    return morva::dialogs::relatorioInconsistencia(*Q_Inconsistencia, sEmpresaContabil, sPeriodoContabil,
                                                   DataServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*)
{
    morva::dialogs::imprimeRelatorioInconsistencia(Relatorio());
}
