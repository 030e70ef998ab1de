#pragma once
// The quiet stop: raising it ends the current user action without any message. The guard that
// runs every event handler drops it before the application's exception handler sees it.
#include <exception>

namespace ui {

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

// Ends the current user action quietly.
[[noreturn]] inline void silentAbort() { throw SilentAbort(); }

} // namespace ui
