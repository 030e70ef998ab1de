#pragma once
// The user-facing services the module talks to. Each defaults to a Qt implementation; tests
// install scripted ones (scripted_services.h) and put the previous ones back afterwards.
#include "platform/ui/clipboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen_cursor.h"

namespace ui {

struct Services {
    Messages* messages;
    ScreenCursor* cursor;
    Clipboard* clipboard;
};

// Process-wide; every member is always set. Assign a member to replace that service.
Services& services();

} // namespace ui
