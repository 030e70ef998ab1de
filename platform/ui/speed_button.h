#pragma once
// A tool-bar button in the suite's style: flat, glyph above the caption, bold navy caption,
// 65 x 26. It never takes the focus, so clicking it leaves the active control where it is (the
// handler decides whether to clear it and so run its exit).
#include "platform/ui/events.h"

#include <QToolButton>

namespace ui {

enum class Glyph;

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);
    // Caption, hint and glyph as the layouts give them.
    void setup(const QString& caption, const QString& hint, Glyph glyph);
    // A small flat button beside an edit box: the glyph alone, sized by its geometry.
    void setupGlyphOnly(const QString& hint, Glyph glyph);

    Notify onClick;
};

} // namespace ui
