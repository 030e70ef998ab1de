// morva-bench agreement: the dialect's differential test with any seed and count. The same demo
// seed is written to a temporary SQLite file and to the server's database (its suite schemas are
// replaced), the generated statements run on both, and the agreement is printed with each class
// of difference, its count and its smallest example.
//
//   morva-bench agreement --server ADDRESS [--seed S] [--count N] [--examples K]
#include "bench/suites.h"

#include "database/demo/demo.h"
#include "bench/dialect_agreement.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Parses the flags, seeds both databases, compares the generated statements on them and prints the
// report; returns 2 on a usage error, 1 when any step throws and 0 otherwise, whatever the
// agreement.
int benchAgreement(int argc, char** argv)
{
    QString server;
    quint32 seed = 1;
    int count = 2000, examples = 1;
    for (int i = 1; i < argc; ++i) {
        // A flag given as the last argument has no value to take, so it falls through to the usage
        // message.
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--server") && more)
            server = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && more)
            seed = quint32(std::strtoul(argv[++i], nullptr, 10));
        else if (!std::strcmp(argv[i], "--count") && more)
            count = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--examples") && more)
            examples = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: morva-bench agreement --server ADDRESS [--seed S] [--count N] [--examples K]\n"
                                 "  ADDRESS is a PostgreSQL database whose suite schemas are replaced.\n");
            return 2;
        }
    }
    // An empty or non-server address, or a count below 1, is refused before any database is
    // touched.
    if (server.isEmpty() || !db::isServerAddress(server) || count < 1) {
        std::fprintf(stderr, "morva-bench agreement: --server names a PostgreSQL address, --count at least 1\n");
        return 2;
    }
    try {
        // The temporary directory, and the SQLite file in it, is removed when dir goes out of
        // scope at the end of the try block.
        QTemporaryDir dir;
        const QString file = dir.filePath("agreement.db");
        morva::demo::Options demo;
        // The demo data is fixed at seed 7 with no gaugings, so --seed changes only the generated
        // statements, never the data they run on.
        demo.gaugings = 0;
        demo.seed = 7;
        morva::demo::createDemo(file, demo);
        morva::demo::createDemo(server, demo, morva::demo::Existing::Replace);
        auto embedded = db::openStore({"SERVER NAME=" + file, "USER NAME=MORVA", "PASSWORD="});
        auto remote = db::openStore({"SERVER NAME=" + server, "USER NAME=MORVA", "PASSWORD="});
        QElapsedTimer clock;
        // The clock starts after both databases are seeded and opened, so the printed seconds
        // cover generation and comparison only.
        clock.start();
        const auto report = agreement::compare(*embedded, *remote, agreement::generate(seed, count));
        // For example, 1990 agreed of 2000 prints 99.5%.
        std::printf("seed %u: %d of %d statements agree (%.1f%%) in %.1f s\n", seed, report.agreed, report.total,
                    100.0 * report.agreed / report.total, double(clock.elapsed()) / 1000.0);
        // Listed exceptions are found as all differences minus the unlisted count.
        std::printf("%d differences are listed exceptions, %d are not\n", int(report.differences.size()) - report.unlisted,
                    report.unlisted);
        for (const auto& [name, n] : report.excepted)
            std::printf("%5d  excepted: %s\n", n, qPrintable(name));
        for (const auto& [klass, n] : report.classes) {
            std::printf("\n%5d  %s\n", n, qPrintable(klass));
            int shown = 0;
            for (const auto& d : report.differences) {
                // shown advances only for unlisted differences of this class, so at most examples
                // of them are printed per class.
                if (d.klass != klass || agreement::listed(d) || shown++ >= examples)
                    continue;
                // Newlines become " / " and each side is cut to 300 characters, so every example
                // stays on one printed line.
                std::printf("       %s\n       embedded: %s\n       server:   %s\n", qPrintable(d.smallest),
                            qPrintable(QString(d.first).replace('\n', " / ").left(300)),
                            qPrintable(QString(d.second).replace('\n', " / ").left(300)));
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench agreement: %s\n", e.what());
        return 1;
    }
}
