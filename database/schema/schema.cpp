/*
 * Builds the suite's SQLite schema from each part's DDL, always in the order company, staff,
 * sales, fleet, MORVA, system, and lists the columns and their types by scanning that same text.
 */
#include "database/schema/schema.h"

#include <QRegularExpression>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace morva::schema {

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec may leave no message; the connection's own error text is used then, and
        // either is copied before the buffer is freed.
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

QStringList schemaNames()
{
    return {"morva", "morva_fis", "morva_ven", "morva_rh", "morva_fro"};
}

QList<QPair<QString, QString>> columnTypes()
{
    // A column line of CREATE TABLE: its name, then its type.
    static const QRegularExpression column(R"(^\s+([a-z_][a-z_0-9]*)\s+([A-Z][A-Z0-9]*(?:\([0-9, ]+\))?))",
                                           QRegularExpression::MultilineOption);
    QList<QPair<QString, QString>> out;
    for (const char* ddl : {kFisDdl, kRhDdl, kVenDdl, kFroDdl, kMorvaDdl, kSystemDdl}) {
        auto it = column.globalMatch(QString::fromUtf8(ddl));
        while (it.hasNext()) {
            const auto m = it.next();
            // '    cnpj  VARCHAR2(18) ...' gives (CNPJ, VARCHAR2(18)). Only indented lines count,
            // so dual's column, written on its CREATE line, is not listed, and a name found in
            // several tables is listed once per table.
            out.append({m.captured(1).toUpper(), m.captured(2)});
        }
    }
    return out;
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
