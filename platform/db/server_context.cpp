/*
 * Returns the pinned clock if one is set, or else the current local time cut to whole seconds.
 */
#include "platform/db/server_context.h"

namespace db {

QDateTime ServerContext::now() const
{
    if (pinnedClock)
        return *pinnedClock;
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

} // namespace db
