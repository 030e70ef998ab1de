#include "platform/db/sqlite/sqlite_store.h"

#include "platform/db/oracle_errors.h"
#include "platform/db/session.h"
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/sqlite/prepared_statement.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <cmath>
#include <memory>
#include <sqlite3.h>
#include <unordered_map>

namespace db::sqlite {

namespace {

using dialect::StatementKind;
using dialect::Translation;

// Idle prepared statements kept per connection; enough for the statements of a screen.
constexpr int kCacheSize = 64;

[[noreturn]] void notConnected()
{
    throw oraError(OraError::NotConnected);
}

// The field type of a column from its declared type (Oracle's names, as the schema writes them);
// numbers are floating point unless declared as integers. Expressions have no declared type.
FieldType typeFromDecl(const QString& decl, int& size)
{
    size = 0;
    const qsizetype paren = decl.indexOf('(');
    const QString base = (paren < 0 ? decl : decl.left(paren)).simplified().toUpper();
    if (base.isEmpty())
        return FieldType::Unknown;
    if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "REAL"
        || base == "FLOAT" || base == "DOUBLE" || base == "DOUBLE PRECISION")
        return FieldType::Float;
    if (base == "INTEGER" || base == "INT" || base == "BIGINT" || base == "SMALLINT")
        return FieldType::Integer;
    if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "CHAR"
        || base == "NCHAR" || base == "CHARACTER" || base == "TEXT") {
        if (paren >= 0) {
            qsizetype i = paren + 1;
            while (i < decl.size() && decl[i].isSpace())
                ++i;
            for (; i < decl.size() && decl[i].isDigit(); ++i)
                size = size * 10 + decl[i].digitValue();
        }
        return FieldType::String;
    }
    if (base == "DATE" || base == "TIMESTAMP" || base == "DATETIME")
        return FieldType::DateTime;
    if (base == "BLOB" || base == "RAW" || base == "LONG RAW")
        return FieldType::Blob;
    if (base == "CLOB" || base == "NCLOB" || base == "LONG")
        return FieldType::Memo;
    // Anything else by SQLite's affinity rules.
    if (base.contains("INT"))
        return FieldType::Integer;
    if (base.contains("CHAR") || base.contains("CLOB") || base.contains("TEXT"))
        return FieldType::String;
    if (base.contains("BLOB"))
        return FieldType::Blob;
    return FieldType::Float;
}

// A translated text and its prepared SQLite statements, owned by one user at a time. A text
// with optional filters has one plan per null-ness of their binds (dialect::translatePlanned);
// each is prepared when first run and kept, so a plan made for a null is never run with a value.
struct Prepared {
    std::shared_ptr<const Translation> translation; // as written: its optional markers
    std::vector<StatementPtr> stmts;                 // of the plan for `mask`
    dialect::NullMask mask = 0;
    std::unordered_map<dialect::NullMask, std::vector<StatementPtr>> otherPlans;
    // Described when first run: whether it gives rows, its columns, whether it writes.
    bool described = false;
    bool query = false;
    bool writes = false; // or takes sequence values
    std::vector<ColumnInfo> columns;
    quint64 lastUse = 0;

    void finalize()
    {
        stmts.clear();
        otherPlans.clear();
    }
};

class Statement;

// Not noexcept, so that the standard library keeps each text's hash beside it: a statement taken
// out of the table is not hashed again for that.
struct TextHash {
    std::size_t operator()(const QString& text) const { return qHash(text); }
};
using IdleStatements = std::unordered_map<QString, Prepared, TextHash>;

// Shared by the connection and its statements, so a statement that outlives its connection
// fails cleanly instead of touching a closed handle.
struct Core {
    sqlite3* db = nullptr;
    ServerContext ctx;
    IdleStatements idle;
    quint64 tick = 0;
    std::vector<Statement*> queries; // live query statements, whose cursors may hold a read

