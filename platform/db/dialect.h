#pragma once
// The Oracle-dialect adapter of the embedded SQLite store: translates the module's Oracle SQL
// (parameters already replaced by ?N) into SQLite SQL, and installs the SQL functions that give
// SQLite Oracle's semantics. Translations are cached.
#include "platform/db/server_context.h"
#include "platform/db/types.h"

#include <QSet>
#include <QStringList>
#include <QString>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace db::dialect {

enum class StatementKind { Select, Insert, Update, Delete, Block, Other };

struct Translation {
    StatementKind kind = StatementKind::Other;
    // One statement, or several for an anonymous block (run in order).
    std::vector<std::string> statements;
    // Double-quoted identifiers of the text, as written: result columns with these names keep
    // their case; all other column names are reported in capitals.
    QSet<QString> quotedNames;
};

// Throws db::Error for SQL it cannot translate exactly (never silently changes meaning).
std::shared_ptr<const Translation> translate(const QString& oracleSql);

// Installs the Oracle functions (NVL, DECODE, TO_CHAR, arithmetic, ...) on a connection.
void registerFunctions(sqlite3* db, ServerContext* ctx);

// The engine's error for a SQLite failure, in Oracle's form and with Oracle's code; a message
// that an Oracle function or routine raised keeps its own. `statement`, the SQLite text that
// failed, lets a check-constraint message name its table (ORA-12899, ORA-02290).
Error storeError(const QString& sqliteMessage, int sqliteCode, StatementKind kind,
                 const QString& statement = QString());

// The schemas whose objects live in the store under schema__object. Set once, before the first
// connection, by whoever owns the database's schema.
void setSchemaNames(const QStringList& schemas);

// Name mapping of schema objects: morva_fro.equipamento <-> morva_fro__equipamento.
QString storeName(const QString& schema, const QString& object);
QString oracleName(const QString& storeName);   // back to "MORVA_FRO.EQUIPAMENTO"

} // namespace db::dialect
