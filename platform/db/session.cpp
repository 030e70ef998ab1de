/*
 * Keeps one Session per process, made on first use. It maps handles to open store connections and
 * holds the list of registered database components. Handles count up from a fixed start and are
 * never handed out twice. Closing a handle detaches the components attached to it before the
 * connection is destroyed. An unknown handle throws, while an unknown name returns null.
 */
#include "platform/db/session.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QThread>
#include <map>
#include <vector>

namespace db {

namespace {
// Handles are never reused, so a stale handle cannot reach a newer connection.
constexpr Handle kFirstHandle = 0x2A170001;
} // namespace

bool onEngineThread()
{
    // The first thread to call is stored once and is used only when no QCoreApplication exists.
    static QThread* const first = QThread::currentThread();
    const QCoreApplication* app = QCoreApplication::instance();
    return QThread::currentThread() == (app ? app->thread() : first);
}

struct Session::Impl {
    std::map<Handle, std::unique_ptr<StoreConnection>> connections;
    std::vector<Database*> databases;
    Handle next = kFirstHandle;
};

Session::Session() : d(std::make_unique<Impl>()) {}
Session::~Session() = default;

Session& Session::defaultSession()
{
    static Session session;
    return session;
}

Handle Session::openConnection(const QStringList& params)
{
    auto conn = openStore(params);
    const Handle h = d->next++;
    d->connections.emplace(h, std::move(conn));
    return h;
}

void Session::closeConnection(Handle h)
{
    auto it = d->connections.find(h);
    if (it == d->connections.end())
        return;
    // Components attached to the handle lose it with their data sets.
    for (Database* db : std::vector<Database*>(d->databases))
        if (db->handle() == h && !db->ownsConnection())
            db->detach();
    // Destroying the connection comes last, after the attached components have let it go.
    d->connections.erase(h);
}

StoreConnection& Session::connection(Handle h)
{
    auto it = d->connections.find(h);
    if (it == d->connections.end())
        throw Error(QString("Session mismatch: database handle %1 does not belong to the default "
                            "session").arg(h));
    return *it->second;
}

bool Session::owns(Handle h) const
{
    return d->connections.count(h) > 0;
}

Database* Session::findDatabase(const QString& databaseName) const
{
    if (databaseName.isEmpty())
        return nullptr;
    // Among names that differ only in case, the earliest registered component wins.
    for (Database* db : d->databases)
        if (db->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

void Session::registerDatabase(Database* db)
{
    // Removing it first keeps a component that registers twice listed only once.
    unregisterDatabase(db);
    d->databases.push_back(db);
}

void Session::unregisterDatabase(Database* db)
{
    std::erase(d->databases, db);
}

void Session::pinClock(Handle h, std::optional<QDateTime> at)
{
    connection(h).context().pinnedClock = std::move(at);
}

} // namespace db
