#pragma once
// The process's default session: every open connection, known by its handle, and every
// database component, known by its database name. The engine is a shared library, so a host
// and the module it loads see the same session.
#include "platform/db/store.h"
#include "platform/db/types.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace db {

class Database;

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