    // Before the write lock is asked for: SQLite waits out another program's lock (the busy
    // timeout) only for a connection that reads nothing, and a read begun before another
    // program's commit can never become a write. Open cursors let go of their read and pick up
    // where they were at their next row.
    void releaseReads();

    // A cursor left part-way holds its read, and every other statement of the connection then
    // reads the file as it was when that read began: another workstation's saves, a right
    // withdrawn, would stay unseen for as long as a screen sits on its first page. The read is
    // let go when control returns to the event loop, so each user action reads the file as it
    // is; the cursor resumes at its next row. Without an event loop nothing is let go.
    void scheduleRelease()
    {
        if (releaseTimer && releaseTimer->isActive()) // at every row after the first
            return;
        // No application, no event loop: the cheap test first, as it runs at every row.
        if (!QCoreApplication::instance() || !QAbstractEventDispatcher::instance())
            return;
        if (!releaseTimer) {
            releaseTimer = std::make_unique<QTimer>();
            releaseTimer->setSingleShot(true);
            QObject::connect(releaseTimer.get(), &QTimer::timeout, [this] { releaseReads(); });
        }
        if (!releaseTimer->isActive())
            releaseTimer->start(0);
    }
    std::unique_ptr<QTimer> releaseTimer;

    ~Core() { close(); }

    bool isOpen() const { return db != nullptr; }

    void close()
    {
        idle.clear();
        if (db)
            sqlite3_close_v2(db); // outstanding statements keep it alive until they finish
        db = nullptr;
    }

    [[noreturn]] void fail(StatementKind kind, sqlite3* handle = nullptr) const
    {
        sqlite3* h = handle ? handle : db;
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        throw dialect::storeError(msg, sqlite3_extended_errcode(h), kind, QString(), h);
    }

    void exec(const char* sql)
    {
        if (!db)
            notConnected();
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(StatementKind::Other);
    }

    // Prepares every statement of a translated text into p.stmts.
    void prepareAll(const std::string& text, Prepared& p)
    {
        const char* sql = text.c_str();
        const char* end = sql + text.size();
        while (sql < end) {
            sqlite3_stmt* s = nullptr;
            const char* tail = nullptr;
            if (sqlite3_prepare_v3(db, sql, int(end - sql), SQLITE_PREPARE_PERSISTENT, &s, &tail) != SQLITE_OK)
                fail(p.translation->kind);
            if (s) // null for blanks and comments
                p.stmts.emplace_back(s);
            if (!tail || tail <= sql)
                break;
            sql = tail;
        }
    }

    // Makes the plan of `mask` p's current one, preparing it the first time; the statements of
    // the plan it replaces are kept, reset and unbound.
    void choosePlan(const QString& sql, Prepared& p, dialect::NullMask mask)
    {
        if (mask == p.mask && !p.stmts.empty())
            return;
        for (const StatementPtr& s : p.stmts) {
            sqlite3_reset(s.get());
            sqlite3_clear_bindings(s.get());
        }
        if (!p.stmts.empty())
            p.otherPlans[p.mask] = std::move(p.stmts);
        p.stmts.clear();
        p.mask = mask;
        if (auto it = p.otherPlans.find(mask); it != p.otherPlans.end()) {
            p.stmts = std::move(it->second);
            p.otherPlans.erase(it);
            return;
        }
        const auto planned = p.translation->optionalMarkers.empty()
                                 ? p.translation
                                 : dialect::translatePlanned(sql, dialect::sqliteBackend(), mask);
        for (const std::string& text : planned->statements)
            prepareAll(text, p);
    }

