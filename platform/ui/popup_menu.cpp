/*
 * Items are actions whose short-cuts belong to a carrier widget: each non-separator item a
 * PopupMenu adds also joins the carrier's actions, and setShortcutCarrier moves them all to a new
 * carrier.
 */
#include "platform/ui/popup_menu.h"

#include "platform/ui/guard.h"

#include <QAbstractButton>
#include <QPointer>

namespace ui {

MenuItem::MenuItem(const QString& caption, const QKeySequence& shortcut, QObject* parent)
    : QAction(caption, parent)
{
    setShortcut(shortcut);
    setShortcutContext(Qt::WindowShortcut);
    connectGuarded(this, &QAction::triggered, this, [this] { guard([&] { click(); }); });
}

MenuItem::MenuItem(QObject* parent) : QAction(parent) { setSeparator(true); }

void MenuItem::click() { fire(onClick, this); }

PopupMenu::PopupMenu(QWidget* owner) : QMenu(owner), m_carrier(owner) {}

MenuItem* PopupMenu::addItem(MenuItem* item)
{
    return insertItem(nullptr, item);
}

MenuItem* PopupMenu::insertItem(QAction* before, MenuItem* item)
{
    // The menu takes ownership, so the item is deleted with it.
    item->setParent(this);
    insertAction(before, item);
    if (!item->isSeparator() && m_carrier)
        m_carrier->addAction(item);
    return item;
}

void PopupMenu::setShortcutCarrier(QWidget* carrier)
{
    for (QAction* a : actions()) {
        if (a->isSeparator())
            continue;
        if (m_carrier)
            m_carrier->removeAction(a);
        if (carrier) {
            // A window carrier answers the short-cut anywhere in that window; a child widget
            // answers only while it or a descendant has the focus.
            a->setShortcutContext(carrier->isWindow() ? Qt::WindowShortcut
                                                      : Qt::WidgetWithChildrenShortcut);
            carrier->addAction(a);
        }
    }
    m_carrier = carrier;
}

Notify clicks(QAbstractButton* button)
{
    // The button is held weakly, so the item does nothing once the button has been destroyed.
    return [b = QPointer<QAbstractButton>(button)](QObject*) {
        if (b)
            b->click();
    };
}

} // namespace ui
