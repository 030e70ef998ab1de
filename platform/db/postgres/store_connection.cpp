// Connections to the server: the address, the login and its refusals, the set-up every
// connection gets, transactions, and opening again a session the server ended.
#include "platform/db/postgres/store_core.h"

#include "platform/db/oracle_errors.h"
#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/session.h"

#include <QThread>
#include <QTimeZone>
#include <algorithm>

namespace db::postgres {

namespace detail {

void notConnected()
{
    throw oraError(OraError::NotConnected);
}

Error failure(PGconn* conn, const PGresult* r, StatementKind kind)
{
    dialect::ServerFailure f;
    f.sqlState = field(r, PG_DIAG_SQLSTATE);
    f.message = field(r, PG_DIAG_MESSAGE_PRIMARY);
    if (f.message.isEmpty()) {
        f.message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (PQstatus(conn) == CONNECTION_BAD)
            f.sqlState = "08006";
    }
    f.detail = field(r, PG_DIAG_MESSAGE_DETAIL);
    f.schema = field(r, PG_DIAG_SCHEMA_NAME);
    f.table = field(r, PG_DIAG_TABLE_NAME);
    f.column = field(r, PG_DIAG_COLUMN_NAME);
    f.constraint = field(r, PG_DIAG_CONSTRAINT_NAME);
    return dialect::postgresError(f, kind);
}

void Core::close()
{
    readers.clear();
    pendingCloses.clear();
    reading = false;
    cache.clear();
    if (conn)
        PQfinish(conn);
    conn = nullptr;
}

ResultPtr Core::run(const char* sql, StatementKind kind)
{
    if (!conn)
        notConnected();
    ResultPtr r = wrap(PQexec(conn, sql));
    if (!ok(r.get()))
        throw failure(conn, r.get(), kind);
    return r;
}

bool Core::inTransaction() const
{
    if (!conn || reading)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
}

class Connection : public StoreConnection {
public:
    explicit Connection(std::shared_ptr<Core> core) : m_core(std::move(core)) {}
    ~Connection() override { m_core->close(); }

    std::unique_ptr<StoreStatement> prepare(const QString& sql) override
    {
        if (!m_core->isOpen())
            notConnected();
        m_core->ensureConnected();
        return makeStatement(m_core, m_core->prepare(sql));
    }

    void begin() override
    {
        m_core->ensureConnected();
        m_core->endReads();
        m_core->run("BEGIN");
        m_core->callerBegan = true;
    }
    void commit() override
    {
        m_core->endReads();
        try {
            m_core->run("COMMIT");
        } catch (...) {
            // Lost with its session: nothing of it is written, and nothing is left to undo.
            if (PQstatus(m_core->conn) == CONNECTION_BAD)
                m_core->callerBegan = false;
            throw;
        }
        m_core->callerBegan = false;
    }
    void rollback() override
    {
        m_core->callerBegan = false;
        // A connection the server ended has no transaction left to undo.
        if (m_core->isOpen() && PQstatus(m_core->conn) == CONNECTION_BAD)
            return;
        m_core->endReads();
        m_core->run("ROLLBACK");
        m_core->restoreKept();
        // The rollback undoes settings a block changed in the transaction; Oracle's session keeps
        // them, and so does the context, which goes to the server again.
        m_core->sentSettings.clear();
    }
    bool inTransaction() const override { return m_core->inTransaction(); }
    ServerContext& context() override { return m_core->ctx; }

