/*
 * Holds the state of the store-call fault hook. failNthCall() resets the count and the fired flag
 * and raises the atomic flag that the inline storeCall() tests. While that flag is up,
 * onStoreCall() counts each call and throws ORA-03113 when the count reaches the target.
 */
#include "platform/db/fault_injection.h"

#include "platform/db/types.h"

namespace db::faults {

namespace detail {
std::atomic<bool> g_active{false};
} // namespace detail

namespace {
int g_failAt = 0;
int g_calls = 0;
bool g_fired = false;
} // namespace

void failNthCall(int n)
{
    g_failAt = n;
    g_calls = 0;
    g_fired = false;
    detail::g_active = true;
}

void countCalls() { failNthCall(0); }

void disarm()
{
    // g_calls and g_fired are left as they were, so calls() and fired() still report the last run
    // after disarming.
    detail::g_active = false;
    g_failAt = 0;
}

int calls() { return g_calls; }

bool fired() { return g_fired; }

void detail::onStoreCall(const char* what)
{
    ++g_calls;
    if (g_failAt == 0 || g_calls != g_failAt)
        return;
    g_fired = true;
    throw Error(3113, QStringLiteral("end-of-file on communication channel (injected at %1 call %2)")
                          .arg(QLatin1String(what))
                          .arg(g_calls));
}

} // namespace db::faults
