#pragma once
// The server store: PostgreSQL through libpq, with the Oracle-dialect adapter.
#include "platform/db/store.h"

#include <functional>

struct pg_conn;

namespace db::postgres {

// True when SERVER NAME is a PostgreSQL address rather than a file: postgresql://... or
// postgres://..., or a key=value connection string.
bool isAddress(const QString& serverName);

// Logs in to the server at address as user with password (neither ever reaches a message);
// userName becomes the session's user. A wrong login fails with ORA-01017.
std::unique_ptr<StoreConnection> open(const QString& address, const QString& user,
                                      const QString& password, const QString& userName);

// Runs on every connection the store opens, after schema ora is in place and before the
// connection is handed out, in the order added. An exception fails the open.
using ConnectionHook = std::function<void(StoreConnection&)>;
void addConnectionHook(ConnectionHook hook);

// Runs SQL as the server reads it (no translation, several statements allowed) on a
// connection of this store: for hooks and set-up. Throws db::Error in Oracle's form.
void execNative(StoreConnection& connection, const QString& sql);

// libpq's handle of a connection of this store, for what the engine does not do (COPY in bulk
// loads). Throws db::Error for a connection of another store or a closed one.
pg_conn* nativeConnection(StoreConnection& connection);

} // namespace db::postgres
