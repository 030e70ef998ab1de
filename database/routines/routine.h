#pragma once
// Plumbing of the server routines: defining SQL functions and running SQL from inside them.
#include "platform/db/server_context.h"
#include "platform/db/sqlite/prepared_statement.h"

#include <QString>
#include <sqlite3.h>
#include <stdexcept>

namespace morva::server::detail {

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

// An exception escaping a routine becomes the SQL error of the call, with its text as message
// (routines raise Oracle's form, "ORA-nnnnn: ...").
template <Function F>
void guarded(sqlite3_context* call, int argc, sqlite3_value** argv)
{
    try {
        F(call, argc, argv);
    } catch (const std::exception& e) {
        sqlite3_result_error(call, e.what(), -1);
    }
}

// Defines name(nArg) on the connection; the routine reads the context with context().
void define(sqlite3* db, const char* name, int nArg, db::ServerContext* ctx, Function f);

inline db::ServerContext& context(sqlite3_context* call)
{
    return *static_cast<db::ServerContext*>(sqlite3_user_data(call));
}

QString text(sqlite3_value* v);                   // null gives a null QString
void resultText(sqlite3_context* call, const QString& s);

// A statement on the routine's own connection. Throws std::runtime_error on any failure.
class Statement : public db::sqlite::PreparedStatement {
public:
    using PreparedStatement::PreparedStatement;
    Statement(sqlite3_context* call, const char* sql)
        : PreparedStatement(sqlite3_context_db_handle(call), sql)
    {
    }
};

} // namespace morva::server::detail
