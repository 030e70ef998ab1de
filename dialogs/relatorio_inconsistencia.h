#pragma once
// The data of the accounting-inconsistency report ("Relação Inconsistências Contabilização"),
// its plain-text copy, and the one seam through which it is printed. The banded layout belongs
// to the report layer; until that is wired in, imprimeRelatorioInconsistencia lays the plain
// text out on the page.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QPagedPaintDevice;

namespace db {
class DataSet;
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
};

inline const QString kTituloInconsistencia = QStringLiteral("Relação Inconsistências Contabilização");
inline const QString kRodapeInconsistencia = QStringLiteral("Morva - Sistemas Corporativos - RB");

// Every row of the data set from the first, in its order; the data set is left on its first row.
RelatorioInconsistencia relatorioInconsistencia(db::DataSet& rows, const QString& empresa,
                                                const QString& periodo, const QDateTime& emissao);

// The report as plain text: title, company, period, headings, one block per row, the footer.
QString textoRelatorio(const RelatorioInconsistencia& relatorio);

// Lays the report out on a page device (a printer or a PDF writer).
void pintaRelatorio(const RelatorioInconsistencia& relatorio, QPagedPaintDevice& device);
void relatorioPdf(const RelatorioInconsistencia& relatorio, const QString& arquivo);

// The seam of "&Imprime": sends the report straight to the printer. Tests (and, later, the
// report layer) replace the printer with setImpressora; an empty function restores it.
using Impressora = std::function<void(const RelatorioInconsistencia&)>;
void setImpressora(Impressora impressora);
void imprimeRelatorioInconsistencia(const RelatorioInconsistencia& relatorio);

} // namespace morva::dialogs
