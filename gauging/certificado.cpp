#include "gauging/certificado.h"

#include "platform/report/report.h"

namespace morva::gauging {
std::unique_ptr<report::Report> criaCertificado(db::DataSet& dados)
{
    auto r = std::make_unique<report::Report>();
    r->dataSet = &dados;
    r->addBand(report::BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 20);
    return r;
}
void cabecalhoCertificado(report::Band&, const std::function<QImage()>&, const QString&) {}
} // namespace morva::gauging
