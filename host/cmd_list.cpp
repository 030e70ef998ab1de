// morva-host list: the gauging register of one company as CSV, read through the browse
// screen's own query, tag switching and parameters, so that what it prints is what the
// screen lists. With --xlsx FILE it writes the screen's columns to a spreadsheet instead.
#include "cli/cli.h"
#include "host/commands.h"
#include "cli/session.h"

#include "gauging_core/afericao_consulta.h"
#include "gauging_core/afericao_grade.h"
#include "gauging_core/afericao_sql.h"
#include "platform/data/xlsx_writer.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"

int cmdList(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database", "user", "now", "company", "plate", "xlsx"},
                                   {"latest", "all"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("list takes no statement");
        if (options.has("latest") && options.has("all"))
            throw morva::cli::UsageError("give --latest or --all, not both");
        const morva::cli::Connection connection = morva::cli::connectionFrom(options);
        options.required("company");
        const qint64 empresa = options.integer("company", 0);
        const int ultimaPlaca = options.has("all") ? 0 : 1;

        auto database = morva::cli::openDatabase(connection);
        morva::cli::prepareRegisterSession(database->databaseName(), empresa);
        morva::cli::checkCompany(database->databaseName(), connection.userName, empresa, "list");

        db::Query mainTable;
        db::UpdateSQL updMainTable;
        mainTable.setDatabaseName(database->databaseName());
        morva::gauging::configuraMainTable(mainTable, updMainTable);
        morva::gauging::preparaLista(mainTable, double(empresa), ultimaPlaca, options.value("plate"));
        const QString planilha = options.value("xlsx");
        if (options.has("xlsx") && planilha.isEmpty())
            throw morva::cli::UsageError("--xlsx needs a file name");
        mainTable.setUniDirectional(true); // written as read: no row is kept
        mainTable.open();
        if (options.has("xlsx"))
            morva::gauging::gravaPlanilha(mainTable, planilha);
        else
            morva::cli::writeCsv(mainTable, stdout);
        mainTable.close();
        return 0;
    });
}
