#pragma once
// The data of the accounting-inconsistency report ("Relação Inconsistências Contabilização"),
// its plain-text copy, its banded layout on the report layer, and the one seam through which
// it is printed.
#include "platform/db/fwd.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace report {
class Report;
}

namespace morva::dialogs {

struct RelatorioInconsistencia {
    struct Linha {
        QVariant codigoEmpresa;
        QDateTime data;
        QVariant chave;
        QString especie;
        QString documento;
        QString descricaoErro; // in full: the detail's memo stretches
    };
    QString empresa; // pplbEmpresa
    QString periodo; // pplbPeriodo
    QDateTime emissao;
    QList<Linha> linhas;
    // The rows the banded report reads (not owned); the report has no rows when null.
    db::DataSet* dados = nullptr;
};

inline const QString kTituloInconsistencia = QStringLiteral("Relação Inconsistências Contabilização");
inline const QString kRodapeInconsistencia = QStringLiteral("Morva - Sistemas Corporativos - RB");

// Every row of the data set from the first, in its order; the data set is left on its first row
// and is what the banded report reads.
RelatorioInconsistencia relatorioInconsistencia(db::DataSet& rows, const QString& empresa,
                                                const QString& periodo, const QDateTime& emissao);

// The report as plain text: title, company, period, headings, one block per row, the footer.
QString textoRelatorio(const RelatorioInconsistencia& relatorio);

// The banded report over relatorio.dados: A4 portrait, header, one detail per row with the
// description in full, footer with the date of issue and the page number.
std::unique_ptr<report::Report> relatorioBandas(const RelatorioInconsistencia& relatorio);
// The same report written to a PDF file; throws std::runtime_error when it cannot be written.
void relatorioPdf(const RelatorioInconsistencia& relatorio, const QString& arquivo);

// The seam of "&Imprime": sends the report straight to the printer, with no dialog. Tests
// replace the printer with setImpressora; an empty function restores it.
using Impressora = std::function<void(const RelatorioInconsistencia&)>;
void setImpressora(Impressora impressora);
void imprimeRelatorioInconsistencia(const RelatorioInconsistencia& relatorio);

} // namespace morva::dialogs
