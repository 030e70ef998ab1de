#include "dialogs/relatorio_inconsistencia.h"

#include "platform/db/dataset.h"
#include "platform/ui/formats.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

namespace morva::dialogs {

namespace {

Impressora& impressora()
{
    static Impressora installed;
    return installed;
}

QString numero(const QVariant& v)
{
    if (v.isNull())
        return {};
    const double d = v.toDouble();
    return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
}

// A4 portrait with the report's margins (top, left and right 6.35 mm, bottom 19.05 mm).
void pageSetup(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(6.35, 6.35, 6.35, 19.05), QPageLayout::Millimeter));
}

} // namespace

RelatorioInconsistencia relatorioInconsistencia(db::DataSet& rows, const QString& empresa,
                                                const QString& periodo, const QDateTime& emissao)
{
    RelatorioInconsistencia r{empresa, periodo, emissao, {}};
    for (rows.first(); !rows.eof(); rows.next()) {
        r.linhas.append({rows.fieldByName("CODIGO_EMPRESA").value(), rows.fieldByName("DATA").asDateTime(),
                         rows.fieldByName("CHAVE").value(), rows.fieldByName("ESPECIE").asString(),
                         rows.fieldByName("DOCUMENTO").asString(),
                         rows.fieldByName("DESCRICAO_ERRO").asString()});
    }
    rows.first();
    return r;
}

QString textoRelatorio(const RelatorioInconsistencia& r)
{
    const ui::Formats& f = ui::formats();
    QString s = kTituloInconsistencia + u'\n';
    s += QStringLiteral("Empresa: ") + r.empresa + u'\n';
    s += QStringLiteral("Período: ") + r.periodo + u'\n';
    s += QStringLiteral("Empresa\tData\tChave\tEspécie\tDocumento\tDescrição\n");
    for (const auto& l : r.linhas) {
        s += numero(l.codigoEmpresa) + u'\t' + (l.data.isValid() ? f.formatDate(l.data.date()) : QString())
           + u'\t' + numero(l.chave) + u'\t' + l.especie + u'\t' + l.documento + u'\t' + l.descricaoErro
           + u'\n';
    }
    s += kRodapeInconsistencia + QStringLiteral("\tEmissão: ")
       + (r.emissao.isValid() ? f.formatDate(r.emissao.date()) : QString()) + QStringLiteral("\tPag.: 1\n");
    return s;
}

void pintaRelatorio(const RelatorioInconsistencia& relatorio, QPagedPaintDevice& device)
{
    pageSetup(device);
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
    doc.setPlainText(textoRelatorio(relatorio));
    doc.print(&device);
}

void relatorioPdf(const RelatorioInconsistencia& relatorio, const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setTitle(kTituloInconsistencia);
    pintaRelatorio(relatorio, pdf);
}

void setImpressora(Impressora nova) { impressora() = std::move(nova); }

void imprimeRelatorioInconsistencia(const RelatorioInconsistencia& relatorio)
{
    if (impressora()) {
        impressora()(relatorio);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    pintaRelatorio(relatorio, printer);
}

} // namespace morva::dialogs
