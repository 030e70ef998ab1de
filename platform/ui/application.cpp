/*
 * Keeps a process-wide pointer to the first Application created, plus a list of guarded pointers
 * to the objects it owns, an exception handler and a caption. Objects join through own() and are
 * deleted in the order they were adopted, by destroyOwned or by the destructor. A Form is ended
 * through free() rather than a plain delete.
 */
#include "platform/ui/application.h"

#include "platform/ui/form.h"

#include <QGuiApplication>

namespace ui {

namespace {
Application* current = nullptr;
}

Application::Application(QObject* parent) : QObject(parent)
{
    // Only the first instance becomes current; later instances do not replace it.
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
    // Entries whose objects were deleted elsewhere are pruned here, so the list does not fill with
    // dead pointers; adopting an object twice is ignored.
    m_owned.removeAll(QPointer<QObject>());
    for (const auto& p : m_owned)
        if (p == object)
            return;
    m_owned.append(object);
}

void Application::destroyOwned()
{
    while (!m_owned.isEmpty()) {
        // The entry is taken off before its object is destroyed, so an object adopted during the
        // destruction is appended and then handled by the same loop. A dead entry gives null, and
        // deleting null does nothing.
        QPointer<QObject> next = m_owned.takeFirst();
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
    for (const auto& p : m_owned)
        if (p)
            result.append(p.data());
    return result;
}

void Application::setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
void Application::clearExceptionHandler() { m_handler = nullptr; }
bool Application::hasExceptionHandler() const { return bool(m_handler); }
ExceptionHandler Application::exceptionHandler() const { return m_handler; }

QString Application::title() const
{
    if (!m_title.isEmpty())
        return m_title;
    return QGuiApplication::applicationDisplayName();
}

void Application::setTitle(const QString& title) { m_title = title; }

} // namespace ui
