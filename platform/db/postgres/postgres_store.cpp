#include "platform/db/postgres/postgres_store.h"

#include "platform/db/oracle_errors.h"
#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/session.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QTimeZone>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <unordered_map>

namespace db::postgres {

namespace {

using dialect::StatementKind;
using dialect::Translation;

// Server-side prepared statements kept per connection; those no statement holds are dropped
// past this number.
constexpr std::size_t kCacheSize = 256;
// Rows a server cursor hands over at first, growing fourfold a page up to the largest: a grid
// paints its first page at once, and reading to the end takes few round trips.
constexpr int kFirstPage = 64;
constexpr int kLargestPage = 16384;
// Raised with each change of functions.sql, so that a database gets the new text.
constexpr int kFunctionsVersion = 9;

// Type numbers of the server's built-in types.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700,
    kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
    kTimestampTz = 1184, kNumeric = 1700,
};

[[noreturn]] void notConnected()
{
    throw oraError(OraError::NotConnected);
}

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

ResultPtr wrap(PGresult* r)
{
    return ResultPtr(r, &PQclear);
}

QString field(const PGresult* r, int code)
{
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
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

bool ok(const PGresult* r)
{
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

FieldType typeOf(Oid type, int mod, bool column, int& size)
{
    size = 0;
    if (!column)
        return FieldType::Unknown; // an expression: typed by its values, as on the embedded store
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kBool: return FieldType::Integer;
    case kNumeric:
    case kFloat4:
    case kFloat8: return FieldType::Float;
    case kVarchar:
    case kBpchar:
        size = mod > 4 ? mod - 4 : 0;
        return FieldType::String;
    case kText: return FieldType::Memo;
    case kDate:
    case kTimestamp:
    case kTimestampTz: return FieldType::DateTime;
    case kBytea: return FieldType::Blob;
    default: return FieldType::String;
    }
}

// ?1, ?2, ... of the translation as $1, $2, ...; quoted text and names are left alone.
std::string withServerMarkers(const std::string& sql, int& highest, std::vector<bool>& used)
{
    std::string out;
    out.reserve(sql.size());
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            out += c;
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            int n = 0;
            std::size_t j = i + 1;
            for (; j < sql.size() && sql[j] >= '0' && sql[j] <= '9'; ++j)
                n = n * 10 + (sql[j] - '0');
            highest = std::max(highest, n);
            if (used.size() < std::size_t(n) + 1)
                used.resize(std::size_t(n) + 1);
            used[std::size_t(n)] = true;
            out += '$' + sql.substr(i + 1, j - i - 1);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Markers the text does not use still need a type; the server infers the others.
std::vector<Oid> markerTypes(int params, const std::vector<bool>& used)
{
    std::vector<Oid> types(std::size_t(params), 0);
    for (int n = 1; n <= params; ++n)
        if (std::size_t(n) >= used.size() || !used[std::size_t(n)])
            types[std::size_t(n - 1)] = kText;
    return types;
}

struct Part {
    std::string name;     // of the server's prepared statement; empty: run as text
    std::string text;
    int params = 0;
    // Literals the text takes as parameters, so that they reach neither the server's log of a
    // failed statement nor its list of running ones.
    std::vector<QByteArray> literals;
};

// The text with each quoted literal as a parameter $1, $2, ... whose value goes to values.
std::string literalsAsParameters(const std::string& sql, std::vector<QByteArray>& values)
{
    std::string out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '"') {
            const std::size_t close = sql.find('"', i + 1);
            const std::size_t end = close == std::string::npos ? sql.size() : close + 1;
            out += sql.substr(i, end - i);
            i = end - 1;
            continue;
        }
        if (c != '\'') {
            out += c;
            continue;
        }
        QByteArray value;
        std::size_t j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql[j] == '\'') {
                if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                    value += '\'';
                    ++j;
                    continue;
                }
                break;
            }
            value += sql[j];
        }
        values.push_back(value);
        out += "CAST($" + std::to_string(values.size()) + " AS text)";
        i = j;
    }
    return out;
}

struct Prepared {
    QString sql;       // as the caller wrote it, to prepare it again on a new connection
    int generation = 0; // of the connection its parts were prepared on
    std::shared_ptr<const Translation> translation;
    std::vector<Part> parts;
    std::vector<ColumnInfo> columns;
    bool query = false;
    std::vector<Oid> markerTypes; // as the server settled them, for the cursor's DECLARE
};

