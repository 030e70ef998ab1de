#pragma once
// The suite's schema. On the embedded store every object schema.object is the table or view
// schema__object (lower case) and sequences are rows of ora_sequence; on the server store they
// are schemas, tables and sequences of the server (postgres_*.sql).
#include <QString>
#include <QStringList>

struct sqlite3;

namespace morva::schema {

// Tables, views, dual and the sequences. Throws std::runtime_error.
void createTables(sqlite3* db);
// Indexes; kept apart so that bulk loads can build them once, after the rows.
void createIndexes(sqlite3* db);

// The schemas of the suite, lower case: morva, morva_fis, morva_ven, morva_rh, morva_fro.
QStringList schemaNames();

// Every column of the suite's tables with its Oracle type, as the DDL declares it.
QList<QPair<QString, QString>> columnTypes();

// Runs one or more statements. Throws std::runtime_error with SQLite's message.
void exec(sqlite3* db, const char* sql);

// The DDL of each part, in creation order.
extern const char* const kFisDdl;
extern const char* const kRhDdl;
extern const char* const kVenDdl;
extern const char* const kFroDdl;
extern const char* const kMorvaDdl;
extern const char* const kSystemDdl;
extern const char* const kIndexDdl;

// The same schema on the server store, each schema a schema of the server: tables, sequence and
// seed rows; foreign keys and indexes (after a bulk load); the server routines in PL/pgSQL.
const char* postgresTablesSql();
const char* postgresIndexesSql();
const char* postgresRoutinesSql();

} // namespace morva::schema
