/*
 * Returns the current local time from a replaceable process-wide clock, falling back to the system
 * clock while the stored clock is empty.
 */
#include "module/shared/local_clock.h"

namespace module {

namespace {
Clock& clock()
{
    static Clock c;
    return c;
}
} // namespace

QDateTime localNow()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void setLocalClock(Clock c)
{
    clock() = std::move(c);
}

} // namespace module
