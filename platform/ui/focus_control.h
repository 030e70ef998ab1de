#pragma once
// A control that takes part in the form's focus protocol (form.h): its exit runs before the
// focus leaves it, synchronously, and may keep the focus by throwing.
#include "platform/ui/events.h"

#include <QWidget>

namespace ui {

class FocusControl {
public:
    virtual ~FocusControl() = default;

    Notify onEnter;
    Notify onExit;

    // Focus arrived.
    virtual void doEnter(QWidget* self) { fire(onEnter, self); }
    // Focus is about to leave: finish the edit, then the exit handler. Throws to keep the focus.
    virtual void doExit(QWidget* self)
    {
        commit();
        fire(onExit, self);
    }
    // Data-aware controls write what was typed into their field here; throws when the field
    // refuses the text.
    virtual void commit() {}
};

} // namespace ui
