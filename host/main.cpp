// morva-host: the host application stand-in and the command-line tools around the register.
// Exit status: 0 success, 1 failure, 2 a wrong command line.
#include "host/commands.h"
#include "host/tools_library.h"
#include "host/version.h"

#include "database/routines/server.h"
#include "platform/db/local_time.h"

#include <cstdio>
#include <cstring>

namespace {
// One row of the dispatch table. run receives only the arguments after the command name and
// returns the process exit status, and usage is printed after "morva-host " both in the general
// listing and above the help text. The tool rows fill run with lambdas that capture nothing, which
// is what lets them convert to this plain function pointer.
struct Command {
    const char* name;
    int (*run)(const QStringList&);
    const char* usage; // after "morva-host "
    const char* help;  // what it does, option by option
};

// The dispatch table. usage lists the commands in this order, and main runs the first entry whose
// name equals the command exactly. The certificate, listing and chart rows hand their arguments to
// runTool, so libmorva_tools.so is loaded only when one of them is invoked; the other rows call
// functions linked into the host. Each help text ends with its own newline, since commandHelp adds
// none after it.
const Command kCommands[] = {
    {"run", cmdRun, "run [--database FILE] [--user NAME] [--company N] [--language 1|2|3] [--non-modal]",
     "Opens the register as the suite's host does: its own connection, the hand-off rows, the module.\n"
     "  --database FILE   the database (default: the demo database in the user's data folder,\n"
     "                    created on first use)\n"
     "  --user NAME       the user (default: the configured user name)\n"
     "  --company N       the company the session starts in (default 1)\n"
     "  --language 1|2|3  Portuguese, Spanish or English (default 1)\n"
     "  --non-modal       open the register as a non-modal window\n"},
    {"init-demo", cmdInitDemo, "init-demo --database FILE [--gaugings N] [--seed S] [--reference-date YYYY-MM-DD] [--force]",
     "Writes a deterministic demo database. The file appears only when complete.\n"
     "  --database FILE   the file to write\n"
     "  --gaugings N      gaugings to write, 0 to 10000000 (default 2000; at least the 31\n"
     "                    handcrafted ones are always written)\n"
     "  --seed S          seed of the generated history, 0 to 4294967295 (default 1)\n"
     "  --reference-date  the day the gauging dates are relative to (default 2024-06-14)\n"
     "  --force           replace an existing file, unless a program has it open\n"},
    {"sql", cmdSql, "sql --database FILE [--user NAME] [--now \"YYYY-MM-DD HH:MM:SS\"] [--param NAME=VALUE ...] STATEMENT...",
     "Runs Oracle statements through the engine on one connection, each committing on its own;\n"
     "prints CSV for a query and \"N rows\" for any other statement.\n"
     "  --database FILE   the database\n"
     "  --user NAME       the user (default: the configured user name)\n"
     "  --now DATETIME    pins SYSDATE\n"
     "  --param NAME=VALUE  binds :NAME to the text VALUE (may repeat)\n"},
    {"list", cmdList, "list --database FILE --company N [--latest | --all] [--plate TEXT] [--xlsx FILE] [--now \"YYYY-MM-DD HH:MM:SS\"] [--user NAME]",
     "Prints a company's gauging register as CSV, as the browse screen lists it.\n"
     "  --database FILE   the database\n"
     "  --company N       the company\n"
     "  --latest          the latest gauging of each vehicle (the default)\n"
     "  --all             every gauging\n"
     "  --plate TEXT      only the vehicle with that plate\n"
     "  --xlsx FILE       writes the screen's columns to an XLSX spreadsheet instead\n"
     "  --now DATETIME    pins SYSDATE\n"
     "  --user NAME       the user (default: the configured user name)\n"},
    {"due", cmdDue, "due --database FILE --company N [--within DAYS] [--csv | --json] [--now \"YYYY-MM-DD HH:MM:SS\"] [--user NAME]",
     "Lists a company's vehicles whose next gauging is overdue or falls due soon, each with its\n"
     "latest gauging, by the urgency the register's \"Próxima Ação\" column shows: overdue is red,\n"
     "due soon is amber. Exit status 3 when a vehicle is overdue, 0 when none is.\n"
     "  --database FILE   the database\n"
     "  --company N       the company\n"
     "  --within DAYS     due soon means a due day at most DAYS days ahead instead of amber\n"
     "  --csv, --json     the rows as CSV (the query's columns) or as JSON\n"
     "  --now DATETIME    pins SYSDATE\n"
     "  --user NAME       the user (default: the configured user name)\n"},
    {"certificate", [](const QStringList& args) { return runTool("certificate", args); }, "certificate --database FILE --company N --id KEY --pdf FILE [--user NAME]",
     "Writes one gauging's certificate (\"Aferição Temperatura Veicular\") to a PDF file, read through\n"
     "the register's query and laid out as the register prints it.\n"
     "  --database FILE   the database\n"
     "  --company N       the company of the gauging\n"
     "  --id KEY          the gauging's key (ID_EQUIPAMENTO_CTL_TEMPERATURA)\n"
     "  --pdf FILE        the PDF file to write\n"
     "  --user NAME       the user, printed in the footer (default: the configured user name)\n"},
    {"listing", [](const QStringList& args) { return runTool("listing", args); },
     "listing --database FILE --company N [--latest | --all] [--plate TEXT] --pdf FILE [--now \"YYYY-MM-DD HH:MM:SS\"] [--user NAME]",
     "Writes the register's default listing to PDF: the register is opened offscreen on the\n"
     "company, its filters are set and Locate runs, and the browse screen's Print builds the\n"
     "listing of its grid, which goes to the file instead of the viewer.\n"
     "  --database FILE   the database\n"
     "  --company N       the company\n"
     "  --latest          the latest gauging of each vehicle (the default)\n"
     "  --all             every gauging\n"
     "  --plate TEXT      only the vehicle with that plate, checked as the screen checks it\n"
     "  --pdf FILE        the PDF file to write\n"
     "  --now DATETIME    pins SYSDATE\n"
     "  --user NAME       the user (default: the configured user name)\n"},
    {"chart", [](const QStringList& args) { return runTool("chart", args); },
     "chart --database FILE --company N --plate TEXT [--from YYYY-MM-DD] [--to YYYY-MM-DD] (--png FILE | --pdf FILE) [--now \"YYYY-MM-DD HH:MM:SS\"] [--user NAME]",
     "Draws a vehicle's temperature chart, as the register's chart window (Ctrl+G) draws it: the\n"
     "vehicle and thermometer temperatures of its gaugings, the deviation on an axis of its own,\n"
     "the company's three bands, each point green when approved and red when not.\n"
     "  --database FILE   the database\n"
     "  --company N       the company whose gaugings and bands are drawn\n"
     "  --plate TEXT      the vehicle's plate, as stored\n"
     "  --from DATE       the first day (default: twelve months before the last day)\n"
     "  --to DATE         the last day (default: the server's day)\n"
     "  --png FILE        a PNG picture of 1200 x 700 pixels\n"
     "  --pdf FILE        a PDF of one A4 landscape page\n"
     "  --now DATETIME    pins SYSDATE\n"
     "  --user NAME       the user (default: the configured user name)\n"},
    {"check", cmdCheck, "check --database FILE",
     "Checks a database file's integrity and foreign keys and prints what it found; exits 1 when\n"
     "it found anything.\n"
     "  --database FILE   the database (opened read-only)\n"},
    {"audit", cmdAudit, "audit --database FILE (--verify | --id KEY [--fold] [--csv | --json]) [--user NAME]",
     "The gaugings' history, which the database writes at every insert, update and delete.\n"
     "  --database FILE   the database\n"
     "  --verify          checks every entry's hash and its link to the one before; exits 1 at\n"
     "                    the first entry that does not fit, 0 when all hold\n"
     "  --id KEY          one gauging's entries, oldest first: time, user, operation, program,\n"
     "                    and each field it changed (before -> after)\n"
     "  --fold            one line for each opening of the detail screen (its first before,\n"
     "                    its last after)\n"
     "  --csv, --json     one row per changed field, or the entries as JSON\n"
     "  --user NAME       the user (default: the configured user name)\n"},
    {"registry", cmdRegistry, "registry [--unit NAME] [--kind interfaces|operations|parameters|classes|types|items|boleto] [--json]",
     "Loads the module library as the host does and prints what its load registered with the SOAP\n"
     "run time, in registration order.\n"
     "  --unit NAME       only that unit's entries\n"
     "  --kind KIND       only interfaces, operations, parameters, classes, types, items or the\n"
     "                    boleto field map\n"
     "  --json            JSON instead of text\n"},
};

// Lists every command's synopsis. The stream decides the status: stderr means the command line was
// wrong (no command, or an unknown one) and gives 2, while stdout means help was asked for and
// gives 0.
int usage(FILE* out)
{
    std::fprintf(out, "usage: morva-host COMMAND [OPTIONS]\n");
    for (const Command& c : kCommands)
        std::fprintf(out, "  morva-host %s\n", c.usage);
    std::fprintf(out, "'morva-host COMMAND --help' explains a command. Exit status: 0 success, 1 failure, "
                      "2 a wrong command line.\n");
    return out == stderr ? 2 : 0;
}

// Prints one command's synopsis, a blank line and its help to stdout, and returns 0 without
// running the command.
int commandHelp(const Command& c)
{
    std::printf("usage: morva-host %s\n\n%s", c.usage, c.help);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Both calls run on every invocation before any argument is looked at, so they happen even for
    // --help, --version and a wrong command line.
    db::cacheLocalTimeZone();
    morva::server::registerWithEngine();
    // With no command at all, the listing goes to stderr and the status is 2.
    if (argc < 2)
        return usage(stderr);
    // Only the first argument is checked for the global help and version flags; after a command
    // name the same words are that command's arguments.
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))
        return usage(stdout);
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("morva-host %s\n", kMorvaVersion);
        return 0;
    }
    // The arguments after the command name, decoded from the locale's 8-bit encoding; for
    // morva-host sql --database d.db "select 1 from dual", args holds three elements and the
    // command name is not among them.
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // args.contains matches whole elements anywhere in the list, so "sql --database d.db --help"
    // prints the sql help and runs nothing, and a statement whose whole text is --help does the
    // same.
    for (const Command& c : kCommands)
        if (!std::strcmp(argv[1], c.name))
            return args.contains("--help") ? commandHelp(c) : c.run(args);
    // An unknown command is reported on stderr, followed by the full listing and status 2.
    std::fprintf(stderr, "morva-host: unknown command '%s'\n", argv[1]);
    return usage(stderr);
}
