// morva-host sql: runs statements in order on one connection through the engine, each
// committing on its own; a query prints CSV, any other statement "N rows".
#include "host/cli.h"
#include "host/commands.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

int cmdSql(const QStringList& args)
{
    return morva::host::guarded([&] {
        const morva::host::Options options(args, {"database", "user", "now", "param"});
        const morva::host::Connection connection = morva::host::connectionFrom(options);
        const morva::host::ParamValues params = morva::host::paramValues(options);
        if (options.positional().isEmpty())
            throw morva::host::UsageError("no statement given");
        morva::host::checkParamsUsed(options.positional(), params);
        auto database = morva::host::openDatabase(connection);

        bool first = true;
        for (const QString& statement : options.positional()) {
            db::Query query;
            query.setDatabaseName(database->databaseName());
            query.setSqlText(statement);
            morva::host::setParams(query, params);
            if (!first)
                morva::host::print(stdout, "\n");
            first = false;
            if (morva::host::isQuery(statement)) {
                query.open();
                morva::host::writeCsv(query, stdout);
                query.close();
            } else {
                query.execSQL();
                morva::host::print(stdout, QString("%1 rows\n").arg(query.rowsAffected()));
            }
        }
        return 0;
    });
}
