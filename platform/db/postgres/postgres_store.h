#pragma once
// The server store: PostgreSQL through libpq, with the Oracle-dialect adapter.
#include "platform/db/store.h"

#include <functional>
#include <string>
#include <vector>

struct pg_conn;

namespace db::postgres {

// True when SERVER NAME is a PostgreSQL address rather than a file: postgresql://... or
// postgres://..., or a key=value connection string.
bool isAddress(const QString& serverName);

// The address as messages may name it: "database D on host H, port P" from what the address
// says, leaving out everything else (a password in particular). Empty for a malformed address.
QString describeAddress(const QString& address);

// Logs in to the server at address as user with password (neither ever reaches a message);
// userName becomes the session's user. A wrong login fails with ORA-01017.
std::unique_ptr<StoreConnection> open(const QString& address, const QString& user,
                                      const QString& password, const QString& userName);

// Runs on every connection the store opens, after schema ora is in place and before the
// connection is handed out, in the order added. An exception fails the open.
using ConnectionHook = std::function<void(StoreConnection&)>;
void addConnectionHook(ConnectionHook hook);

// How long a query read part-way may keep its server cursor, and the transaction that holds it,
// while nothing reads it (30 s unless set). Past it the cursor closes; the next step opens the
// query again past the rows already delivered. Needs a running event loop.
void setIdleReadLimit(int ms);

// A setting of the server session (set_config) that routines keep as Oracle keeps a package
// variable: a rollback does not undo it. The store reads it after each anonymous block and
// sets it again after a rollback. Add before the first connection.
void addSessionSetting(const QString& name);

// A routine whose body is one expression of its arguments ($1, $2, ... each used once), written
// into each statement in the routine's place: the planner does not inline a SQL function that
// holds a sub-query, and such a call costs an executor's start for every row. name is the
// routine as the store names it ("schema.routine", lower case). Add before the first statement.
void addInlineRoutine(const QString& name, int arguments, const QString& expression);

// Runs SQL as the server reads it (no translation, several statements allowed) on a
// connection of this store: for hooks and set-up. Throws db::Error in Oracle's form.
void execNative(StoreConnection& connection, const QString& sql);

// libpq's handle of a connection of this store, for what the engine does not do (COPY in bulk
// loads, the benchmark's bare side). Throws db::Error for a connection of another store or a
// closed one.
pg_conn* nativeConnection(StoreConnection& connection);

// A statement of the dialect's translation as this store prepares it: ?N written $N, and the
// type of each marker (text for one the text does not use, 0 where the server infers it).
struct ServerText {
    std::string text;
    std::vector<unsigned> types;
};
ServerText serverText(const std::string& translated);

} // namespace db::postgres
