#include "database/schema/schema.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace morva::schema {

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

QStringList schemaNames()
{
    return {"morva", "morva_fis", "morva_ven", "morva_rh", "morva_fro"};
}

void createTables(sqlite3* db)
{
    for (const char* ddl : {kFisDdl, kRhDdl, kVenDdl, kFroDdl, kMorvaDdl, kSystemDdl})
        exec(db, ddl);
}

void createIndexes(sqlite3* db)
{
    exec(db, kIndexDdl);
}

} // namespace morva::schema
