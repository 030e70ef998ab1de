/*
 * Test helpers for the module suite: a demo database built once per process, a host connection
 * registered under the name Test_Host, and a wrapper that dlopens the module library and calls its
 * exports by name. writeRows, rowCount, hostValue and hostExec all run their queries on Test_Host,
 * so they reach whatever connection a HostConnection opened under that name. ModuleLibrary calls
 * LibExit once before dlclose, unless the test has already called it.
 */
#include "support_module.h"

#include "database/demo/demo.h"
#include "platform/db/database.h"
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "suite/sql_vocabulary.h"
#include "tests/support/support_lanes.h"
#include "tests/support/support_server.h"
#include "tests/support/base_suite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <stdexcept>

namespace testhost {

namespace {
// HostConnection registers its database under this name; every Test_Host query finds the
// connection only through it.
const QString kHostDatabase = QStringLiteral("Test_Host");

// Looks the export up on every call instead of caching it. A missing name throws a runtime_error
// that names the export, rather than returning a null pointer for the caller to invoke.
template <class F>
F symbol(void* handle, const char* name)
{
    void* p = dlsym(handle, name);
    if (!p)
        throw std::runtime_error(std::string("no export ") + name);
    return reinterpret_cast<F>(p);
}
} // namespace

QString demoDatabase()
{
    // Function-local statics are built once, on the first call. dir is declared before path, so it
    // already exists when the lambda asks for a file inside it, and the folder is removed at
    // process exit.
    static QTemporaryDir dir;
    static const QString path = [] {
        morva::demo::Options options;
        options.gaugings = 20;
        // On the server lane the demo goes into a new database on the test cluster and the
        // returned value is a connection string, not a file path; the temporary folder then stays
        // unused.
        if (teste::noServidor()) {
            // The same demo in a database of its own on the test cluster.
            const QString address = testserver::createDatabase(QStringLiteral("demo"));
            morva::demo::createDemo(address + QStringLiteral(" user=tester"), options);
            lanes::ensureLogin(QStringLiteral("MORVA"));
            return address;
        }
        const QString file = dir.filePath("demo.db");
        morva::demo::createDemo(file, options);
        return file;
    }();
    return path;
}

HostConnection::HostConnection(const QString& file) : m_database(std::make_unique<db::Database>())
{
    m_database->setDatabaseName(kHostDatabase);
    m_database->setDriverName("ORACLE");
    m_database->setParams({"SERVER NAME=" + file, "USER NAME=MORVA"});
    m_database->open();
}

HostConnection::~HostConnection() = default;

db::Handle HostConnection::handle() const { return m_database->handle(); }

db::ServerContext& HostConnection::context() { return m_database->connection().context(); }

void HostConnection::writeRows(const QList<HandOffRow>& rows)
{
    db::Query q;
    q.setDatabaseName(kHostDatabase);
    q.setSqlText("insert into morva.morva_session (name, c_value, n_value) values (:name, :c_value, :n_value)");
    for (const HandOffRow& row : rows) {
        q.paramByName("name").setAsString(row.name);
        q.paramByName("c_value").setValue(row.value);
        q.paramByName("n_value").setAsInteger(row.position);
        q.execSQL();
    }
}

int HostConnection::rowCount()
{
    db::Query q;
    q.setDatabaseName(kHostDatabase);
    q.setSqlText("select count(*) n from morva.morva_session");
    q.open();
    return int(q.fieldByName("N").asInteger());
}

void HostConnection::exec(const QString& sql) { hostExec(sql); }

void HostConnection::endServerSession()
{
    // Takes the backend PID of this connection's own libpq connection, so the admin connection
    // terminates only this session.
    const QString pid = QString::number(PQbackendPID(db::postgres::nativeConnection(m_database->connection())));
    testserver::admin("SELECT pg_terminate_backend(" + pid + ")");
    QElapsedTimer espera;
    espera.start();
    // pg_terminate_backend can return before the backend is gone, so this polls pg_stat_activity
    // every 20 ms until the PID has no row. It throws after 10 s, which is at most about 500
    // polls.
    while (testserver::nativeRows("select count(*) from pg_stat_activity where pid = " + pid) != QStringList{"0"}) {
        if (espera.elapsed() > 10000)
            throw std::runtime_error("the server did not end the session");
        QThread::msleep(20);
    }
}

ModuleLibrary::ModuleLibrary()
{
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at
    // the first call. RTLD_LOCAL keeps the module's symbols out of the global namespace.
    m_handle = dlopen(QFile::encodeName(path()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
}

ModuleLibrary::~ModuleLibrary() { unload(); }

QString ModuleLibrary::path()
{
    return QDir(qEnvironmentVariable("MORVA_BIN_DIR")).filePath("libmorva_afericao.so");
}

bool ModuleLibrary::resident()
{
    // RTLD_NOLOAD returns a handle only when the library is already mapped and never loads it. The
    // dlclose gives back the reference that this dlopen took.
    void* h = dlopen(QFile::encodeName(path()).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

void ModuleLibrary::DBSync(db::Handle handle)
{
    // The export takes three 32-bit words; the handle goes in the middle, with zero on either
    // side.
    symbol<void (*)(std::uint32_t, std::uint32_t, std::uint32_t)>(m_handle, "DBSync")(0, handle, 0);
}

void ModuleLibrary::Ex_F_AfericaoTemperaturaVeicular(bool modal)
{
    symbol<void (*)(std::uint32_t, std::uint8_t)>(m_handle, "Ex_F_AfericaoTemperaturaVeicular")(
        0, modal ? 1 : 0);
}

void ModuleLibrary::LibExit()
{
    // Set before the call, so unload does not call LibExit a second time even if the symbol lookup
    // throws.
    m_exited = true;
    symbol<void (*)()>(m_handle, "LibExit")();
}

void ModuleLibrary::unload()
{
    // Once the handle is cleared, further calls do nothing, so unloading by hand and then
    // destroying the object is harmless.
    if (!m_handle)
        return;
    if (!m_exited)
        LibExit();
    dlclose(m_handle);
    m_handle = nullptr;
}

QVariant hostValue(const QString& sql, const QVariantMap& params)
{
    db::Query q;
    q.setDatabaseName(kHostDatabase);
    q.setSqlText(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.paramByName(it.key()).setValue(it.value());
    q.open();
    // Returns a null QVariant when there are no rows; otherwise it reads only column 0 of the
    // first row.
    return q.eof() ? QVariant() : q.field(0).value();
}

void hostExec(const QString& sql)
{
    db::Query q;
    q.setDatabaseName(kHostDatabase);
    q.setSqlText(sql);
    q.execSQL();
}

db::Database& moduleDatabase()
{
    // Throws instead of returning null when no database of that name is registered in the default
    // session.
    db::Database* d = db::Session::defaultSession().findDatabase(morva::sql::kDataBase);
    if (!d)
        throw std::runtime_error("the module's Data_Base is not registered");
    return *d;
}

} // namespace testhost
