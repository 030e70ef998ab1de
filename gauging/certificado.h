#pragma once
// The gauging certificate ("Aferição Temperatura Veicular", ppRelatorio of the register): one
// gauging on an A4 page, laid out on the report layer over the register's query narrowed to
// that gauging (preparaAfericao).
#include "platform/db/fwd.h"
#include "platform/report/report.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace morva::gauging {

inline const QString kTituloCertificado = QStringLiteral("Aferição Temperatura Veicular");

// ppRelatorio: the certificate over dados (the register's query narrowed to one gauging). Its
// header band is "ppHeaderBand1" and holds the picture "ppLogoEmpresa" (tag 0 until a logo was
// loaded); the label "pplblNomeUsuario" is the user's name in the footer band "ppFooterBand1".
// The header's beforePrint is left for the caller, which calls cabecalhoCertificado from it.
std::unique_ptr<report::Report> criaCertificado(db::DataSet& dados);

// What the header does each time it prints: when ppLogoEmpresa is visible and its tag is 0, sets
// the tag to 1 and loads logotipo() into it (any exception ignored: the area stays empty);
// then writes usuario into pplblNomeUsuario. The header prints before the footer of its page,
// so the footer shows the name on every page.
void cabecalhoCertificado(report::Band& header, const std::function<QImage()>& logotipo,
                          const QString& usuario);

} // namespace morva::gauging
