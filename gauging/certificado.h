#pragma once
// STUB until the certificate lands.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class DataSet;
}
namespace report {
class Band;
class Report;
} // namespace report

namespace morva::gauging {
std::unique_ptr<report::Report> criaCertificado(db::DataSet& dados);
void cabecalhoCertificado(report::Band& header, const std::function<QImage()>& logotipo,
                          const QString& usuario);
} // namespace morva::gauging