class Statement;

int& idleReadLimit()
{
    static int ms = 30000;
    return ms;
}

std::vector<QByteArray>& sessionSettings()
{
    static std::vector<QByteArray> names;
    return names;
}

// Shared by the connection and its statements, so a statement that outlives its connection
// fails cleanly instead of touching a closed handle.
// What a connection was opened with, to open it again after the server dropped it. The
// password stays in memory for that alone: it is never logged or shown.
struct Login {
    QByteArray where, user, secret;
};

class Connection;

struct Core {
    PGconn* conn = nullptr;
    ServerContext ctx;
    Login login;
    Connection* owner = nullptr;   // for the connection hooks of a reconnection
    int generation = 0;            // connections opened so far, less one
    bool callerBegan = false;      // a transaction of the caller's is open, or was when lost
    std::unordered_map<QString, std::shared_ptr<Prepared>> cache;
    int nextName = 0;
    QString sentSettings;
    // Queries outside a transaction read through server cursors, a page at a time, in a
    // transaction of the store's own; anything else on the connection ends it first
    // (endReads), and the cursors it held resume where they were. Once no cursor is left it
    // ends when control returns to the event loop, so that the queries of one event share it.
    bool reading = false;
    std::vector<Statement*> readers;
    int nextCursor = 0;
    std::vector<std::string> pendingCloses; // of cursors read to their end, sent with the next command
    // The values of sessionSettings() as the last block left them; null for one never set.
    std::vector<std::optional<QByteArray>> kept;
    // A reading transaction left idle (a screen open on its first page) holds back the server's
    // cleanup of old row versions and the DDL of other sessions: past idleReadLimit() it ends,
    // and its cursors resume at their next step. Without an event loop it ends as soon as no
    // cursor is left.
    std::unique_ptr<QTimer> idleReads;

    void scheduleEndOfReads()
    {
        if (!reading)
            return;
        if (!QAbstractEventDispatcher::instance()) {
            if (readers.empty())
                endReads();
            return;
        }
        if (!idleReads) {
            idleReads = std::make_unique<QTimer>();
            idleReads->setSingleShot(true);
            QObject::connect(idleReads.get(), &QTimer::timeout, [this] { endReads(); });
        }
        idleReads->start(readers.empty() ? 0 : idleReadLimit());
    }

    // A command of the reading transaction (FETCH, MOVE), after the closes pending.
    ResultPtr readCommand(const std::string& sql)
    {
        std::string text;
        for (const std::string& close : pendingCloses)
            text += close + "; ";
        pendingCloses.clear();
        return wrap(PQexec(conn, (text + sql).c_str()));
    }

    ~Core() { close(); }

    bool isOpen() const { return conn != nullptr; }

    void endReads();

    // Before a statement outside a transaction of the caller's: a connection the server ended
    // (its session killed, a restart, a failover) is opened again and set up as it was. A
    // transaction's loss is not hidden: its statement fails, and so does its commit.
    void ensureConnected();
    void reconnect();

    void close()
    {
        readers.clear();
        pendingCloses.clear();
        reading = false;
        cache.clear();
        if (conn)
            PQfinish(conn);
        conn = nullptr;
    }

    ResultPtr run(const char* sql, StatementKind kind = StatementKind::Other)
    {
        if (!conn)
            notConnected();
        ResultPtr r = wrap(PQexec(conn, sql));
        if (!ok(r.get()))
            throw failure(conn, r.get(), kind);
        return r;
    }

    // A transaction of the caller's; the store's reading one is none.
    bool inTransaction() const
    {
        if (!conn || reading)
            return false;
        const PGTransactionStatusType s = PQtransactionStatus(conn);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }

    QString pinnedClock() const
    {
        return ctx.pinnedClock ? ctx.pinnedClock->toString("yyyy-MM-dd HH:mm:ss") : QString();
    }

    QString settingsKey() const
    {
        return ctx.userName + '\n' + pinnedClock() + '\n' + ctx.decimalChar;
    }

