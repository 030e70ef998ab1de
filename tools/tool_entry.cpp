/*
 * Routes the exported entry point to the certificate, listing or chart command by exact name and
 * returns that command's exit status.
 */
#include "tools/tool_commands.h"

#include <cstdio>
#include <cstring>

extern "C" int MorvaTool(const char* command, const QStringList& args)
{
    if (!std::strcmp(command, "certificate"))
        return cmdCertificate(args);
    if (!std::strcmp(command, "listing"))
        return cmdListing(args);
    if (!std::strcmp(command, "chart"))
        return cmdChart(args);
    // strcmp matches whole names only, so any other spelling lands here and returns status 2.
    std::fprintf(stderr, "morva-host: the screens library has no command '%s'\n", command);
    return 2;
}
