// morva-host init-demo: creates a demo database file, or the suite's schemas with demo data in a
// PostgreSQL database.
#include "cli/cli.h"
#include "host/commands.h"
#include "cli/progress_line.h"

#include "database/demo/demo.h"
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/store.h"

#include <QDir>
#include <QFileInfo>

int cmdInitDemo(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database", "gaugings", "seed", "reference-date"}, {"force"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("unexpected argument " + options.positional().first().toStdString());
        const QString path = options.required("database");
        morva::demo::Options demo;
        // Each option left out keeps the default already in demo::Options.
        demo.gaugings = options.integer("gaugings", demo.gaugings);
        const qint64 seed = options.integer("seed", demo.seed);
        // The seed is read as a 64-bit integer and limited to the quint32 range before it is
        // narrowed.
        if (seed < 0 || seed > 0xFFFFFFFFll)
            throw morva::cli::UsageError("--seed needs a number from 0 to 4294967295");
        demo.seed = quint32(seed);
        if (options.has("reference-date")) {
            demo.referenceDate = QDate::fromString(options.value("reference-date"), Qt::ISODate);
            if (!demo.referenceDate.isValid())
                throw morva::cli::UsageError("--reference-date needs a date YYYY-MM-DD");
        }
        // optionsError returns an empty string when the options fit together.
        if (const QString error = morva::demo::optionsError(demo); !error.isEmpty())
            throw morva::cli::UsageError(error.toStdString());

        const bool force = options.has("force");
        // An address may carry a password: messages name it by its database and host only.
        const bool server = db::isServerAddress(path);
        // Every message and progress line below uses this name, never the raw address.
        const QString name = server ? db::postgres::describeAddress(path) : path;
        // The file checks apply only to a file path. For a server address, existing schemas are
        // detected by createDemo instead.
        if (!server && !force && QFileInfo::exists(path))
            throw std::runtime_error(path.toStdString() + " already exists (use --force to replace it)");
        // mkpath also creates any missing parent folders; it fails only when a folder cannot be
        // made.
        if (!server && !QDir().mkpath(QFileInfo(path).absolutePath()))
            throw std::runtime_error("cannot create the folder " + QFileInfo(path).absolutePath().toStdString());

        morva::cli::ProgressLine progress;
        if (progress.enabled())
            demo.progress = [&](qint64 written, qint64 total) {
                // The percentage uses integer division, so 250 of 1000 shows 25%. When written
                // reaches total, including 0 of 0, the index message shows instead, which also
                // avoids dividing by zero.
                progress.show(written < total
                                  ? QString("%1: %2 of %3 gaugings (%4%)").arg(name).arg(written).arg(total).arg(written * 100 / total)
                                  : QString("%1: %2 gaugings, building the indexes").arg(name).arg(total));
            };
        try {
            morva::demo::createDemo(path, demo, force ? morva::demo::Existing::Replace : morva::demo::Existing::Refuse);
        } catch (const std::runtime_error& e) {
            // The progress line is cleared first so the error message does not land on it.
            progress.clear();
            // A server that already holds the schemas gets the --force hint, just as an existing
            // file does above.
            if (server && !force && QString(e.what()).contains("already holds the suite's schemas"))
                throw std::runtime_error(name.toStdString() + ": " + e.what() + " (use --force to replace them)");
            throw;
        }
        progress.clear();
        // The count printed is the larger of the requested gaugings and scenarioGaugings(), so a
        // request below that minimum reports the minimum.
        std::printf("%s: %lld gaugings\n", name.toLocal8Bit().constData(),
                    static_cast<long long>(std::max(demo.gaugings, morva::demo::scenarioGaugings())));
        return 0;
    });
}
