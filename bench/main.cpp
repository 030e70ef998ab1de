// morva-bench: measurements of the engine and the register (not tests). Each suite is its own file.
#include "bench/suites.h"

#include "database/routines/server.h"
#include "platform/db/local_time.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    db::cacheLocalTimeZone();
    morva::server::registerWithEngine();
    if (argc < 2) {
        std::fprintf(stderr, "usage: morva-bench engine|register|grid|listing|registry|lookup|afericao|agreement|failover|audit [OPTIONS]\n");
        return 2;
    }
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
    if (!std::strcmp(argv[1], "agreement"))
        return benchAgreement(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "audit"))
        return benchAudit(argc - 1, argv + 1);
    if (!std::strcmp(argv[1], "failover"))
        return benchFailover(argc - 1, argv + 1);
    std::fprintf(stderr, "morva-bench: unknown suite '%s'\n", argv[1]);
    return 2;
}
