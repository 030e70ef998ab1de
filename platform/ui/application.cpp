#include "platform/ui/application.h"

#include "platform/ui/form.h"

#include <QGuiApplication>

namespace ui {

namespace {
Application* current = nullptr;
}

Application::Application(QObject* parent) : QObject(parent)
{
    if (!current)
        current = this;
}

Application::~Application()
{
    destroyOwned();
    if (current == this)
        current = nullptr;
}

Application* Application::instance() { return current; }

void Application::adopt(QObject* object)
{
    if (!object)
        return;
    owned_.removeAll(QPointer<QObject>());
    for (const auto& p : owned_)
        if (p == object)
            return;
    owned_.append(object);
}

void Application::destroyOwned()
{
    while (!owned_.isEmpty()) {
        QPointer<QObject> next = owned_.takeFirst();
        // A form gets its destroy event while it is still whole.
        if (auto* form = qobject_cast<Form*>(next.data()))
            form->free();
        else
            delete next.data();
    }
}

QList<QObject*> Application::owned() const
{
    QList<QObject*> result;
    for (const auto& p : owned_)
        if (p)
            result.append(p.data());
    return result;
}

void Application::setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
void Application::clearExceptionHandler() { handler_ = nullptr; }
bool Application::hasExceptionHandler() const { return bool(handler_); }
ExceptionHandler Application::exceptionHandler() const { return handler_; }

QString Application::title() const
{
    if (!title_.isEmpty())
        return title_;
    return QGuiApplication::applicationDisplayName();
}

void Application::setTitle(const QString& title) { title_ = title; }

} // namespace ui
