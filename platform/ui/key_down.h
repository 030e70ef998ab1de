#pragma once
// The KeyDown event of a control: the handler sees the key code first and may consume it by
// setting it to 0. Call from a control's keyPressEvent inside the guard.
#include "platform/ui/events.h"

#include <QKeyEvent>

namespace ui {

// True when the key should still reach the control.
inline bool keyDown(const KeyEvent& handler, QObject* sender, QKeyEvent* event)
{
    if (!handler)
        return true;
    int code = event->key();
    handler(sender, code, event->modifiers());
    return code != 0;
}

} // namespace ui