    // The session's user, pinned clock and decimal character, as the functions read them.
    void sendSettings()
    {
        const QString now = pinnedClock();
        const QString wanted = settingsKey();
        if (wanted == sentSettings)
            return;
        const QByteArray user = ctx.userName.toUtf8(), at = now.toUtf8(),
                         decimal = QString(ctx.decimalChar).toUtf8();
        const char* values[] = {user.constData(), at.constData(), decimal.constData()};
        ResultPtr r = wrap(PQexecParams(
            conn,
            "SELECT set_config('morva.user', $1, false), set_config('morva.now', $2, false),"
            " set_config('morva.decimal', $3, false)",
            3, nullptr, values, nullptr, nullptr, 0));
        if (!ok(r.get()))
            throw failure(conn, r.get(), StatementKind::Other);
        sentSettings = wanted;
    }

    // A routine a block calls may change the session's numeric characters (morva.decimal,
    // morva.group) or its roles (morva.roles, comma-separated); the context follows the server.
    void readSettings()
    {
        std::string sql = "SELECT current_setting('morva.decimal', true), current_setting('morva.group', true),"
                          " current_setting('morva.roles', true)";
        const std::vector<QByteArray>& names = sessionSettings();
        for (const QByteArray& name : names)
            sql += ", current_setting('" + name.toStdString() + "', true)";
        ResultPtr r = run(sql.c_str());
        kept.assign(names.size(), std::nullopt);
        for (std::size_t k = 0; k < names.size(); ++k)
            if (!PQgetisnull(r.get(), 0, int(k) + 3))
                kept[k] = QByteArray(PQgetvalue(r.get(), 0, int(k) + 3));
        auto setting = [&](int i) {
            return PQgetisnull(r.get(), 0, i) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), 0, i));
        };
        const QString decimal = setting(0), group = setting(1), roles = setting(2);
        const bool sentInStep = sentSettings == settingsKey();
        if (!decimal.isEmpty())
            ctx.decimalChar = decimal.at(0);
        if (!group.isEmpty())
            ctx.groupChar = group.at(0);
        if (!PQgetisnull(r.get(), 0, 2))
            ctx.enabledRoles = roles.split(',', Qt::SkipEmptyParts);
        if (sentInStep)
            sentSettings = settingsKey();
    }

    // After a rollback: the kept settings as the blocks before it left them.
    void restoreKept()
    {
        const std::vector<QByteArray>& names = sessionSettings();
        std::string sql = "SELECT 1";
        std::vector<const char*> values;
        for (std::size_t k = 0; k < kept.size() && k < names.size(); ++k) {
            if (!kept[k])
                continue;
            values.push_back(kept[k]->constData());
            sql += ", set_config('" + names[k].toStdString() + "', $" + std::to_string(values.size()) + ", false)";
        }
        if (values.empty())
            return;
        ResultPtr r = wrap(PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                        nullptr, 0));
        if (!ok(r.get()))
            throw failure(conn, r.get(), StatementKind::Other);
    }

    std::shared_ptr<Prepared> prepare(const QString& sql)
    {
        if (auto it = cache.find(sql); it != cache.end())
            return it->second;
        auto p = std::make_shared<Prepared>();
        p->sql = sql;
        p->generation = generation;
        p->translation = dialect::translate(sql, dialect::postgresBackend());
        // Typing markers may take failed attempts, which would spoil a transaction around them
        // (the caller's, or the store's own while a cursor reads on).
        const bool guarded = PQtransactionStatus(conn) == PQTRANS_INTRANS;
        if (guarded)
            run("SAVEPOINT morva_prepare");
        try {
            prepareParts(*p);
        } catch (...) {
            if (guarded)
                PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT morva_prepare; RELEASE SAVEPOINT morva_prepare"));
            throw;
        }
        if (guarded)
            run("RELEASE SAVEPOINT morva_prepare");
        remember(sql, p);
        return p;
    }

