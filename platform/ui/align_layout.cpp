/*
 * Docks widgets against the edges of their parent widget. align() finds the parent's AlignLayout,
 * or creates one when the parent has no layout, and passes the child with its edge and its extent
 * scaled from design pixels. setGeometry cuts each docked item from a shrinking free rectangle in
 * the order the items were added, then gives whatever is left to the client items. Items that Qt
 * adds through addItem become client items with no extent.
 */
#include "platform/ui/align_layout.h"

#include "platform/ui/design.h"

#include <QWidget>

namespace ui {

void align(QWidget* child, Align where, int extent)
{
    QWidget* parent = child->parentWidget();
    Q_ASSERT(parent);
    // Reusing the parent's AlignLayout makes later calls dock inside the room left by earlier
    // ones; a layout is created only when the parent has none.
    auto* layout = qobject_cast<AlignLayout*>(parent->layout());
    if (!layout) {
        Q_ASSERT_X(!parent->layout(), "ui::align", "the parent has another layout");
        layout = new AlignLayout(parent);
    }
    // The extent is scaled here, so the layout stores and uses device pixels.
    layout->add(child, where, scaled(extent));
}

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AlignLayout::~AlignLayout()
{
    // The layout owns the QWidgetItem wrappers it created; deleting a QWidgetItem leaves its
    // widget alone.
    for (const Entry& e : m_items)
        delete e.item;
}

void AlignLayout::add(QWidget* child, Align where, int extent)
{
    // addChildWidget reparents the child to the layout's widget when needed, so it is shown and
    // managed there.
    addChildWidget(child);
    m_items.append({new QWidgetItem(child), where, extent});
    // Invalidating makes Qt lay out again, so the new child gets its geometry on the next
    // activation.
    invalidate();
}

void AlignLayout::addItem(QLayoutItem* item) { m_items.append({item, Align::Client, 0}); }

QLayoutItem* AlignLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].item : nullptr;
}

QLayoutItem* AlignLayout::takeAt(int index)
{
    // The taken item leaves m_items, so the caller owns it and the destructor will not delete it.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index).item : nullptr;
}

QSize AlignLayout::sizeHint() const
{
    // Extents add up per axis and client items add nothing; for example, Top 20, Bottom 30 and
    // Left 100 give a hint of (100, 50).
    int w = 0, h = 0;
    for (const Entry& e : m_items) {
        if (e.where == Align::Top || e.where == Align::Bottom)
            h += e.extent;
        else if (e.where == Align::Left || e.where == Align::Right)
            w += e.extent;
    }
    return {w, h};
}

void AlignLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // QRect right and bottom are inclusive: in a 400x300 rect, Top 20 covers y 0..19 and the free
    // top becomes 20; Bottom 30 then sits at 299-30+1 = 270 and the free bottom becomes 269.
    QRect free = rect;
    for (const Entry& e : m_items) {
        // Hidden items take no room, so the items after them move into the space.
        if (e.item->isEmpty())
            continue;
        switch (e.where) {
        case Align::Top:
            e.item->setGeometry(QRect(free.left(), free.top(), free.width(), e.extent));
            free.setTop(free.top() + e.extent);
            break;
        case Align::Bottom:
            e.item->setGeometry(QRect(free.left(), free.bottom() - e.extent + 1, free.width(), e.extent));
            free.setBottom(free.bottom() - e.extent);
            break;
        case Align::Left:
            e.item->setGeometry(QRect(free.left(), free.top(), e.extent, free.height()));
            free.setLeft(free.left() + e.extent);
            break;
        case Align::Right:
            e.item->setGeometry(QRect(free.right() - e.extent + 1, free.top(), e.extent, free.height()));
            free.setRight(free.right() - e.extent);
            break;
        case Align::Client:
            break;
        }
    }
    // A second pass gives client items whatever remains, wherever they stand in the list; several
    // client items all get the same rectangle.
    for (const Entry& e : m_items)
        if (e.where == Align::Client && !e.item->isEmpty())
            e.item->setGeometry(free);
}

} // namespace ui
