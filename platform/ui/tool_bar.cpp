/*
 * Lays out controls in one horizontal row with no margins or spacing. A stretch added at
 * construction stays last, which keeps the controls packed to the left.
 */
#include "platform/ui/tool_bar.h"

#include "platform/ui/design.h"

#include <QHBoxLayout>

namespace ui {

ToolBar::ToolBar(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addStretch();
}

void ToolBar::setColor(const QColor& color)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void ToolBar::addControl(QWidget* control)
{
    control->setParent(this);
    // count() - 1 is the stretch's position, so each control goes just before it, after all
    // earlier controls.
    m_row->insertWidget(m_row->count() - 1, control, 0, Qt::AlignTop);
}

ToolSeparator::ToolSeparator(int width, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(scaled(width));
}

} // namespace ui
