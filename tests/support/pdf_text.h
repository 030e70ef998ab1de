#pragma once
// Reading a written PDF back with poppler-utils, as a person would look at it.
#include <QString>

namespace teste {

// The text of every page as `pdftotext -layout` lays it out (pages separated by form feeds).
QString pdfText(const QString& pdf);
// How many pictures the PDF holds, as `pdfimages -list` counts them.
int pdfImageCount(const QString& pdf);

} // namespace teste
