#pragma once
// The SQLite back end of the Oracle dialect: every schema in the one file as schema__object,
// the ora_* and Oracle-named functions installed on each connection, and SQLite's errors told in
// Oracle's words.
#include "platform/db/dialect.h"
#include "platform/db/server_context.h"
#include "platform/db/types.h"

#include <QString>

struct sqlite3;

namespace db::dialect {

const Backend& sqliteBackend();

// Installs the Oracle functions (NVL, DECODE, TO_CHAR, arithmetic, ...) on a connection.
void registerFunctions(sqlite3* db, ServerContext* ctx);

// The engine's error for a SQLite failure, in Oracle's form and with Oracle's code; a message
// that an Oracle function or routine raised keeps its own. `statement`, the SQLite text that
// failed, lets a check-constraint message name its table (ORA-12899, ORA-02290).
// A syntax error comes back as OraError::SyntaxError, for the caller to tell as SyntaxErrorIn
// with the statement as the user wrote it. `db`, the connection, lets a failed foreign key of an
// UPDATE be told as the parent's side (ORA-02292) or the child's (ORA-02291).
Error storeError(const QString& sqliteMessage, int sqliteCode, StatementKind kind,
                 const QString& statement = QString(), sqlite3* db = nullptr);
// The table an INSERT, UPDATE or DELETE of SQLite text writes to; empty for anything else.
QString targetTable(const QString& sqliteStatement);

// Name mapping of schema objects: morva_fro.equipamento <-> morva_fro__equipamento.
QString storeName(const QString& schema, const QString& object);
QString oracleName(const QString& storeName);   // back to "MORVA_FRO.EQUIPAMENTO"

} // namespace db::dialect
