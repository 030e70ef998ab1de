#pragma once
// A PDF read back as text, laid out as on the page (pdftotext -layout), pages separated by form
// feeds; empty when pdftotext fails.
#include <QString>

namespace teste {

QString pdfText(const QString& pdf);

} // namespace teste
