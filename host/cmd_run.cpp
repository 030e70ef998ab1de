// morva-host run: behaves as the suite's host does with the module. It opens its own connection
// (role, national settings, company), hands its connection parameters over through the
// hand-off table, loads the module library that lies next to the executable and calls its
// exports in the order the module expects: DBSync, Ex_F_AfericaoTemperaturaVeicular, LibExit.
#include "cli/cli.h"
#include "host/commands.h"
#include "host/module_library.h"
#include "cli/session.h"

#include "database/demo/demo.h"
#include "platform/config/settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <cstdint>
#include <cstdio>

namespace {

const QString kHostDatabase = QStringLiteral("Host_Base");

QString databaseFile(const morva::cli::Options& options)
{
    if (options.has("database"))
        return options.value("database");
    const QString path = config::demoDatabasePath();
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        std::fprintf(stderr, "morva-host: creating the demo database %s\n",
                     QFile::encodeName(path).constData());
        // Dated around today, so a new user sees every urgency colour of the register.
        morva::demo::Options demo;
        demo.referenceDate = QDate::currentDate();
        morva::demo::createDemo(path, demo);
    }
    return path;
}

// One row per connection parameter, in list order.
void writeHandOff(const QStringList& lines)
{
    db::Query q;
    q.setDatabaseName(kHostDatabase);
    q.setSqlText("insert into morva.morva_session (name, c_value, n_value) "
                 "values (:name, :c_value, :n_value)");
    int position = 0;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf('=');
        q.paramByName("name").setAsString("*BDE*" + line.left(eq));
        q.paramByName("c_value").setAsString(eq < 0 ? QString() : line.mid(eq + 1));
        q.paramByName("n_value").setAsInteger(++position);
        q.execSQL();
    }
}

bool anyWindowVisible()
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

} // namespace

int cmdRun(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database", "user", "company", "language"}, {"non-modal"});
        const qint64 company = options.integer("company", 1);
        const qint64 language = options.integer("language", 1);
        if (language < 1 || language > 3)
            throw morva::cli::UsageError("--language must be 1, 2 or 3");
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("run takes no positional arguments");

        if (morva::cli::offscreenWithoutDisplay())
            std::fprintf(stderr, "morva-host: no display found; the register runs offscreen "
                                 "(run it under a desktop or xvfb-run to see it; Ctrl+C stops it)\n");
        static int argc = 1;
        static char name[] = "morva-host";
        static char* argv[] = {name, nullptr};
        QApplication app(argc, argv);

        morva::cli::Connection connection;
        connection.databaseFile = databaseFile(options);
        connection.userName = options.has("user") ? options.value("user") : config::userName();
        const auto database = morva::cli::openDatabase(connection, kHostDatabase);
        morva::cli::prepareSession(kHostDatabase, double(company));
        QStringList lines = database->params();
        lines << "LANGUAGE=" + QString::number(language)
              << "DEFAULT COMPANY=" + QString::number(company);
        writeHandOff(lines);

        ModuleLibrary module(ModuleLibrary::besideHost());
        module.dbSync(0, database->handle(), 0);
        const bool modal = !options.has("non-modal");
        module.show(0, modal ? 1 : 0);
        if (!modal && anyWindowVisible())
            app.exec();
        module.exit();
        return 0;
    });
}
