#include "database/routines/server.h"

#include "database/routines/routine.h"
#include "database/routines/routines.h"
#include "database/schema/schema.h"
#include "platform/db/dialect.h"
#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/sqlite/sqlite_store.h"

#include <string>

namespace morva::server {

namespace {
// The host writes its connection parameters, password included, into MORVA.MORVA_SESSION: a
// TEMP table is private to the connection and never reaches the database file (nor the
// server's tables, where the same text makes it).
const char* const kSessionTable = R"sql(
CREATE TEMP TABLE IF NOT EXISTS morva__morva_session (
    name    VARCHAR2(100) CONSTRAINT len_name CHECK (length(name) <= 100),
    c_value VARCHAR2(4000) CONSTRAINT len_c_value CHECK (length(c_value) <= 4000),
    n_value NUMBER
);
)sql";

// On the server store the routines are the database's own (schema/postgres_sql.cpp.in); each
// connection gets the temporary tables, from the same text as on the embedded store.
void installOnServer(db::StoreConnection& connection)
{
    db::postgres::execNative(connection, db::dialect::postgresDdl(kSessionTable));
    db::postgres::execNative(connection, db::dialect::postgresDdl(QString::fromStdString(detail::inconsistencyTables())));
}

} // namespace

void install(sqlite3* db, db::ServerContext* ctx)
{
    char* error = nullptr;
    if (sqlite3_exec(db, kSessionTable, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "cannot create the session table";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
    detail::installPkgMorva(db, ctx);
    detail::installSession(db, ctx);
    detail::installRole(db, ctx);
    detail::installPkgErro(db, ctx);
    detail::installInconsistencia(db, ctx);
    detail::installEquipamento(db, ctx);
    detail::installPkgAuditoria(db, ctx);
}

void registerWithEngine()
{
    static const bool registered = [] {
        db::dialect::setSchemaNames(schema::schemaNames());
        db::dialect::setColumnTypes(schema::columnTypes());
        // Oracle's temporary tables: their rows belong to the connection.
        db::dialect::setSessionObjects({"MORVA.MORVA_SESSION", "MORVA_FIS.INCONSISTENCIA_SESSAO",
                                        "MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"});
        db::sqlite::addConnectionHook(&install);
        db::postgres::addConnectionHook(&installOnServer);
        // The current company is package state: a rollback keeps it.
        db::postgres::addSessionSetting(QStringLiteral("morva.empresa"));
        // So are the program and the detail screen's opening the history records.
        db::postgres::addSessionSetting(QStringLiteral("morva.programa"));
        db::postgres::addSessionSetting(QStringLiteral("morva.abertura"));
        detail::inlineEquipamentoOnServer();
        return true;
    }();
    (void)registered;
}

} // namespace morva::server
