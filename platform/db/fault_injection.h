#pragma once
// A test hook: fails the Nth call the engine makes to its store (prepare, step, the apply of
// an update statement, commit) with a lost-connection error. Off by default; while off, each
// call site costs one test of a flag.
//
//     db::faults::failNthCall(3);   // the third store call from now throws
//     ... run the action ...
//     bool hit = db::faults::fired();
//     db::faults::disarm();
#include <atomic>

namespace db::faults {

// Arms the hook: counting starts at 0 and the nth call (1-based) throws db::Error ORA-03113.
// n = 0 only counts the calls (countCalls), so a test can see how many an action makes.
void failNthCall(int n);
void countCalls();
void disarm();
// Store calls seen since the hook was armed, and whether the fault was raised.
int calls();
bool fired();

namespace detail {
extern std::atomic<bool> g_active;
void onStoreCall(const char* what);
} // namespace detail

// Placed where the engine calls its store; what names the call in the injected error.
inline void storeCall(const char* what)
{
    if (detail::g_active.load(std::memory_order_relaxed)) [[unlikely]]
        detail::onStoreCall(what);
}

} // namespace db::faults
