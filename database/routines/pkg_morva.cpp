// MORVA.PKG_MORVA: the session's current company and the user's rights.
#include "database/routines/routine.h"
#include "database/routines/routines.h"
#include "database/routines/server.h"

#include <cmath>

namespace morva::server::detail {

namespace {

// Numeric affinity decides the case: text such as '12' counts as a number and is stored, while
// text like 'abc' or a blob raises ORA-01722 as the call's SQL error; null forgets the company.
void setEmpresa(sqlite3_context* call, int, sqlite3_value** argv)
{
    SessionState& session = context(call).state<SessionState>();
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL:
        session.company.reset();
        break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Integers are kept as a double too, so the getter must restore their integer form.
        session.company = sqlite3_value_double(argv[0]);
        break;
    default:
        throw std::runtime_error("ORA-01722: invalid number");
    }
    sqlite3_result_null(call);
}

void getEmpresa(sqlite3_context* call, int, sqlite3_value**)
{
    const SessionState& session = context(call).state<SessionState>();
    if (!session.company) {
        sqlite3_result_null(call);
        return;
    }
    const double v = *session.company;
    // Whole values below 9.0e15, under 2^53 where every whole double is exact, come back as
    // integers: 12 stored as 12.0 returns 12, while 12.5 stays a real.
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(call, sqlite3_int64(v));
    else
        sqlite3_result_double(call, v);
}

// The flag of the connection's user; a user without a row has every right (0).
void right(sqlite3_context* call, const char* sql)
{
    Statement s(call, sql);
    s.bind(1, context(call).userName);
    // Only the first matching row counts when names differ just in case; sqlite3_result_value
    // copies the flag, null included, before the statement is reset at scope end.
    if (s.step())
        sqlite3_result_value(call, sqlite3_column_value(s.get(), 0));
    else
        sqlite3_result_int(call, 0);
}

// The three getters differ only in the column they read.
void getNoInsert(sqlite3_context* call, int, sqlite3_value**)
{
    right(call, "SELECT no_insert FROM morva__usuario_direito WHERE upper(usuario) = upper(?1)");
}

void getNoUpdate(sqlite3_context* call, int, sqlite3_value**)
{
    right(call, "SELECT no_update FROM morva__usuario_direito WHERE upper(usuario) = upper(?1)");
}

void getNoDelete(sqlite3_context* call, int, sqlite3_value**)
{
    right(call, "SELECT no_delete FROM morva__usuario_direito WHERE upper(usuario) = upper(?1)");
}

} // namespace

void installPkgMorva(sqlite3* db, db::ServerContext* ctx)
{
    define(db, "morva__pkg_morva__set_empresa", 1, ctx, guarded<setEmpresa>);
    define(db, "morva__pkg_morva__get_empresa", 0, ctx, guarded<getEmpresa>);
    define(db, "morva__pkg_morva__get_no_insert", 0, ctx, guarded<getNoInsert>);
    define(db, "morva__pkg_morva__get_no_update", 0, ctx, guarded<getNoUpdate>);
    define(db, "morva__pkg_morva__get_no_delete", 0, ctx, guarded<getNoDelete>);
}

} // namespace morva::server::detail
