/*
 * Gives the KeyDown handler each key first, under the guard; the line edit handles the key only
 * when keyDown returns true.
 */
#include "platform/ui/edit.h"

#include "platform/ui/guard.h"
#include "platform/ui/key_down.h"

namespace ui {

void Edit::keyPressEvent(QKeyEvent* event)
{
    guard([&] {
        if (keyDown(onKeyDown, this, event))
            QLineEdit::keyPressEvent(event);
    });
}

} // namespace ui
