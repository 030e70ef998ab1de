#pragma once
// Pop-up menus whose items carry short-cuts that work anywhere in the owner's window, and whose
// items usually perform a click of a twin tool-bar button (so a screen that replaces the
// button's handler changes both).
#include "platform/ui/events.h"

#include <QAction>
#include <QMenu>

class QAbstractButton;

namespace ui {

class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString& caption, const QKeySequence& shortcut, QObject* parent = nullptr);
    // A separator line.
    explicit MenuItem(QObject* parent = nullptr);

    Notify onClick;
    // Runs onClick now, as a click of the item does; exceptions propagate.
    void click();
};

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    // The owner's window answers the items' short-cuts.
    explicit PopupMenu(QWidget* owner);
    MenuItem* addItem(MenuItem* item);
    // The same, placed before another item (at the end when before is null).
    MenuItem* insertItem(QAction* before, MenuItem* item);
    // The widget whose focus (its own or a child's) makes the items' short-cuts work; nullptr
    // for a menu no control shows yet, whose short-cuts then work nowhere. A menu's keys must
    // not outlive its place: a grid's Enter item answering in an edit box eats the Enter
    // that moves to the next field.
    void setShortcutCarrier(QWidget* carrier);

private:
    QWidget* m_carrier;
};

// The handler of a menu item that stands for a button: clicks it.
Notify clicks(QAbstractButton* button);

} // namespace ui
