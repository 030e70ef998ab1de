// MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL. The package's state is the connection-private table
// MORVA_FIS.INCONSISTENCIA_SESSAO: an accounting operation that fails records its
// inconsistencies there before it raises its CTB_ONLINE error; GRAVA_INCONSISTENCIA copies them
// into MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO for the error dialog, ZERA_INCONSISTENCIA
// forgets them. Both tables are private to the connection: the error dialog empties the report
// table whatever it holds, which must never reach another user's report.
#include "database/routines/routine.h"
#include "database/routines/routines.h"

#include <string>

namespace morva::server::detail {

// The session's own list and the report table the error dialog reads share one layout.
std::string inconsistencyTables()
{
    const std::string columns = R"sql( (
    codigo_empresa NUMBER,
    data           DATE,
    chave          NUMBER,
    especie        VARCHAR2(30) CONSTRAINT len_especie CHECK (length(especie) <= 30),
    documento      VARCHAR2(40) CONSTRAINT len_documento CHECK (length(documento) <= 40),
    descricao_erro VARCHAR2(4000) CONSTRAINT len_descricao_erro CHECK (length(descricao_erro) <= 4000)
);
)sql";
    return "CREATE TEMP TABLE IF NOT EXISTS morva_fis__inconsistencia_contabilizacao" + columns
         + "CREATE TEMP TABLE IF NOT EXISTS morva_fis__inconsistencia_sessao" + columns;
}

namespace {

void gravaInconsistencia(sqlite3_context* call, int, sqlite3_value**)
{
    Statement s(call, R"sql(
        INSERT INTO temp.morva_fis__inconsistencia_contabilizacao
               (codigo_empresa, data, chave, especie, documento, descricao_erro)
        SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
          FROM temp.morva_fis__inconsistencia_sessao
         ORDER BY rowid)sql");
    s.step();
    sqlite3_result_null(call);
}

void zeraInconsistencia(sqlite3_context* call, int, sqlite3_value**)
{
    Statement s(call, "DELETE FROM temp.morva_fis__inconsistencia_sessao");
    s.step();
    sqlite3_result_null(call);
}

} // namespace

void installInconsistencia(sqlite3* db, db::ServerContext* ctx)
{
    char* error = nullptr;
    if (sqlite3_exec(db, inconsistencyTables().c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "cannot create the inconsistency tables";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
    define(db, "morva_fis__pkg_inconsistencia_contabil__grava_inconsistencia", 0, ctx, guarded<gravaInconsistencia>);
    define(db, "morva_fis__pkg_inconsistencia_contabil__zera_inconsistencia", 0, ctx, guarded<zeraInconsistencia>);
}

} // namespace morva::server::detail