    Core& core() { return *m_core; }

private:
    std::shared_ptr<Core> m_core;
};

namespace {

// Raised with each change of functions.sql, so that a database gets the new text.
constexpr int kFunctionsVersion = 10;

std::vector<ConnectionHook>& connectionHooks()
{
    static std::vector<ConnectionHook> hooks;
    return hooks;
}

// Schema ora once per database; the lock keeps two first connections from installing at once.
void installFunctions(Core& c)
{
    const char* check = "SELECT ora.ora_version() FROM pg_proc WHERE proname = 'ora_version'"
                        " AND pronamespace = to_regnamespace('ora')";
    auto current = [&] {
        ResultPtr r = c.run("SELECT count(*) FROM pg_proc WHERE proname = 'ora_version'"
                            " AND pronamespace = to_regnamespace('ora')");
        if (QByteArray(PQgetvalue(r.get(), 0, 0)) == "0")
            return 0;
        r = c.run(check);
        return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    };
    if (current() >= kFunctionsVersion)
        return;
    c.run("BEGIN");
    try {
        c.run("SELECT pg_advisory_xact_lock(4242001)");
        if (current() < kFunctionsVersion)
            c.run(dialect::postgresFunctionsSql());
        c.run("COMMIT");
    } catch (...) {
        PQclear(PQexec(c.conn, "ROLLBACK"));
        throw;
    }
}

QString literal(const QString& text)
{
    return "'" + QString(text).replace('\'', "''") + "'";
}

// Opens libpq's connection for a login; the server's refusals in Oracle's words.
PGconn* connectServer(const Login& l)
{
    std::vector<const char*> keys = {"dbname", "client_encoding", "application_name",
                                     "connect_timeout"};
    std::vector<const char*> values = {l.where.constData(), "UTF8", "morva", "10"};
    if (!l.user.isEmpty()) {
        keys.push_back("user");
        values.push_back(l.user.constData());
    }
    if (!l.secret.isEmpty()) {
        keys.push_back("password");
        values.push_back(l.secret.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn)
        throw oraError(OraError::NoListener);
    if (PQstatus(conn) != CONNECTION_OK) {
        QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        // Whatever the server's reason for refusing the login (no such role, no LOGIN, a
        // pg_hba.conf rule), Oracle's answer is the one: it tells a stranger nothing more.
        if (msg.contains("authentication failed") || msg.contains("no password supplied")
            || (msg.contains("role \"") && msg.contains("does not exist"))
            || msg.contains("is not permitted to log in") || msg.contains("pg_hba.conf")
            || msg.contains("permission denied for database"))
            throw oraError(OraError::LogonDenied);
        if (msg.contains("does not exist") && msg.contains("database"))
            throw oraError(OraError::UnknownService);
        if (!l.secret.isEmpty())
            msg.replace(QString::fromUtf8(l.secret), "***");
        throw oraError(OraError::NoListenerSaying, msg.section('\n', 0, 0));
    }
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    return conn;
}

// What every connection runs before it is handed out, a reconnection too.
void setUp(Core& core)
{
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    core.run(("SET datestyle = ISO; SET intervalstyle = postgres; SET TimeZone = "
              + literal(zone.isEmpty() ? "UTC" : zone)
              + "; SET search_path = \"$user\", public, ora, pg_catalog, oracle"
                // The register's query is costed past JIT's threshold; compiling it took longer
                // than running it on a few thousand rows.
                "; SET jit = off"
                // Index pages are read as cheaply as the rest on today's disks; the default
                // (4.0, for spinning ones) kept a paged query's first rows from coming
                // through its index in order, so that the whole result was sorted first.
                "; SET random_page_cost = 1.1")
                 .toUtf8()
                 .constData());
    installFunctions(core);
    for (const ConnectionHook& hook : connectionHooks())
        hook(*core.owner);
}

} // namespace

void Core::ensureConnected()
{
    if (!conn)
        notConnected();
    // A session the server ended has left its farewell and the end of the stream on the
    // socket; reading them costs nothing (a read that finds nothing returns at once). The
    // farewell alone is enough: the server takes the session out of its lists before it closes
    // the socket, and a change sent in between would be lost.
    for (int reads = 0; reads < 2 && PQstatus(conn) == CONNECTION_OK && !PQisBusy(conn); ++reads)
        if (!PQconsumeInput(conn))
            break;
    if ((PQstatus(conn) == CONNECTION_BAD || farewell) && !callerBegan)
        reconnect();
}

void Core::adopt(PGconn* fresh)
{
    conn = fresh;
    farewell = false;
    // libpq hands an error that arrives while idle to the notice receiver.
    PQsetNoticeReceiver(
        conn,
        [](void* self, const PGresult* r) {
            const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
            if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
                static_cast<Core*>(self)->farewell = true;
        },
        this);
}

// The server restarting or a standby being promoted takes some seconds: a few attempts with a
// growing pause (about 16 s in all), then the last refusal. What the lost session held goes
// with it: its transaction, its temporary tables' rows; the roles it enabled, the company it
// chose and the settings the routines keep are set again.
void Core::reconnect()
{
    parkReaders();
    cache.clear();
    sentSettings.clear();
    PQfinish(conn);
    conn = nullptr;
    const int pausesMs[] = {0, 250, 500, 1000, 2000, 4000, 8000};
    for (std::size_t attempt = 0;; ++attempt) {
        if (pausesMs[attempt] > 0)
            QThread::msleep(pausesMs[attempt]);
        try {
            adopt(connectServer(login));
            break;
        } catch (const Error& e) {
            if (e.oraCode() == 1017 || attempt + 1 == std::size(pausesMs))
                throw;
        }
    }
    ++generation;
    try {
        setUp(*this);
        restoreKept();
        // The roles the lost session enabled (their passwords checked then) and the national
        // settings the routines chose.
        const QByteArray roles = ctx.enabledRoles.join(',').toUtf8();
        const QByteArray group = ctx.groupChar.isNull() ? QByteArray() : QString(ctx.groupChar).toUtf8();
        const char* values[] = {roles.constData(), group.constData()};
        ResultPtr r = wrap(PQexecParams(conn, "SELECT set_config('morva.roles', $1, false), set_config('morva.group', $2, false)",
                                        2, nullptr, values, nullptr, nullptr, 0));
        if (!ok(r.get()))
            throw failure(conn, r.get(), StatementKind::Other);
    } catch (...) {
        PQfinish(conn);
        conn = nullptr;
        throw;
    }
}

} // namespace detail

using namespace detail;

bool isAddress(const QString& serverName)
{
    const QString s = serverName.trimmed();
    if (s.startsWith("postgresql://") || s.startsWith("postgres://"))
        return true;
    // key=value pairs: a file name rarely holds '=', and an existing file is tested first.
    static const QStringList keys = {"host=", "hostaddr=", "dbname=", "port=", "service="};
    for (const QString& k : keys)
        if (s.startsWith(k) || s.contains(" " + k))
            return true;
    return false;
}

QString describeAddress(const QString& address)
{
    char* err = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(address.trimmed().toUtf8().constData(), &err);
    if (err)
        PQfreemem(err);
    if (!parsed)
        return QString();
    QString database, host, port;
    for (const PQconninfoOption* o = parsed; o->keyword; ++o) {
        const QString value = o->val ? QString::fromUtf8(o->val) : QString();
        if (qstrcmp(o->keyword, "dbname") == 0)
            database = value;
        else if (qstrcmp(o->keyword, "host") == 0)
            host = value;
        else if (qstrcmp(o->keyword, "port") == 0)
            port = value;
    }
    PQconninfoFree(parsed);
    QString out = "database " + (database.isEmpty() ? QString("(the login's own)") : database);
    if (!host.isEmpty())
        out += " on " + host;
    if (!port.isEmpty())
        out += (host.isEmpty() ? " on port " : ", port ") + port;
    return out;
}

void addConnectionHook(ConnectionHook hook)
{
    connectionHooks().push_back(std::move(hook));
}

void execNative(StoreConnection& connection, const QString& sql)
{
    auto* c = dynamic_cast<Connection*>(&connection);
    if (!c)
        throw Error("not a connection of the server store");
    c->core().endReads();
    c->core().run(sql.toUtf8().constData());
}

pg_conn* nativeConnection(StoreConnection& connection)
{
    auto* c = dynamic_cast<Connection*>(&connection);
    if (!c)
        throw Error("not a connection of the server store");
    c->core().endReads();
    return c->core().conn;
}

std::unique_ptr<StoreConnection> open(const QString& address, const QString& user,
                                      const QString& password, const QString& userName)
{
    Q_ASSERT(onEngineThread());
    const QByteArray where = address.trimmed().toUtf8();
    {
        // A malformed address fails here, without libpq quoting any of it (it may hold a secret).
        char* err = nullptr;
        PQconninfoOption* parsed = PQconninfoParse(where.constData(), &err);
        if (err)
            PQfreemem(err);
        if (!parsed)
            throw oraError(OraError::UnknownConnectIdentifier);
        PQconninfoFree(parsed);
    }
    auto core = std::make_shared<Core>();
    // Oracle's user names are not case-sensitive; the server's roles are, and are kept in
    // lower case.
    core->login = {where, user.trimmed().toLower().toUtf8(), password.toUtf8()};
    core->ctx.userName = userName;
    core->adopt(connectServer(core->login));
    auto connection = std::make_unique<Connection>(core);
    core->owner = connection.get();
    setUp(*core);
    return connection;
}


} // namespace db::postgres
