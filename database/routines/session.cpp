// MORVA.PERMISSAO_EMPRESA and MORVA.SET_NLS_PARAMETERS.
#include "database/routines/routine.h"
#include "database/routines/routines.h"

namespace morva::server::detail {

namespace {

// 1 when the connection's user may work with the company, else 0.
void permissaoEmpresa(sqlite3_context* call, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(call, 0);
        return;
    }
    Statement s(call, "SELECT 1 FROM morva__usuario_empresa WHERE upper(usuario) = upper(?1) AND codigo_empresa = ?2");
    s.bind(1, context(call).userName).bind(2, argv[0]);
    sqlite3_result_int(call, s.step() ? 1 : 0);
}

// The suite's Brazilian settings: decimal comma, thousands dot.
void setNlsParameters(sqlite3_context* call, int, sqlite3_value**)
{
    db::ServerContext& ctx = context(call);
    ctx.decimalChar = ',';
    ctx.groupChar = '.';
    sqlite3_result_null(call);
}

} // namespace

void installSession(sqlite3* db, db::ServerContext* ctx)
{
    define(db, "morva__permissao_empresa", 1, ctx, guarded<permissaoEmpresa>);
    define(db, "morva__set_nls_parameters", 0, ctx, guarded<setNlsParameters>);
}

} // namespace morva::server::detail
