// Statements on the server: preparing them (marker types, result columns, the cache), running
// them, and reading a query a page at a time through a cursor of the store's reading transaction.
#include "platform/db/postgres/store_core.h"

#include "platform/db/oracle_errors.h"
#include "platform/db/postgres/postgres_dialect.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace db::postgres {

namespace detail {

namespace {

// Server-side prepared statements kept per connection; those no statement holds are dropped
// past this number.
constexpr std::size_t kCacheSize = 256;
// Rows a server cursor hands over at first, growing fourfold a page up to the largest: a grid
// paints its first page at once, and reading to the end takes few round trips.
constexpr int kFirstPage = 64;
constexpr int kLargestPage = 16384;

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

int& idleReadLimit()
{
    static int ms = 30000;
    return ms;
}

} // namespace

void Core::scheduleEndOfReads()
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

ResultPtr Core::readCommand(const std::string& sql)
{
    std::string text;
    for (const std::string& close : pendingCloses)
        text += close + "; ";
    pendingCloses.clear();
    return wrap(PQexec(conn, (text + sql).c_str()));
}

std::shared_ptr<Prepared> Core::prepare(const QString& sql, std::optional<dialect::NullMask> plan)
{
    // A text the server takes holds no NUL, so a plan's key is no other text's.
    const QString key = plan ? sql + QChar(0) + QString::number(*plan) : sql;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    auto p = std::make_shared<Prepared>();
    p->sql = sql;
    p->generation = generation;
    p->plan = plan;
    p->translation = plan ? dialect::translatePlanned(sql, dialect::postgresBackend(), *plan)
                          : dialect::translate(sql, dialect::postgresBackend());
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
    remember(key, p);
    return p;
}

void Core::prepareParts(Prepared& p)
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

void Core::prepareOne(const Part& part, std::vector<Oid> types, StatementKind kind)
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

int Core::untypedMarker(const QString& message)
{
    const int at = message.lastIndexOf('$');
    int n = 0;
    for (int i = at + 1; at >= 0 && i < message.size() && message[i].isDigit(); ++i)
        n = n * 10 + message[i].digitValue();
    return n;
}

QString Core::untruncated(const QString& raw, const std::string& text)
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

void Core::describe(Prepared& p)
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

void Core::remember(const QString& sql, const std::shared_ptr<Prepared>& p)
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

    // The common text forms read in place: whole numbers, NUMERIC's plain decimals, floats,
    // timestamps and texts; a date, bytes, or a form out of the ordinary go through value().
    StoreCell cell(int i) const override
    {
        StoreCell c;
        const PGresult* r = m_result.get();
        if (!r || m_row < 0 || m_row >= PQntuples(r) || PQgetisnull(r, m_row, i)) {
            c.kind = StoreCell::Null;
            return c;
        }
        const char* text = PQgetvalue(r, m_row, i);
        const int length = PQgetlength(r, m_row, i);
        const char* end = text + length;
        // All of the text read, and in range.
        const auto whole = [end](std::from_chars_result r) { return r.ptr == end && r.ec == std::errc(); };
        switch (PQftype(r, i)) {
        case kInt2:
        case kInt4:
        case kInt8:
            if (length > 0 && whole(std::from_chars(text, end, c.integer)))
                c.kind = StoreCell::Integer;
            return c;
        case kBool:
            c.kind = StoreCell::Integer;
            c.integer = text[0] == 't' ? 1 : 0;
            return c;
        case kFloat4:
        case kFloat8:
            // Infinity and NaN keep the general way.
            if (length > 0 && whole(std::from_chars(text, end, c.real)) && std::isfinite(c.real))
                c.kind = StoreCell::Real;
            return c;
        case kNumeric: {
            const char* point = std::find(text, end, '.');
            if (point == end) { // whole, as value() keeps them; past 64 bits the general way
                if (length > 0 && whole(std::from_chars(text, end, c.integer)))
                    c.kind = StoreCell::Integer;
                return c;
            }
            if (!whole(std::from_chars(text, end, c.real, std::chars_format::fixed))
                || pastNumberRange(c.real))
                return c;
            c.kind = StoreCell::Real;
            c.real = roundSignificant(c.real);
            return c;
        }
        case kTimestamp:
        case kTimestampTz:
            c.kind = StoreCell::Text; // whole seconds, as value() keeps them
            c.data = text;
            c.size = std::min(length, 19);
            return c;
        case kDate:
        case kBytea: return c;
        default:
            c.kind = length == 0 ? StoreCell::Null : StoreCell::Text;
            c.data = text;
            c.size = length;
            return c;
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
        return m_p->query && m_run->parts.size() == 1 && !m_run->parts[0].name.empty()
            && m_run->parts[0].literals.empty() && !m_core->inTransaction();
    }

    // A statement prepared on a connection since replaced is prepared again on the new one. A
    // text with optional filters runs the plan for its binds' null-ness (the server plans a
    // cursor with the values too, but a plan of its own is kept for every run in a
    // transaction, and COL = $N leaves it nothing to fold).
    void current()
    {
        Core& c = *m_core;
        c.ensureConnected();
        if (m_p->generation != c.generation)
            m_p = c.prepare(m_p->sql);
        if (m_p->translation->optionalMarkers.empty()) {
            m_run = m_p;
            return;
        }
        const dialect::NullMask mask = dialect::nullMask(*m_p->translation, [&](int n) {
            return std::size_t(n) > m_values.size() || !m_values[std::size_t(n - 1)];
        });
        if (!m_run || m_run->generation != c.generation || m_run->plan != mask)
            m_run = c.prepare(m_p->sql, mask);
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
        const bool guard = inTx || m_run->parts.size() > 1;
        if (guard)
            c.run(inTx ? "SAVEPOINT morva_statement" : "BEGIN");
        try {
            for (const Part& part : m_run->parts)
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
        const Part& part = m_run->parts[0];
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
        const Oid* types = m_run->markerTypes.size() == std::size_t(part.params) ? m_run->markerTypes.data() : nullptr;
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
    std::shared_ptr<Prepared> m_p;   // as written: the columns
    std::shared_ptr<Prepared> m_run; // what runs: m_p, or its plan for the binds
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

void Core::parkReaders()
{
    if (idleReads)
        idleReads->stop();
    for (Statement* s : readers)
        s->park();
    readers.clear();
    pendingCloses.clear();
    reading = false;
}

void Core::endReads()
{
    if (!reading)
        return;
    parkReaders();
    const bool failed = PQtransactionStatus(conn) != PQTRANS_INTRANS;
    if (PQstatus(conn) != CONNECTION_BAD)
        PQclear(PQexec(conn, failed ? "ROLLBACK" : "COMMIT"));
    // Settings sent inside it went with a rollback.
    if (failed)
        sentSettings.clear();
}

std::unique_ptr<StoreStatement> makeStatement(std::shared_ptr<Core> core, std::shared_ptr<Prepared> p)
{
    return std::make_unique<Statement>(std::move(core), std::move(p));
}

} // namespace detail

using namespace detail;

void setIdleReadLimit(int ms)
{
    idleReadLimit() = std::max(1, ms);
}

} // namespace db::postgres
