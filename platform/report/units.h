#pragma once
// Lengths and fonts of the report layer. Layouts give lengths in millimetres or in report units
// (a screen pixel at 96 dpi, what the designed reports measure in); pages are painted in dots
// of 1/720 inch, so a font's size in points is a whole number of dots.
#include <QFont>
#include <QString>

namespace report {

constexpr double kMmPerUnit = 25.4 / 96.0;
constexpr double kDotsPerInch = 720.0;

// Report units to millimetres and back.
constexpr double units(double u) { return u * kMmPerUnit; }
constexpr double toUnits(double mm) { return mm / kMmPerUnit; }
// Millimetres to dots.
constexpr double dots(double mm) { return mm * kDotsPerInch / 25.4; }

// A font for painting in dots. "Arial" and "MS Sans Serif" are drawn in Liberation Sans, which
// has Arial's metrics, so texts take the widths the layouts were designed for.
QFont reportFont(const QString& family, double points, bool bold = false, bool italic = false);

} // namespace report