    // The statement's entry goes back as it came out, without a new allocation.
    void giveBack(IdleStatements::node_type entry)
    {
        Prepared& p = entry.mapped();
        for (const StatementPtr& s : p.stmts) {
            sqlite3_reset(s.get());
            sqlite3_clear_bindings(s.get());
        }
        if (!db)
            return; // finalized with the entry
        if (idle.size() >= kCacheSize && !idle.count(entry.key())) {
            auto oldest = idle.begin();
            for (auto it = idle.begin(); it != idle.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse)
                    oldest = it;
            idle.erase(oldest);
        }
        p.lastUse = ++tick;
        idle.insert(std::move(entry)); // a twin already back keeps its place; this one goes
    }
};

QString columnName(const Translation& t, const char* raw)
{
    const QString name = QString::fromUtf8(raw);
    // Oracle reports unquoted names in capitals and quoted ones as written.
    return t.quotedNames.contains(name) ? name : name.toUpper();
}

class Statement : public StoreStatement {
public:
    Statement(std::shared_ptr<Core> core, IdleStatements::node_type entry)
        : m_core(std::move(core)), m_entry(std::move(entry)), m_p(m_entry.mapped())
    {
        if (!m_p.described)
            describe();
        if (m_p.query)
            m_core->queries.push_back(this);
    }

    ~Statement() override
    {
        if (m_p.query)
            std::erase(m_core->queries, this);
        for (const StatementPtr& held : m_p.stmts)
            sqlite3_reset(held.get());
        endWrite(true);
        m_core->giveBack(std::move(m_entry));
    }

    bool isQuery() const override { return m_p.query; }
    int columnCount() const override { return int(m_p.columns.size()); }
    ColumnInfo column(int i) const override { return m_p.columns.at(size_t(i)); }

    void bind(int n, const QVariant& v) override
    {
        if (m_started)
            reset();
        if (!m_p.translation->optionalMarkers.empty() && n >= 1) {
            if (m_binds.size() < std::size_t(n))
                m_binds.resize(std::size_t(n));
            m_binds[std::size_t(n - 1)] = v;
        }
        for (const StatementPtr& held : m_p.stmts) {
            sqlite3_stmt* s = held.get();
            if (n > sqlite3_bind_parameter_count(s))
                continue;
            if (bindOne(s, n, v) != SQLITE_OK)
                m_core->fail(m_p.translation->kind);
        }
    }

    bool step() override
    {
        if (!m_core->isOpen())
            notConnected();
        if (!m_started) {
            planForBinds();
            beginWrite();
        }
        m_started = true;
        return m_p.query ? stepQuery() : (runAll(), false);
    }

    QVariant value(int i) const override
    {
        const StoreCell c = cell(i);
        switch (c.kind) {
        case StoreCell::Integer: return QVariant(c.integer);
        case StoreCell::Real: return QVariant(c.real);
        case StoreCell::Text: return QVariant(QString::fromUtf8(c.data, c.size));
        case StoreCell::Bytes: return QVariant(QByteArray(c.data, c.size));
        default: return QVariant();
        }
    }

    StoreCell cell(int i) const override
    {
        // One locked call per cell instead of three: a connection is only ever used from one
        // thread, so reading the unprotected value right away is safe.
        sqlite3_value* v = sqlite3_column_value(m_p.stmts[0].get(), i);
        StoreCell c;
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            c.kind = StoreCell::Integer;
            c.integer = sqlite3_value_int64(v);
            return c;
        case SQLITE_FLOAT: {
            // The store's own arithmetic (SUM, a literal past the range) may reach infinity;
            // Oracle has no such number.
            const double d = sqlite3_value_double(v);
            if (pastNumberRange(d))
                throw oraError(OraError::NumericOverflow);
            c.kind = StoreCell::Real;
            c.real = roundSignificant(d); // the store's own SUM and AVG add binary noise
            return c;
        }
        case SQLITE_TEXT:
            c.kind = StoreCell::Text;
            c.data = reinterpret_cast<const char*>(sqlite3_value_text(v));
            c.size = sqlite3_value_bytes(v);
            return c;
        case SQLITE_BLOB:
            c.kind = StoreCell::Bytes;
            c.data = static_cast<const char*>(sqlite3_value_blob(v));
            c.size = sqlite3_value_bytes(v);
            return c;
        default: c.kind = StoreCell::Null; return c;
        }
    }

    void reset() override
    {
        for (const StatementPtr& held : m_p.stmts)
            sqlite3_reset(held.get());
        endWrite(true);
        m_started = m_done = m_parked = false;
        m_rows = 0;
    }

    qint64 rowsAffected() const override { return m_changes; }

    // Ends the read of a cursor part-way through its rows; the next step resumes it.
    void park()
    {
        if (!m_started || m_done || m_parked || m_ownTransaction)
            return;
        sqlite3_reset(m_p.stmts[0].get());
        m_parked = true;
    }

