#pragma once
// Every event handler of the module's windows runs through guard(): nothing may escape into
// Qt's event loop, because that would terminate the host. A SilentAbort is dropped; any other
// exception goes to the application's exception handler, or, with none installed, is shown
// as an error message. A failure of the handler itself is shown too.
//
// Signal handlers:   ui::connectGuarded(button, &QPushButton::clicked, this, [this] { ... });
// Event overrides:   void keyPressEvent(QKeyEvent* e) override { ui::guard([&] { ... }); }
#include "platform/data/guard.h"

namespace ui {

// Call only inside a catch block: reports the exception being handled as described above.
void reportCurrentException() noexcept;

// Runs f; returns false when it ended with an exception (which has been reported).
template <class F>
bool guard(F&& f) noexcept
{
    return data::guard(&reportCurrentException, std::forward<F>(f));
}

// QObject::connect whose slot runs through guard(). The slot is a callable taking a prefix of
// the signal's arguments, or a member function of receiver.
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, Receiver* receiver,
                                       Slot&& slot,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return data::connectGuarded(&reportCurrentException, sender, signal, receiver,
                                std::forward<Slot>(slot), type);
}

} // namespace ui
