// Placeholder until the command lands.
#include "host/commands.h"

#include <cstdio>

int cmdSql(const QStringList&)
{
    std::fprintf(stderr, "morva-host: this command is not available yet\n");
    return 2;
}
