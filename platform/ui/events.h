#pragma once
// Handlers a screen binds to the events of its components, each taking the component that
// raised the event as sender. Handlers run inside the guard of whatever Qt event started them,
// so an exception (a silent abort, say) stops the whole user action.
#include <QChar>
#include <QtGlobal>
#include <functional>
#include <type_traits>
#include <utility>

class QObject;

namespace ui {

using Notify = std::function<void(QObject* sender)>;
// The typed character by reference: set it to 0 to consume it, or change it.
using KeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
// The key code by reference: set it to 0 to consume the key.
using KeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
// canClose starts true; a handler that clears it keeps the form open.
using CloseEvent = std::function<void(QObject* sender, bool& canClose)>;

// Binds an event to a member function of the screen, as the suite's event properties name a
// method: edtPlaca->onExit = ui::on(this, &TF_Tela::edtPlacaExit). The method takes the event's
// arguments, or none.
template <class Owner, class Method>
auto on(Owner* owner, Method method)
{
    return [owner, method](auto&&... args) {
        if constexpr (std::is_invocable_v<Method, Owner*, decltype(args)...>)
            std::invoke(method, owner, std::forward<decltype(args)>(args)...);
        else
            std::invoke(method, owner);
    };
}

inline void fire(const Notify& handler, QObject* sender)
{
    if (handler)
        handler(sender);
}

} // namespace ui