private:
    void describe()
    {
        const auto kind = m_p.translation->kind;
        m_p.query = kind != StatementKind::Block && m_p.stmts.size() == 1
                    && sqlite3_column_count(m_p.stmts[0].get()) > 0;
        if (m_p.query) {
            sqlite3_stmt* s = m_p.stmts[0].get();
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const char* decl = sqlite3_column_decltype(s, i);
                int size = 0;
                const FieldType type = typeFromDecl(decl ? QString::fromUtf8(decl) : QString(), size);
                m_p.columns.push_back({columnName(*m_p.translation, sqlite3_column_name(s, i)), type, size});
            }
        }
        for (const StatementPtr& held : m_p.stmts)
            m_p.writes = m_p.writes || !sqlite3_stmt_readonly(held.get());
        // A sequence writes from inside a query.
        for (const std::string& text : m_p.translation->statements)
            m_p.writes = m_p.writes || text.find("ora_nextval(") != std::string::npos;
        m_p.described = true;
    }

    // What bindOne binds as NULL: a null value, and Oracle's empty text.
    static bool bindsNull(const QVariant& v)
    {
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    }

    // The plan for the null-ness of the optional filters' binds, with every bind made again
    // on it when it is another than the last run's.
    void planForBinds()
    {
        const auto& markers = m_p.translation->optionalMarkers;
        if (markers.empty())
            return;
        const dialect::NullMask mask = dialect::nullMask(*m_p.translation, [&](int n) {
            return std::size_t(n) > m_binds.size() || bindsNull(m_binds[std::size_t(n - 1)]);
        });
        if (mask == m_p.mask)
            return;
        m_core->choosePlan(m_entry.key(), m_p, mask);
        for (const StatementPtr& held : m_p.stmts)
            for (std::size_t n = 1; n <= m_binds.size(); ++n)
                if (int(n) <= sqlite3_bind_parameter_count(held.get())
                    && bindOne(held.get(), int(n), m_binds[n - 1]) != SQLITE_OK)
                    m_core->fail(m_p.translation->kind);
    }

    static int bindOne(sqlite3_stmt* s, int n, const QVariant& v)
    {
        if (bindsNull(v))
            return sqlite3_bind_null(s, n);
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString text = v.toString();
            const QByteArray utf8 = text.toUtf8();
            return sqlite3_bind_text(s, n, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QDateTime: {
            const QByteArray t = v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
            return sqlite3_bind_text(s, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QDate: {
            const QByteArray t = v.toDate().toString("yyyy-MM-dd 00:00:00").toUtf8();
            return sqlite3_bind_text(s, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::Bool: return sqlite3_bind_int(s, n, v.toBool() ? 1 : 0);
        case QMetaType::Double:
        case QMetaType::Float: return sqlite3_bind_double(s, n, v.toDouble());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return sqlite3_bind_int64(s, n, v.toLongLong());
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(s, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            return sqlite3_bind_text(s, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }

    bool stepQuery()
    {
        if (m_done)
            return false;
        sqlite3_stmt* s = m_p.stmts[0].get();
        if (m_parked) {
            m_parked = false;
            for (qint64 i = 0; i < m_rows; ++i) {
                const int rc = sqlite3_step(s);
                if (rc == SQLITE_DONE) { // fewer rows than were delivered now
                    m_done = true;
                    return false;
                }
                if (rc != SQLITE_ROW)
                    fail(s);
            }
        }
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ABORT_ROLLBACK && resume())
            rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            ++m_rows;
            // A sequence value is handed out for good, as Oracle's: committed before the row
            // is, or the statement fails (a full disk), so that no key is given twice.
            if (m_ownTransaction && m_rows == 1)
                commitOwn(s);
            if (!m_ownTransaction && sqlite3_get_autocommit(m_core->db))
                m_core->scheduleRelease();
            return true;
        }
        if (rc == SQLITE_DONE) {
            m_done = true;
            endWrite(true);
            return false;
        }
        fail(s);
    }

    // Outside a transaction, a statement that writes takes the write lock before it reads
    // anything: a lock upgraded halfway would fail at once instead of waiting its turn.
    void beginWrite()
    {
        if (!m_p.writes || !sqlite3_get_autocommit(m_core->db))
            return;
        m_core->releaseReads();
        m_core->exec("BEGIN IMMEDIATE");
        m_ownTransaction = true;
    }

    void commitOwn(sqlite3_stmt* s)
    {
        m_ownTransaction = false;
        if (sqlite3_get_autocommit(m_core->db) || sqlite3_exec(m_core->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return;
        m_ownTransaction = true;
        fail(s);
    }

    void endWrite(bool commit)
    {
        if (!m_ownTransaction)
            return;
        m_ownTransaction = false;
        if (sqlite3_get_autocommit(m_core->db))
            return;
        if (commit && sqlite3_exec(m_core->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return;
        sqlite3_exec(m_core->db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    // A rollback on the connection aborts its open cursors; an Oracle cursor survives it, so
    // run the query again and skip the rows already delivered.
    bool resume()
    {
        sqlite3_stmt* s = m_p.stmts[0].get();
        sqlite3_reset(s);
        for (qint64 i = 0; i < m_rows; ++i)
            if (sqlite3_step(s) != SQLITE_ROW)
                return false;
        return true;
    }

    void runAll()
    {
        if (m_done)
            return;
        m_changes = 0;
        // An anonymous block is one statement to Oracle: a failure undoes all of it.
        const bool atomic = m_p.stmts.size() > 1;
        if (atomic)
            m_core->exec("SAVEPOINT morva_block");
        for (const StatementPtr& held : m_p.stmts) {
            sqlite3_stmt* s = held.get();
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                if (!atomic)
                    fail(s);
                try {
                    fail(s);
                } catch (...) {
                    sqlite3_exec(m_core->db, "ROLLBACK TO morva_block; RELEASE morva_block",
                                 nullptr, nullptr, nullptr);
                    throw;
                }
            }
            if (sqlite3_stmt_readonly(s) == 0)
                m_changes += sqlite3_changes64(m_core->db);
            sqlite3_reset(s);
        }
        if (atomic)
            m_core->exec("RELEASE morva_block");
        m_done = true;
        if (m_ownTransaction) {
            m_ownTransaction = false;
            try {
                m_core->exec("COMMIT");
            } catch (...) {
                sqlite3_exec(m_core->db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }

    [[noreturn]] void fail(sqlite3_stmt* s)
    {
        // Read the message before reset, which may replace it.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_core->db));
        const int code = sqlite3_extended_errcode(m_core->db);
        const QString text = QString::fromUtf8(sqlite3_sql(s));
        sqlite3_reset(s);
        m_done = true;
        endWrite(false);
        throw dialect::storeError(msg, code, m_p.translation->kind, text, m_core->db);
    }

    std::shared_ptr<Core> m_core;
    IdleStatements::node_type m_entry; // the cache's entry, while the statement is out of it
    Prepared& m_p;
    std::vector<QVariant> m_binds; // kept for a change of plan, when the text has optional filters
    bool m_started = false, m_done = false;
    bool m_parked = false;           // its read ended by releaseReads, to be resumed
    bool m_ownTransaction = false;   // began by this statement, ended with it
    qint64 m_rows = 0;
    qint64 m_changes = 0;
};

void Core::releaseReads()
{
    if (!db || sqlite3_txn_state(db, nullptr) != SQLITE_TXN_READ)
        return;
    for (Statement* s : queries)
        s->park();
}

class Connection : public StoreConnection {
public:
    explicit Connection(std::shared_ptr<Core> core) : m_core(std::move(core)) {}
    ~Connection() override { m_core->close(); }

    std::unique_ptr<StoreStatement> prepare(const QString& sql) override
    {
        if (!m_core->isOpen())
            notConnected();
        if (auto it = m_core->idle.find(sql); it != m_core->idle.end())
            return std::make_unique<Statement>(m_core, m_core->idle.extract(it));
        Prepared p;
        p.translation = dialect::translate(sql, dialect::sqliteBackend());
        try {
            // Optional filters: first the plan for binds left null, which describes the columns
            // as any plan would.
            const std::size_t optional = p.translation->optionalMarkers.size();
            m_core->choosePlan(sql, p, optional ? dialect::NullMask((1u << optional) - 1) : 0);
        } catch (const Error& e) {
            p.finalize();
            if (e.message() == oraError(OraError::SyntaxError).message())
                throw oraError(OraError::SyntaxErrorIn, sql.simplified());
            throw;
        } catch (...) {
            p.finalize();
            throw;
        }
        IdleStatements entry;
        entry.emplace(sql, std::move(p));
        return std::make_unique<Statement>(m_core, entry.extract(entry.begin()));
    }

    void begin() override
    {
        m_core->releaseReads();
        m_core->exec("BEGIN IMMEDIATE");
    }
    void commit() override { m_core->exec("COMMIT"); }
    void rollback() override { m_core->exec("ROLLBACK"); }
    bool inTransaction() const override
    {
        return m_core->isOpen() && sqlite3_get_autocommit(m_core->db) == 0;
    }
    ServerContext& context() override { return m_core->ctx; }

private:
    std::shared_ptr<Core> m_core;
};

} // namespace

namespace {
std::vector<ConnectionHook>& connectionHooks()
{
    static std::vector<ConnectionHook> hooks;
    return hooks;
}
} // namespace

void addConnectionHook(ConnectionHook hook)
{
    connectionHooks().push_back(std::move(hook));
}

void setUpConnection(sqlite3* db, ServerContext* ctx)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    // Reading the schema also tells a file that is not a database at once.
    if (sqlite3_exec(db, "PRAGMA foreign_keys=ON; SELECT count(*) FROM sqlite_master;", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        throw dialect::storeError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db),
                                  StatementKind::Other, QString(), db);
    // Several programs on one file: with a write-ahead log, readers never hold off a writer's
    // commit, so a screen with a list open does not stop another workstation saving. The mode
    // stays with the file; a file another program keeps in the old mode is left as it is.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    dialect::registerFunctions(db, ctx);
    for (const ConnectionHook& hook : connectionHooks())
        hook(db, ctx);
}

std::unique_ptr<StoreConnection> open(const QString& path, const QString& userName)
{
    Q_ASSERT(onEngineThread());
    auto core = std::make_shared<Core>();
    core->ctx.userName = userName;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &core->db,
                                   SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = core->db ? QString::fromUtf8(sqlite3_errmsg(core->db))
                                     : QString::fromUtf8(sqlite3_errstr(rc));
        throw dialect::storeError(msg, rc, StatementKind::Other, QString(), core->db);
    }
    setUpConnection(core->db, &core->ctx);
    return std::make_unique<Connection>(std::move(core));
}

} // namespace db::sqlite
