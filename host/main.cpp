// morva-host: the host application stand-in and the command-line tools around the register.
#include "host/commands.h"

#include "database/routines/server.h"
#include "platform/db/local_time.h"

#include <cstdio>
#include <cstring>

namespace {
struct Command {
    const char* name;
    int (*run)(const QStringList&);
    const char* usage;
};

const Command kCommands[] = {
    {"init-demo", cmdInitDemo, "init-demo --database FILE [--gaugings N] [--seed S] [--reference-date YYYY-MM-DD] [--force]"},
    {"sql", cmdSql, "sql --database FILE [--user NAME] [--now \"YYYY-MM-DD HH:MM:SS\"] [--param NAME=VALUE ...] STATEMENT..."},
    {"run", cmdRun, "run [--database FILE] [--user NAME] [--company N] [--language 1|2|3] [--non-modal]"},
    {"registry", cmdRegistry, "registry [--unit NAME] [--kind interfaces|operations|parameters|classes|types|items|boleto] [--json]"},
    {"list", cmdList, "list --database FILE --company N [--latest | --all] [--plate TEXT] [--now \"YYYY-MM-DD HH:MM:SS\"] [--user NAME]"},
};

int usage(FILE* out)
{
    std::fprintf(out, "usage: morva-host COMMAND [OPTIONS]\n");
    for (const Command& c : kCommands)
        std::fprintf(out, "  morva-host %s\n", c.usage);
    return out == stderr ? 2 : 0;
}
} // namespace

int main(int argc, char** argv)
{
    db::cacheLocalTimeZone();
    morva::server::registerWithEngine();
    if (argc < 2)
        return usage(stderr);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))
        return usage(stdout);
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    for (const Command& c : kCommands)
        if (!std::strcmp(argv[1], c.name))
            return c.run(args);
    std::fprintf(stderr, "morva-host: unknown command '%s'\n", argv[1]);
    return usage(stderr);
}
