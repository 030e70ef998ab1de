#pragma once
// The suite's host as the module tests need it: a small demo database, a connection of the
// default session that writes hand-off rows, and the module library loaded the way morva-host
// loads it (dlopen from the binaries folder).
#include "platform/db/fwd.h"
#include "platform/db/types.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace testhost {

// A demo database created once per test process in a temporary folder.
QString demoDatabase();

struct HandOffRow {
    QString name; // written as given: the caller adds the "*BDE*" marker where it wants one
    QVariant value;
    int position;
};

// The host's own connection, opened without the statements of an own module connection.
class HostConnection {
public:
    explicit HostConnection(const QString& file = demoDatabase());
    ~HostConnection();

    db::Handle handle() const;
    db::ServerContext& context();
    void writeRows(const QList<HandOffRow>& rows);
    int rowCount(); // every row of the hand-off table, marked or not
    // Runs one statement on the host's connection (the company it sets, say).
    void exec(const QString& sql);
    // The server ends the session of the host's connection (and so the module's), as an
    // administrator, a restart or a failover would; returns once it is gone. Server lane only.
    void endServerSession();

private:
    std::unique_ptr<db::Database> m_database;
};

// The module library. Unloading calls LibExit first when the test has not.
class ModuleLibrary {
public:
    ModuleLibrary();
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    static QString path();
    // Whether the library is still mapped in the process.
    static bool resident();

    void DBSync(db::Handle handle);
    void Ex_F_AfericaoTemperaturaVeicular(bool modal);
    void LibExit();
    void unload();

private:
    void* m_handle = nullptr;
    bool m_exited = false;
};

// On the host's own connection ("Test_Host"): the first column of the first row (null when
// there is none), and a statement run for its effect.
QVariant hostValue(const QString& sql, const QVariantMap& params = {});
void hostExec(const QString& sql);

// The module's Database1, found by name in the shared default session.
db::Database& moduleDatabase();

} // namespace testhost
