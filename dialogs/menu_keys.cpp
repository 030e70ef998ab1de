/*
 * Answers popup-menu short-cut keys for one window through an application-wide event filter that
 * is installed on construction and removed on destruction. carry registers a menu under the
 * control it belongs to. eventFilter turns each key event inside the visible window into a key
 * code. claim then walks from the focused control up to the window, looking for the first enabled
 * item with that key.
 */
#include "dialogs/menu_keys.h"

#include "platform/ui/guard.h"
#include "platform/ui/popup_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace morva::dialogs {

MenuKeys::MenuKeys(QWidget* window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

MenuKeys::~MenuKeys()
{
    // Removal is skipped when no application object exists any more.
    if (qApp)
        qApp->removeEventFilter(this);
}

void MenuKeys::carry(QWidget* carrier, QMenu* menu)
{
    m_menus.append({carrier, menu});
    // Qt's map must not see them window-wide; this filter answers them.
    for (QAction* action : menu->actions())
        action->setShortcutContext(Qt::WidgetShortcut);
}

QAction* MenuKeys::claim(int keyCombination) const
{
    const QKeySequence key(keyCombination);
    // When the focus is outside this window, or nothing has focus, the walk starts at the window
    // itself.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != m_window)
        focus = m_window;
    // The walk climbs the parent chain and stops after the window itself. At each control, its
    // menus are searched in carry order. Example: Return with focus in a search box whose panel
    // carries a menu with a Return item resolves there, ahead of a Return item on a menu carried
    // by the window.
    for (QWidget* w = focus; w; w = w == m_window ? nullptr : w->parentWidget()) {
        for (const auto& [carrier, menu] : m_menus) {
            if (carrier != w || !menu)
                continue;
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isEnabled() && action->shortcut() == key)
                    return action;
        }
    }
    return nullptr;
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != m_window || !m_window->isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter counts as Return and the keypad flag is dropped, so keypad Enter matches an
    // item keyed Qt::Key_Return.
    int code = key->key() == Qt::Key_Enter ? int(Qt::Key_Return) : key->key();
    code |= int(key->modifiers() & ~Qt::KeypadModifier);
    QAction* action = claim(code);
    if (!action)
        return false;
    // Accepting ShortcutOverride keeps Qt from treating the key as a short-cut, so the key then
    // arrives as a KeyPress that this filter handles.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        // A key travels up the parents of the focused widget; act once.
        QWidget* focused = QApplication::focusWidget();
        if (w != (focused ? focused : m_window))
            return true;
        if (auto* item = qobject_cast<ui::MenuItem*>(action))
            ui::guard([&] { item->click(); });
        else
            action->trigger();
    }
    return true;
}

} // namespace morva::dialogs
