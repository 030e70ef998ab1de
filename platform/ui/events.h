#pragma once
// Handlers a screen binds to the events of its components, each taking the component that
// raised the event as sender. Handlers run inside the guard of whatever Qt event started them,
// so an exception (a silent abort, say) stops the whole user action.
#include <QChar>
#include <QtGlobal>
#include <functional>

class QObject;

namespace ui {

using Notify = std::function<void(QObject* sender)>;
// The typed character by reference: set it to 0 to consume it, or change it.
using KeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
// The key code by reference: set it to 0 to consume the key.
using KeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
// canClose starts true; a handler that clears it keeps the form open.
using CloseEvent = std::function<void(QObject* sender, bool& canClose)>;

inline void fire(const Notify& handler, QObject* sender)
{
    if (handler)
        handler(sender);
}

} // namespace ui
