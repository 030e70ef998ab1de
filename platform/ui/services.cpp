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
    : target_(services().cursor), previous_(target_->current())
{
    target_->set(cursor);
}

CursorGuard::~CursorGuard() { target_->set(previous_); }

} // namespace ui
