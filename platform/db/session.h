#pragma once
// The process's default session: every open connection, known by its handle, and every
// database component, known by its database name. The engine is a shared library, so a host
// and the module it loads see the same session.
//
// The engine is for the GUI thread: the one that made the QCoreApplication or, where there is
// none, opened the first connection. Connections and their statements never cross threads, so
// the process-wide tables (this session, the translation caches, the stores' hooks and
// settings, the schema's names) take no locks. Opening a connection asserts it.
#include "platform/db/store.h"
#include "platform/db/types.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace db {

class Database;

// True on the thread the engine belongs to (above).
bool onEngineThread();

class Session {
public:
    static Session& defaultSession();

    // Opens a connection from NAME=VALUE lines and registers it under a new handle.
    Handle openConnection(const QStringList& params);
    void closeConnection(Handle h);
    // Throws db::Error ("Session mismatch ...") when h is not a connection of this session.
    StoreConnection& connection(Handle h);
    bool owns(Handle h) const;

    // Database components register themselves; names match without regard to case.
    Database* findDatabase(const QString& databaseName) const;
    void registerDatabase(Database* d);
    void unregisterDatabase(Database* d);

    // Pins SYSDATE of a connection (tests, --now). An empty optional returns to the real clock.
    void pinClock(Handle h, std::optional<QDateTime> at);

private:
    Session();
    ~Session();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
