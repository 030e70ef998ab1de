// morva-bench: measurements of the engine and the register (not tests). Each suite is its own file.
#include "bench/suites.h"

#include "database/routines/server.h"
#include "platform/db/local_time.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Each suite's options, for "morva-bench SUITE --help" (which must not run the suite).
const std::pair<const char*, const char*> kUsage[] = {
    {"engine", "engine [--database FILE] [--gaugings N] [--runs N]"},
    {"register", "register [--dir DIR] [--sizes N,N,...] [--runs N] [--company N] [--locate] [--now \"YYYY-MM-DD HH:MM:SS\"]"},
    {"grid", "grid [--dir DIR] [--gaugings N] [--runs N] [--company N] [--no-jump]"},
    {"listing", "listing [--dir DIR] [--rows N] [--runs N] [--keep-pdf FILE] | "
                "listing --gaugings N [--dir DIR] [--runs N] [--company N] [--now \"YYYY-MM-DD HH:MM:SS\"]"},
    {"registry", "registry [--runs N]"},
    {"lookup", "lookup [--employees N] [--runs N]"},
    {"afericao", "afericao [--dir DIR] [--gaugings N] [--runs N] [--company N] [--scenes open,locate,save] [--trace] "
                 "[--database ADDRESS]"},
    {"agreement", "agreement --server ADDRESS [--seed S] [--count N] [--examples K]"},
    {"failover", "failover --script scripts/pg_pair.sh [--rounds N]"},
    {"audit", "audit [--saves N] [--gaugings N] [--database ADDRESS]"},
    {"demo", "demo [--gaugings N] [--runs N] [--database ADDRESS]"},
    {"chart", "chart [--dir DIR] [--gaugings G] [--vehicle N] [--runs N]"},
    {"xlsx", "xlsx [--dir DIR] [--gaugings N] [--runs N] [--company N]"},
    {"rows", "rows [--dir DIR] [--gaugings N] [--runs N] [--company N] [--now \"YYYY-MM-DD HH:MM:SS\"] [--database ADDRESS]"},
};

} // namespace

// Hands each run to one suite: argv[1] picks it, and the suite gets argc - 1 and argv + 1, so it
// sees its own name as argv[0]. For example, "morva-bench grid --runs 5" calls benchGrid with
// three arguments. The exit status is the suite's own, 0 after help, and 2 when no suite or an
// unknown one is named.
int main(int argc, char** argv)
{
    // Both setup calls come before any argument is checked, so they run on every invocation, even
    // for help or a usage error.
    db::cacheLocalTimeZone();
    morva::server::registerWithEngine();
    if (argc < 2) {
        std::fprintf(stderr, "usage: morva-bench engine|register|grid|listing|registry|lookup|afericao|agreement|failover|audit|demo|chart|xlsx|rows [OPTIONS]\n");
        return 2;
    }
    // Scanning starts at argv[2], so any later argument equal to --help or -h prints that suite's
    // kUsage line and exits 0 without running it, even when the argument is given as an option's
    // value. "morva-bench --help" is not caught here and ends as an unknown suite, and an unknown
    // suite given with --help also falls through to that error.
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            for (const auto& [suite, usage] : kUsage)
                if (!std::strcmp(argv[1], suite)) {
                    std::printf("usage: morva-bench %s\n(the options and what each suite measures: docs/performance.md)\n", usage);
                    return 0;
                }
    // Names match exactly through strcmp, so case variants or prefixes are rejected. The order of
    // these tests need not follow kUsage, because each name is tested once.
    if (!std::strcmp(argv[1], "engine"))
        return benchEngine(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "register"))
        return benchRegister(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "grid"))
        return benchGrid(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "listing"))
        return benchListing(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "registry"))
        return benchRegistry(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "lookup"))
        return benchLookup(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "afericao"))
        return benchAfericao(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "xlsx"))
        return benchXlsx(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "rows"))
        return benchRows(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "agreement"))
        return benchAgreement(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "audit"))
        return benchAudit(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "demo"))
        return benchDemo(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "chart"))
        return benchChart(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "failover"))
        return benchFailover(argc - 1, argv + 1);
    std::fprintf(stderr, "morva-bench: unknown suite '%s'\n", argv[1]);
    return 2;
}
