#pragma once
// The pictures of the tool-bar buttons and of the grids' status columns, from the installed icon
// theme (Breeze, else Adwaita), each with one of Qt's standard icons as the fallback when no
// theme has it.
#include <QIcon>

namespace ui {

enum class Glyph { Exit, New, Change, Delete, Find, Filter, Print, Save, Lookup, First, Prior, Next, Last,
                   StatusRed, StatusAmber, StatusGreen };

QIcon glyph(Glyph which);

} // namespace ui
