/*
 * Keeps one replaceable clock in a function-local static, reading it when set and otherwise the
 * system clock.
 */
#include "suite/local_clock.h"

namespace morva::module {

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

} // namespace morva::module
