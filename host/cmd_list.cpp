// morva-host list: the gauging register of one company as CSV, read through the browse
// screen's own query, tag switching and parameters, so that what it prints is what the
// screen lists.
#include "host/cli.h"
#include "host/commands.h"
#include "host/session.h"

#include "gauging/afericao_consulta.h"
#include "gauging/afericao_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"

int cmdList(const QStringList& args)
{
    return morva::host::guarded([&] {
        const morva::host::Options options(args, {"database", "user", "now", "company", "plate"},
                                   {"latest", "all"});
        if (!options.positional().isEmpty())
            throw morva::host::UsageError("list takes no statement");
        if (options.has("latest") && options.has("all"))
            throw morva::host::UsageError("give --latest or --all, not both");
        const morva::host::Connection connection = morva::host::connectionFrom(options);
        options.required("company");
        const qint64 empresa = options.integer("company", 0);
        const int ultimaPlaca = options.has("all") ? 0 : 1;

        auto database = morva::host::openDatabase(connection);
        morva::host::prepareRegisterSession(database->databaseName(), empresa);
        morva::host::checkCompany(database->databaseName(), connection.userName, empresa, "list");

        db::Query mainTable;
        db::UpdateSQL updMainTable;
        mainTable.setDatabaseName(database->databaseName());
        morva::gauging::configuraMainTable(mainTable, updMainTable);
        morva::gauging::preparaLista(mainTable, double(empresa), ultimaPlaca, options.value("plate"));
        mainTable.open();
        morva::host::writeCsv(mainTable, stdout);
        mainTable.close();
        return 0;
    });
}
