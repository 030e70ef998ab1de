/*
 * Styles a tool button as the suite's tool-bar button and sends its clicks to onClick through the
 * guard; setup and setupGlyphOnly give it its caption, hint and glyph.
 */
#include "platform/ui/speed_button.h"

#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"

namespace ui {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFont(designFont(11, true));
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, colors::navy());
    setPalette(p);
    setFixedSize(scaled(65), scaled(26));
    setIconSize(QSize(scaled(12), scaled(12)));
    connectGuarded(this, &QToolButton::clicked, this, [this] { guard([&] { fire(onClick, this); }); });
}

void SpeedButton::setup(const QString& caption, const QString& hint, Glyph which)
{
    setText(caption);
    setToolTip(hint);
    setIcon(glyph(which));
}

void SpeedButton::setupGlyphOnly(const QString& hint, Glyph which)
{
    setToolTip(hint);
    setIcon(glyph(which));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The fixed size set at construction is lifted, so the icon-only button takes its size from
    // the layout.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setIconSize(QSize(scaled(16), scaled(16)));
}

} // namespace ui
