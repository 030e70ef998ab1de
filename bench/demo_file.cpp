/*
 * Finds or makes the database the benchmarks read. For a file, it is named after its gauging count
 * inside the given directory and is created only when absent. For a server, the gauging table is
 * counted first, and the demo data is loaded only when that count cannot be read.
 */
#include "bench/demo_file.h"

#include "database/demo/demo.h"
#include "platform/db/types.h"
#include "platform/db/store.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

morva::demo::Options demoOptions(qint64 gaugings)
{
    morva::demo::Options o;
    o.gaugings = gaugings;
    return o;
}

} // namespace

QString benchDatabase(const QDir& dir, qint64 gaugings)
{
    QDir().mkpath(dir.path());
    // The count is part of the name, so a run with another --gaugings value gets its own file; for
    // example, 400000 gives register-400000.db and never reuses a file of another size.
    const QString file = dir.filePath(QStringLiteral("register-%1.db").arg(gaugings));
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "creating %s ...\n", qPrintable(file));
        morva::demo::createDemo(file, demoOptions(gaugings));
    }
    return file;
}

QString benchServerDatabase(const QString& address, qint64 gaugings)
{
    // Stays -1 when opening, preparing or stepping throws db::Error, or when the count query
    // yields no row; only that case loads the demo data.
    qint64 found = -1;
    try {
        auto connection = db::openStore({"SERVER NAME=" + address});
        auto count = connection->prepare(QStringLiteral("select count(*) from morva_fro.equipamento_ctl_temperatura"));
        if (count->step())
            found = count->value(0).toLongLong();
    } catch (const db::Error&) {
        // No gauging table: an empty database.
    }
    if (found < 0) {
        std::fprintf(stderr, "creating the demo data on the server ...\n");
        morva::demo::createDemo(address, demoOptions(gaugings));
    } else if (found != gaugings) {
        std::fprintf(stderr, "the server's database holds %lld gaugings; using it as it is\n", found);
    }
    return address;
}
