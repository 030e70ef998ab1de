#pragma once
// The commands that open the register offscreen run from libmorva_tools.so beside the host,
// loaded only for them (see tools/tool_commands.h).
#include <QStringList>

// Loads the library and runs the command; status 1 with the reason when the library or its
// export is missing.
int runTool(const char* command, const QStringList& args);
