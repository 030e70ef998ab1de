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

private:
    QWidget* m_owner;
};

// The handler of a menu item that stands for a button: clicks it.
Notify clicks(QAbstractButton* button);

} // namespace ui
