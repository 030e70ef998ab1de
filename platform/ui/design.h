#pragma once
// The designed look of the suite's windows on this screen: sizes given in design pixels
// (96 dpi) scaled to the screen, and the fonts and colours the layouts name.
#include <QColor>
#include <QFont>

namespace ui {

// A length in design pixels on this screen.
int scaled(int designPixels);

// The layouts' "MS Sans Serif" at a pixel height (the layouts' negative heights), falling back
// to the system's sans.
QFont designFont(int pixelHeight = 11, bool bold = false);

namespace colors {
inline QColor navy() { return QColor(0, 0, 128); }
inline QColor grey() { return QColor(128, 128, 128); }
} // namespace colors

} // namespace ui
