/*
 * Holds the process-wide service table, first pointing at function-local Qt implementations.
 */
#include "platform/ui/services.h"

#include "platform/ui/qt_services.h"

namespace ui {

Services& services()
{
    static QtMessages messages;
    static QtScreenCursor cursor;
    static QtClipboard clipboard;
    static Services installed{&messages, &cursor, &clipboard};
    return installed;
}

Answer message(const QString& text, Icon icon, Buttons buttons)
{
    return services().messages->show(text, icon, buttons);
}

CursorGuard::CursorGuard(Cursor cursor)
    : m_target(services().cursor), m_previous(m_target->current())
{
    m_target->set(cursor);
}

// The cursor is restored on the service taken at construction, even if the table was swapped
// since.
CursorGuard::~CursorGuard() { m_target->set(m_previous); }

} // namespace ui
