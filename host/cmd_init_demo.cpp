// morva-host init-demo: creates a demo database file.
#include "host/cli.h"
#include "host/commands.h"

#include "database/demo/demo.h"

#include <QDir>
#include <QFileInfo>

int cmdInitDemo(const QStringList& args)
{
    return cli::guarded([&] {
        const cli::Options options(args, {"database", "gaugings", "seed", "reference-date"}, {"force"});
        if (!options.positional().isEmpty())
            throw cli::UsageError("unexpected argument " + options.positional().first().toStdString());
        const QString path = options.required("database");
        morva::demo::Options demo;
        demo.gaugings = options.integer("gaugings", demo.gaugings);
        const qint64 seed = options.integer("seed", demo.seed);
        if (demo.gaugings < 0 || seed < 0 || seed > 0xFFFFFFFFll)
            throw cli::UsageError("--gaugings and --seed need a number of 0 or more (seed below 2^32)");
        demo.seed = quint32(seed);
        if (options.has("reference-date")) {
            demo.referenceDate = QDate::fromString(options.value("reference-date"), Qt::ISODate);
            if (!demo.referenceDate.isValid())
                throw cli::UsageError("--reference-date needs a date YYYY-MM-DD");
        }

        const QFileInfo file(path);
        if (file.exists()) {
            if (!options.has("force"))
                throw std::runtime_error(path.toStdString() + " already exists (use --force to replace it)");
            if (!file.isFile() || !QFile::remove(path))
                throw std::runtime_error("cannot remove " + path.toStdString());
        }
        if (!QDir().mkpath(file.absolutePath()))
            throw std::runtime_error("cannot create the folder " + file.absolutePath().toStdString());
        morva::demo::createDemo(path, demo);
        std::printf("%s: %lld gaugings\n", path.toLocal8Bit().constData(),
                    static_cast<long long>(std::max(demo.gaugings, morva::demo::scenarioGaugings())));
        return 0;
    });
}
