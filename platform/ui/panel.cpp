/*
 * Configures stock frames and labels as the suite's panels, rules and labels through frame and
 * palette properties.
 */
#include "platform/ui/panel.h"

#include "platform/ui/design.h"

namespace ui {

Panel::Panel(QWidget* parent) : QFrame(parent)
{
    setBevel(BevelKind::Raised);
}

void Panel::setColor(const QColor& color)
{
    // Background filling follows validity, so an invalid colour leaves the parent's background
    // showing.
    setAutoFillBackground(color.isValid());
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Panel::setBevel(BevelKind outer, BevelKind inner)
{
    // Only one edge is drawn: the outer kind wins, and inner counts only when outer is None; e.g.
    // None with Lowered gives a sunken panel.
    const BevelKind shown = outer != BevelKind::None ? outer : inner;
    setFrameShape(shown == BevelKind::None ? QFrame::NoFrame : QFrame::Panel);
    setFrameShadow(shown == BevelKind::Lowered ? QFrame::Sunken : QFrame::Raised);
    setLineWidth(1);
}

Bevel::Bevel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

void Label::setFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

} // namespace ui
