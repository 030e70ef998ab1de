// morva-host sql: runs statements in order on one connection through the engine, each
// committing on its own; a query prints CSV, any other statement "N rows".
#include "host/cli.h"
#include "host/commands.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

int cmdSql(const QStringList& args)
{
    return cli::guarded([&] {
        const cli::Options options(args, {"database", "user", "now", "param"});
        const cli::Connection connection = cli::connectionFrom(options);
        const cli::ParamValues params = cli::paramValues(options);
        if (options.positional().isEmpty())
            throw cli::UsageError("no statement given");
        auto database = cli::openDatabase(connection);

        bool first = true;
        for (const QString& statement : options.positional()) {
            db::Query query;
            query.setDatabaseName(database->databaseName());
            query.setSqlText(statement);
            cli::setParams(query, params);
            if (!first)
                cli::print(stdout, "\n");
            first = false;
            if (cli::isQuery(statement)) {
                query.open();
                cli::writeCsv(query, stdout);
                query.close();
            } else {
                query.execSQL();
                cli::print(stdout, QString("%1 rows\n").arg(query.rowsAffected()));
            }
        }
        return 0;
    });
}
