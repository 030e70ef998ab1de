// morva-host init-demo: creates a demo database file.
#include "host/cli.h"
#include "host/commands.h"
#include "host/progress_line.h"

#include "database/demo/demo.h"

#include <QDir>
#include <QFileInfo>

int cmdInitDemo(const QStringList& args)
{
    return morva::host::guarded([&] {
        const morva::host::Options options(args, {"database", "gaugings", "seed", "reference-date"}, {"force"});
        if (!options.positional().isEmpty())
            throw morva::host::UsageError("unexpected argument " + options.positional().first().toStdString());
        const QString path = options.required("database");
        morva::demo::Options demo;
        demo.gaugings = options.integer("gaugings", demo.gaugings);
        const qint64 seed = options.integer("seed", demo.seed);
        if (seed < 0 || seed > 0xFFFFFFFFll)
            throw morva::host::UsageError("--seed needs a number from 0 to 4294967295");
        demo.seed = quint32(seed);
        if (options.has("reference-date")) {
            demo.referenceDate = QDate::fromString(options.value("reference-date"), Qt::ISODate);
            if (!demo.referenceDate.isValid())
                throw morva::host::UsageError("--reference-date needs a date YYYY-MM-DD");
        }
        if (const QString error = morva::demo::optionsError(demo); !error.isEmpty())
            throw morva::host::UsageError(error.toStdString());

        const bool force = options.has("force");
        if (!force && QFileInfo::exists(path))
            throw std::runtime_error(path.toStdString() + " already exists (use --force to replace it)");
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw std::runtime_error("cannot create the folder " + QFileInfo(path).absolutePath().toStdString());

        morva::host::ProgressLine progress;
        if (progress.enabled())
            demo.progress = [&](qint64 written, qint64 total) {
                progress.show(written < total
                                  ? QString("%1: %2 of %3 gaugings (%4%)").arg(path).arg(written).arg(total).arg(written * 100 / total)
                                  : QString("%1: %2 gaugings, building the indexes").arg(path).arg(total));
            };
        morva::demo::createDemo(path, demo, force ? morva::demo::Existing::Replace : morva::demo::Existing::Refuse);
        progress.clear();
        std::printf("%s: %lld gaugings\n", path.toLocal8Bit().constData(),
                    static_cast<long long>(std::max(demo.gaugings, morva::demo::scenarioGaugings())));
        return 0;
    });
}
