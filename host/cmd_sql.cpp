// morva-host sql: runs statements in order on one connection through the engine, each
// committing on its own; a query prints CSV, any other statement "N rows".
#include "cli/cli.h"
#include "host/commands.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "suite/sql_vocabulary.h"

int cmdSql(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database", "user", "now", "param"});
        const morva::cli::Connection connection = morva::cli::connectionFrom(options);
        const morva::cli::ParamValues params = morva::cli::paramValues(options);
        if (options.positional().isEmpty())
            throw morva::cli::UsageError("no statement given");
        morva::cli::checkParamsUsed(options.positional(), params);
        auto database = morva::cli::openDatabase(connection);
        // The gaugings' history names what changed them.
        morva::sql::setProgram(database->databaseName(), QStringLiteral("morva-host sql"));

        bool first = true;
        for (const QString& statement : options.positional()) {
            db::Query query;
            query.setDatabaseName(database->databaseName());
            query.setSqlText(statement);
            morva::cli::setParams(query, params);
            if (!first)
                morva::cli::print(stdout, "\n");
            first = false;
            if (morva::cli::isQuery(statement)) {
                query.setUniDirectional(true); // printed as read: no row is kept
                query.open();
                morva::cli::writeCsv(query, stdout);
                query.close();
            } else {
                query.execSQL();
                morva::cli::print(stdout, QString("%1 rows\n").arg(query.rowsAffected()));
            }
        }
        return 0;
    });
}
