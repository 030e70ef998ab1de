#pragma once
// The embedded store: SQLite with the Oracle-dialect adapter.
#include "platform/db/store.h"

#include <functional>

struct sqlite3;

namespace db::sqlite {

// Opens an existing database file; userName becomes the session's user.
std::unique_ptr<StoreConnection> open(const QString& path, const QString& userName);

// Runs on every connection the store opens, after the engine's own functions are installed
// and before the connection is handed out, in the order added: the database's routines,
// temporary tables and per-connection state. An exception fails the open.
using ConnectionHook = std::function<void(sqlite3*, ServerContext*)>;
void addConnectionHook(ConnectionHook hook);

// What open() does to a connection it has just opened, for a program that opens its own
// (a benchmark's bare side) and must run the store's SQL on the same terms: result codes, busy
// timeout, foreign keys, the engine's functions and every hook. ctx must outlive db.
// Throws db::Error.
void setUpConnection(sqlite3* db, ServerContext* ctx);

} // namespace db::sqlite
