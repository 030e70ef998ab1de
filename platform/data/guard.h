#pragma once
// Nothing may escape into Qt's event loop from a model's or a handler's code: that would end
// the host. guard() runs a function and hands any exception to a reporter. This layer has no
// window to show it in: its reportCurrentException() passes the exception to the reporter
// installed for the process (the widget kit installs its error message), or logs it.
#include <QObject>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace data {

// Called inside a catch block, with the exception being handled.
using Reporter = void (*)() noexcept;

void setReporter(Reporter reporter);
// Call only inside a catch block.
void reportCurrentException() noexcept;

// Runs f; returns false when it ended with an exception (which report has reported).
template <class F>
bool guard(Reporter report, F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        report();
        return false;
    }
}

// QObject::connect whose slot runs through guard(report, ...). The slot is a callable taking a
// prefix of the signal's arguments, or a member function of receiver.
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connectGuarded(Reporter report, const Sender* sender, Signal signal,
                                       Receiver* receiver, Slot&& slot,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    using Fn = std::decay_t<Slot>;
    if constexpr (std::is_member_function_pointer_v<Fn>) {
        return QObject::connect(
            sender, signal, receiver,
            [receiver, report, fn = Fn(std::forward<Slot>(slot))](auto&&... args)
                requires std::invocable<Fn, Receiver*, decltype(args)...>
            { guard(report, [&] { std::invoke(fn, receiver, std::forward<decltype(args)>(args)...); }); },
            type);
    } else {
        return QObject::connect(
            sender, signal, receiver,
            [report, fn = Fn(std::forward<Slot>(slot))](auto&&... args) mutable
                requires std::invocable<Fn&, decltype(args)...>
            { guard(report, [&] { std::invoke(fn, std::forward<decltype(args)>(args)...); }); },
            type);
    }
}

} // namespace data