private:
    void prepareParts(Prepared& p)
    {
        const bool secret = p.translation->carriesSecret;
        for (const std::string& text : p.translation->statements) {
            Part part;
            std::vector<bool> used;
            if (p.translation->kind == StatementKind::Other)
                part.text = dialect::postgresDdl(QString::fromStdString(text)).toStdString();
            else
                part.text = text;
            part.text = withServerMarkers(part.text, part.params, used);
            if (secret) {
                part.text = literalsAsParameters(part.text, part.literals);
            } else if (p.translation->kind != StatementKind::Other || part.params > 0) {
                part.name = "morva_" + std::to_string(++nextName);
                prepareOne(part, markerTypes(part.params, used), p.translation->kind);
            }
            p.parts.push_back(std::move(part));
        }
        if (p.translation->kind != StatementKind::Block && p.parts.size() == 1
            && !p.parts[0].name.empty())
            describe(p);
    }

    void prepareOne(const Part& part, std::vector<Oid> types, StatementKind kind)
    {
        // A marker nothing around gives a type (SELECT ?1 FROM dual), or one read first where
        // nothing does and later where something does (DECODE(?1, NULL, col, ?1)), is read as
        // text, or as a number where text does not fit; one marker at a time, so the others
        // keep the types the server infers for them.
        int retyped = 0;
        for (std::size_t tries = 0;; ++tries) {
            ResultPtr r = wrap(PQprepare(conn, part.name.c_str(), part.text.c_str(), part.params,
                                         types.data()));
            if (ok(r.get()))
                return;
            const QString state = field(r.get(), PG_DIAG_SQLSTATE);
            const int n = untypedMarker(field(r.get(), PG_DIAG_MESSAGE_PRIMARY));
            if (PQtransactionStatus(conn) == PQTRANS_INERROR)
                run("ROLLBACK TO SAVEPOINT morva_prepare");
            const bool untyped = state == "42P18" || state == "42P08";
            if (tries <= 2 * types.size() && untyped && n >= 1 && n <= int(types.size())
                && types[std::size_t(n - 1)] == 0) {
                types[std::size_t(n - 1)] = kText;
                retyped = n;
            } else if (tries <= 2 * types.size() && retyped && (state == "42883" || state == "42804")
                       && types[std::size_t(retyped - 1)] == kText) {
                types[std::size_t(retyped - 1)] = kNumeric;
                retyped = 0;
            } else {
                throw failure(conn, r.get(), kind);
            }
        }
    }

    // The N of "... parameter $N" in the server's message, in whatever language; 0 if none.
    static int untypedMarker(const QString& message)
    {
        const int at = message.lastIndexOf('$');
        int n = 0;
        for (int i = at + 1; at >= 0 && i < message.size() && message[i].isDigit(); ++i)
            n = n * 10 + message[i].digitValue();
        return n;
    }

    // The server cuts names to 63 bytes, and an expression's name is its text: the quoted name
    // of the statement it was cut from, when only one fits, else the name in capitals.
    static QString untruncated(const QString& raw, const std::string& text)
    {
        const std::string cut = raw.toUtf8().toStdString();
        std::string found;
        bool one = true;
        if (cut.size() >= 60) { // cut at a character boundary
            for (std::size_t at = text.find('"' + cut); at != std::string::npos;
                 at = text.find('"' + cut, at + 1)) {
                std::string name;
                std::size_t k = at + 1;
                for (; k < text.size(); ++k) {
                    if (text[k] == '"' && k + 1 < text.size() && text[k + 1] == '"')
                        ++k;
                    else if (text[k] == '"')
                        break;
                    name += text[k];
                }
                if (k < text.size() && !found.empty() && name != found)
                    one = false;
                else if (k < text.size())
                    found = name;
            }
        }
        return found.empty() || !one ? raw.toUpper() : QString::fromStdString(found);
    }

    void describe(Prepared& p)
    {
        ResultPtr d = wrap(PQdescribePrepared(conn, p.parts[0].name.c_str()));
        if (!ok(d.get()))
            throw failure(conn, d.get(), p.translation->kind);
        p.query = PQnfields(d.get()) > 0;
        for (int i = 0; i < PQnparams(d.get()); ++i)
            p.markerTypes.push_back(PQparamtype(d.get(), i));
        for (int i = 0; i < PQnfields(d.get()); ++i) {
            const QString raw = QString::fromUtf8(PQfname(d.get(), i));
            // Oracle reports unquoted names in capitals and quoted ones as written.
            const QString name = p.translation->quotedNames.contains(raw)
                                     ? raw
                                     : untruncated(raw, p.parts[0].text);
            int size = 0;
            // A column of a UNION has no table, but keeps its columns' declared size when they
            // share one (NUMBER(5,2), VARCHAR2(60), DATE): typed as the column, as the embedded
            // store types it from the first branch. An expression has no declared size.
            const bool column = PQftable(d.get(), i) != InvalidOid || PQfmod(d.get(), i) >= 0;
            const FieldType type = typeOf(PQftype(d.get(), i), PQfmod(d.get(), i), column, size);
            p.columns.push_back({name, type, size});
        }
    }

    void remember(const QString& sql, const std::shared_ptr<Prepared>& p)
    {
        if (cache.size() >= kCacheSize) {
            for (auto it = cache.begin(); it != cache.end();) {
                if (it->second.use_count() == 1) {
                    for (const Part& part : it->second->parts)
                        if (!part.name.empty())
                            PQclear(PQexec(conn, ("DEALLOCATE " + part.name).c_str()));
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (p->translation->carriesSecret)
            return;
        cache.emplace(sql, p);
    }
};

class Statement : public StoreStatement {
public:
    Statement(std::shared_ptr<Core> core, std::shared_ptr<Prepared> p)
        : m_core(std::move(core)), m_p(std::move(p))
    {
        int highest = 0;
        for (const Part& part : m_p->parts)
            highest = std::max(highest, part.params);
        m_values.resize(std::size_t(highest));
        m_binary.resize(std::size_t(highest), 0);
    }

    ~Statement() override { closeCursor(); }

    bool isQuery() const override { return m_p->query; }
    int columnCount() const override { return int(m_p->columns.size()); }
    ColumnInfo column(int i) const override { return m_p->columns.at(std::size_t(i)); }

    void bind(int n, const QVariant& v) override
    {
        if (m_started)
            reset();
        if (n < 1 || n > int(m_values.size()))
            return;
        std::optional<QByteArray>& slot = m_values[std::size_t(n - 1)];
        m_binary[std::size_t(n - 1)] = 0;
        if (v.isNull()) {
            slot.reset();
            return;
        }
        switch (v.typeId()) {
        case QMetaType::QDateTime: slot = v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8(); break;
        case QMetaType::QDate: slot = v.toDate().toString("yyyy-MM-dd 00:00:00").toUtf8(); break;
        case QMetaType::Bool: slot = QByteArray(v.toBool() ? "1" : "0"); break;
        case QMetaType::Double:
        case QMetaType::Float:
            slot = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::QByteArray:
            slot = v.toByteArray();
            m_binary[std::size_t(n - 1)] = 1;
            break;
        default: {
            const QString text = v.toString();
            if (text.isEmpty()) // Oracle: an empty text is null
                slot.reset();
            else
                slot = text.toUtf8();
        }
        }
    }

    bool step() override
    {
        if (!m_core->isOpen())
            notConnected();
        if (!m_started) {
            m_started = true;
            execute();
        }
        if (!m_p->query || !m_result)
            return false;
        if (m_row + 1 >= PQntuples(m_result.get()) && (!m_cursor.empty() || m_parked))
            nextPage();
        if (m_row + 1 >= PQntuples(m_result.get())) {
            m_row = PQntuples(m_result.get());
            return false;
        }
        ++m_row;
        ++m_delivered;
        return true;
    }

    QVariant value(int i) const override
    {
        const PGresult* r = m_result.get();
        if (!r || m_row < 0 || m_row >= PQntuples(r) || PQgetisnull(r, m_row, i))
            return QVariant();
        const char* text = PQgetvalue(r, m_row, i);
        const int length = PQgetlength(r, m_row, i);
        switch (PQftype(r, i)) {
        case kInt2:
        case kInt4:
        case kInt8: return QVariant(qint64(QByteArray::fromRawData(text, length).toLongLong()));
        case kBool: return QVariant(qint64(text[0] == 't' ? 1 : 0));
        case kFloat4:
        case kFloat8: return QVariant(QByteArray::fromRawData(text, length).toDouble());
        case kNumeric: {
            // Whole numbers come back as integers, as the embedded store keeps them.
            const QByteArray n = QByteArray::fromRawData(text, length);
            bool whole = false;
            const qint64 i = n.contains('.') ? 0 : n.toLongLong(&whole);
            if (whole)
                return QVariant(i);
            const double d = n.toDouble();
            if (pastNumberRange(d))
                throw oraError(OraError::NumericOverflow);
            return QVariant(roundSignificant(d));
        }
        case kDate: return QVariant(QString::fromLatin1(text, length) + " 00:00:00");
        case kTimestamp:
        case kTimestampTz:
            // Oracle's dates keep whole seconds.
            return QVariant(QString::fromLatin1(text, std::min(length, 19)));
        case kBytea: {
            size_t size = 0;
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(size));
            PQfreemem(raw);
            return QVariant(bytes);
        }
        default:
            if (length == 0)
                return QVariant();
            return QVariant(QString::fromUtf8(text, length));
        }
    }

    void reset() override
    {
        closeCursor();
        m_result.reset();
        m_started = m_parked = false;
        m_row = -1;
        m_delivered = 0;
    }

    qint64 rowsAffected() const override { return m_changes; }

    // Called by endReads: the reading transaction ends, and the cursor with it; the next step
    // opens it again past the rows already delivered.
    void park()
    {
        m_cursor.clear();
        m_parked = true;
    }

private:
    // One query, run outside a transaction of the caller's: paged through a cursor.
    bool paged() const
    {
        return m_p->query && m_p->parts.size() == 1 && !m_p->parts[0].name.empty()
            && m_p->parts[0].literals.empty() && !m_core->inTransaction();
    }

    // A statement prepared on a connection since replaced is prepared again on the new one.
    void current()
    {
        Core& c = *m_core;
        c.ensureConnected();
        if (m_p->generation != c.generation)
            m_p = c.prepare(m_p->sql);
    }

    void execute()
    {
        Core& c = *m_core;
        current();
        c.sendSettings();
        m_changes = 0;
        m_delivered = 0;
        if (paged()) {
            try {
                openCursor(0);
            } catch (const Error&) {
                // Ended by the server between the check and the query: a query can be sent
                // again on a new connection (a change could not: it may have been done).
                if (!c.conn || PQstatus(c.conn) != CONNECTION_BAD)
                    throw;
                current();
                openCursor(0);
            }
            return;
        }
        c.endReads();
        runAll();
    }

    void runAll()
    {
        Core& c = *m_core;
        // Oracle undoes a failed statement, not the transaction around it; an anonymous block
        // is one statement.
        const bool inTx = c.inTransaction();
        const bool guard = inTx || m_p->parts.size() > 1;
        if (guard)
            c.run(inTx ? "SAVEPOINT morva_statement" : "BEGIN");
        try {
            for (const Part& part : m_p->parts)
                runPart(part);
        } catch (...) {
            if (guard)
                PQclear(PQexec(c.conn, inTx ? "ROLLBACK TO SAVEPOINT morva_statement; RELEASE SAVEPOINT morva_statement"
                                            : "ROLLBACK"));
            throw;
        }
        if (guard)
            c.run(inTx ? "RELEASE SAVEPOINT morva_statement" : "COMMIT");
        if (m_p->translation->kind == StatementKind::Block)
            c.readSettings();
    }

    // The values of the markers, as libpq takes them.
    struct Markers {
        std::vector<const char*> values;
        std::vector<int> lengths;
    };
    Markers markers(int count) const
    {
        Markers m{std::vector<const char*>(std::size_t(count), nullptr), std::vector<int>(std::size_t(count), 0)};
        for (int k = 0; k < count; ++k) {
            const auto& v = m_values[std::size_t(k)];
            if (v) {
                m.values[std::size_t(k)] = v->constData();
                m.lengths[std::size_t(k)] = int(v->size());
            }
        }
        return m;
    }

    void runPart(const Part& part)
    {
        Core& c = *m_core;
        ResultPtr r = wrap(nullptr);
        if (!part.literals.empty()) {
            std::vector<const char*> values;
            for (const QByteArray& v : part.literals)
                values.push_back(v.constData());
            r = wrap(PQexecParams(c.conn, part.text.c_str(), int(values.size()), nullptr, values.data(),
                                  nullptr, nullptr, 0));
        } else if (part.name.empty()) {
            r = wrap(PQexec(c.conn, part.text.c_str()));
        } else {
            const Markers m = markers(part.params);
            r = wrap(PQexecPrepared(c.conn, part.name.c_str(), part.params, m.values.data(),
                                    m.lengths.data(), m_binary.data(), 0));
        }
        if (!ok(r.get()))
            throw failure(c.conn, r.get(), m_p->translation->kind);
        // Rows changed, as the embedded store counts them: a routine called through SELECT in a
        // block changes none that count.
        const char* tuples = PQcmdTuples(r.get());
        if (tuples && *tuples && qstrncmp(PQcmdStatus(r.get()), "SELECT", 6) != 0)
            m_changes += QByteArray(tuples).toLongLong();
        if (m_p->query)
            m_result = std::move(r);
    }

    // Fails the statement with the server's error; the reading transaction, now unusable, is
    // rolled back and the other cursors resume later.
    [[noreturn]] void readFailed(const PGresult* r)
    {
        Core& c = *m_core;
        Error error = failure(c.conn, r, m_p->translation->kind);
        closeCursor();
        c.endReads();
        m_result.reset();
        throw error;
    }

    // Declares the cursor and reads its first page (past skip rows) in one round trip: the
    // closes pending, BEGIN unless a reading transaction is open, DECLARE, MOVE, FETCH. The
    // cursor plans the query with this run's values, so a branch they rule out is left out.
    void openCursor(qint64 skip)
    {
        Core& c = *m_core;
        const Part& part = m_p->parts[0];
        const std::string name = "morva_c" + std::to_string(++c.nextCursor);
        std::vector<std::string> before = std::move(c.pendingCloses);
        c.pendingCloses.clear();
        if (!c.reading)
            before.push_back("BEGIN");
        const std::string declare = "DECLARE " + name + " NO SCROLL CURSOR FOR " + part.text;
        std::vector<std::string> after;
        if (skip > 0)
            after.push_back("MOVE FORWARD " + std::to_string(skip) + " IN " + name);
        m_page = kFirstPage;
        after.push_back("FETCH " + std::to_string(m_page) + " FROM " + name);

        if (!PQenterPipelineMode(c.conn))
            throw failure(c.conn, nullptr, m_p->translation->kind);
        const auto sendPlain = [&](const std::string& sql) {
            return PQsendQueryParams(c.conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        };
        bool sent = true;
        for (const std::string& sql : before)
            sent = sent && sendPlain(sql);
        const Markers m = markers(part.params);
        const Oid* types = m_p->markerTypes.size() == std::size_t(part.params) ? m_p->markerTypes.data() : nullptr;
        sent = sent && PQsendQueryParams(c.conn, declare.c_str(), part.params, types, m.values.data(),
                                         m.lengths.data(), m_binary.data(), 0) == 1;
        for (const std::string& sql : after)
            sent = sent && sendPlain(sql);
        sent = sent && PQpipelineSync(c.conn) == 1;
        c.reading = true;

        // One result and a null for each command, then the sync; after a failure the rest come
        // as aborted.
        const int commands = int(before.size() + 1 + after.size());
        ResultPtr page = wrap(nullptr), error = wrap(nullptr);
        for (int index = 0; sent;) {
            PGresult* raw = PQgetResult(c.conn);
            if (!raw) {
                if (++index > commands || PQstatus(c.conn) == CONNECTION_BAD)
                    break;
                continue;
            }
            ResultPtr r = wrap(raw);
            const ExecStatusType status = PQresultStatus(raw);
            if (status == PGRES_PIPELINE_SYNC)
                break;
            if (status == PGRES_PIPELINE_ABORTED)
                continue;
            if (!ok(raw) && !error)
                error = std::move(r);
            else if (index == commands - 1)
                page = std::move(r);
        }
        PQexitPipelineMode(c.conn);
        if (error || !sent || !page)
            readFailed(error.get());
        m_cursor = name;
        c.readers.push_back(this);
        takePage(std::move(page));
    }

    void fetch()
    {
        ResultPtr r = m_core->readCommand("FETCH " + std::to_string(m_page) + " FROM " + m_cursor);
        if (!ok(r.get())) {
            // The session ended under the cursor: it reads on from a new one.
            if (PQstatus(m_core->conn) == CONNECTION_BAD && !m_core->callerBegan) {
                m_core->reconnect();
                return resume();
            }
            readFailed(r.get());
        }
        takePage(std::move(r));
    }

    void takePage(ResultPtr page)
    {
        const bool last = PQntuples(page.get()) < m_page;
        m_result = std::move(page);
        m_row = -1;
        m_page = std::min(m_page * 4, kLargestPage);
        if (last)
            closeCursor();
        m_core->scheduleEndOfReads();
    }

    void nextPage()
    {
        if (!m_parked)
            m_core->ensureConnected();   // a lost session parks its cursors
        if (m_parked)
            resume();
        else
            fetch();
    }

    // Opens the query again past the rows delivered, as a rollback-surviving Oracle cursor
    // reads on; inside a transaction of the caller's the rest is read at once.
    void resume()
    {
        current();
        m_parked = false;
        const qint64 delivered = m_delivered;
        if (!paged()) {
            runAll();
            m_row = int(std::min<qint64>(delivered, PQntuples(m_result.get()))) - 1;
            return;
        }
        m_core->sendSettings();
        openCursor(delivered);
    }

    // Lets the server's cursor go, with the next command sent; the last one out ends the
    // reading transaction (scheduleEndOfReads), so that no connection idles in a transaction.
    void closeCursor()
    {
        if (m_cursor.empty())
            return;
        Core& c = *m_core;
        const std::string name = std::move(m_cursor);
        m_cursor.clear();
        auto& readers = c.readers;
        readers.erase(std::remove(readers.begin(), readers.end(), this), readers.end());
        if (!c.isOpen())
            return;
        c.pendingCloses.push_back("CLOSE " + name);
        c.scheduleEndOfReads();
    }

    std::shared_ptr<Core> m_core;
    std::shared_ptr<Prepared> m_p;
    std::vector<std::optional<QByteArray>> m_values;
    std::vector<int> m_binary;
    ResultPtr m_result = wrap(nullptr);
    bool m_started = false;
    int m_row = -1;
    qint64 m_changes = 0;
    std::string m_cursor;   // the open server cursor's name; empty when none
    bool m_parked = false;  // its cursor ended with the reading transaction, to be resumed
    qint64 m_delivered = 0; // rows step() has handed out
    int m_page = kFirstPage;
};

void Core::endReads()
{
    if (!reading)
        return;
    if (idleReads)
        idleReads->stop();
    for (Statement* s : readers)
        s->park();
    readers.clear();
    pendingCloses.clear();
    reading = false;
    const bool failed = PQtransactionStatus(conn) != PQTRANS_INTRANS;
    if (PQstatus(conn) != CONNECTION_BAD)
        PQclear(PQexec(conn, failed ? "ROLLBACK" : "COMMIT"));
    // Settings sent inside it went with a rollback.
    if (failed)
        sentSettings.clear();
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
        return std::make_unique<Statement>(m_core, m_core->prepare(sql));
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

} // namespace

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

void setIdleReadLimit(int ms)
{
    idleReadLimit() = std::max(1, ms);
}

void addSessionSetting(const QString& name)
{
    // A setting's name is a dotted word; it is written into the store's own statements.
    const bool word = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == '_' || c == '.';
    });
    Q_ASSERT(word);
    if (word)
        sessionSettings().push_back(name.toLatin1());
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

ServerText serverText(const std::string& translated)
{
    ServerText out;
    int params = 0;
    std::vector<bool> used;
    out.text = withServerMarkers(translated, params, used);
    const std::vector<Oid> types = markerTypes(params, used);
    out.types.assign(types.begin(), types.end());
    return out;
}

namespace {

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
    // socket; reading them costs nothing (a read that finds nothing returns at once).
    for (int reads = 0; reads < 2 && PQstatus(conn) == CONNECTION_OK && !PQisBusy(conn); ++reads)
        if (!PQconsumeInput(conn))
            break;
    if (PQstatus(conn) == CONNECTION_BAD && !callerBegan)
        reconnect();
}

// The server restarting or a standby being promoted takes some seconds: a few attempts with a
// growing pause (about 16 s in all), then the last refusal. What the lost session held goes
// with it: its transaction, its temporary tables' rows; the roles it enabled, the company it
// chose and the settings the routines keep are set again.
void Core::reconnect()
{
    for (Statement* s : readers)
        s->park();
    readers.clear();
    pendingCloses.clear();
    reading = false;
    if (idleReads)
        idleReads->stop();
    cache.clear();
    sentSettings.clear();
    PQfinish(conn);
    conn = nullptr;
    const int pausesMs[] = {0, 250, 500, 1000, 2000, 4000, 8000};
    for (std::size_t attempt = 0;; ++attempt) {
        if (pausesMs[attempt] > 0)
            QThread::msleep(pausesMs[attempt]);
        try {
            conn = connectServer(login);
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
    core->conn = connectServer(core->login);
    auto connection = std::make_unique<Connection>(core);
    core->owner = connection.get();
    setUp(*core);
    return connection;
}

} // namespace db::postgres
