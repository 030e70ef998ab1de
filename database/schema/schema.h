#pragma once
// The suite's schema on the embedded store. Every object schema.object is the table or view
// schema__object (lower case); sequences are rows of ora_sequence.
#include <QString>

struct sqlite3;

namespace morva::schema {

// Tables, views, dual and the sequences. Throws std::runtime_error.
void createTables(sqlite3* db);
// Indexes; kept apart so that bulk loads can build them once, after the rows.
void createIndexes(sqlite3* db);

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

} // namespace morva::schema
