// The suite's database on a PostgreSQL server: schemas, routines and rows in one transaction,
// the rows through COPY.
#include "database/demo/sinks.h"

#include "database/audit/trail.h"
#include "database/schema/schema.h"
#include "platform/config/settings.h"
#include "platform/db/postgres/postgres_store.h"

#include <charconv>
#include <libpq-fe.h>
#include <stdexcept>

namespace morva::demo {

namespace {

// Rows of a table are sent once this much COPY text has gathered: little, so that the server
// parses one piece while the generator makes the next (4 MB pieces kept it waiting 40 % of the
// time).
constexpr qsizetype kCopyChunk = 64 << 10;

[[noreturn]] void fail(PGconn* conn, const QString& what)
{
    throw std::runtime_error((what + ": " + QString::fromUtf8(PQerrorMessage(conn)).trimmed()).toStdString());
}

void exec(PGconn* conn, const char* sql, const QString& what)
{
    PGresult* r = PQexec(conn, sql);
    const bool good = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    if (!good)
        fail(conn, what);
}

// UTF-8 text in COPY's text format.
void appendText(QByteArray& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// A value in COPY's text format; Oracle's empty text is null.
void append(QByteArray& out, const Value& v)
{
    char number[32];
    if (const auto* i = std::get_if<qint64>(&v)) {
        out.append(number, std::to_chars(number, number + sizeof number, *i).ptr - number);
    } else if (const auto* d = std::get_if<double>(&v)) {
        // The shortest text that reads back as the same double.
        out.append(number, std::to_chars(number, number + sizeof number, *d).ptr - number);
    } else if (const auto* s = std::get_if<QString>(&v); s && !s->isEmpty()) {
        const QByteArray utf8 = s->toUtf8();
        appendText(out, std::string_view(utf8.constData(), size_t(utf8.size())));
    } else if (const auto* t = std::get_if<std::string_view>(&v); t && !t->empty()) {
        appendText(out, *t);
    } else if (const auto* b = std::get_if<QByteArray>(&v); b && !b->isEmpty()) {
        out += "\\\\x" + b->toHex();
    } else {
        out += "\\N";
    }
}

class ServerSink;

class CopyWriter final : public TableWriter {
public:
    CopyWriter(ServerSink& sink, QByteArray command) : m_sink(sink), m_command(std::move(command)) {}
    ~CopyWriter() override;

    void row(std::initializer_list<Value> values) override
    {
        bool first = true;
        for (const Value& v : values) {
            if (!first)
                m_buffer += '\t';
            first = false;
            append(m_buffer, v);
        }
        m_buffer += '\n';
        if (m_buffer.size() >= kCopyChunk)
            flush();
    }

    void flush();

private:
    ServerSink& m_sink;
    QByteArray m_command;
    QByteArray m_buffer;
};

class ServerSink final : public RowSink {
public:
    explicit ServerSink(PGconn* conn) : m_conn(conn) {}

    std::unique_ptr<TableWriter> table(const char* name, const std::vector<const char*>& columns) override
    {
        QByteArray command = "COPY " + QByteArray(name).toLower() + " (";
        for (std::size_t i = 0; i < columns.size(); ++i)
            command += QByteArray(i ? ", " : "") + columns[i];
        // The table is new in this transaction: its rows may be written frozen.
        return std::make_unique<CopyWriter>(*this, command + ") FROM STDIN (FREEZE)");
    }

    // The password goes as a parameter: never part of a statement's text.
    void storeRole(const QString& role, const QString& password) override
    {
        endCopy();
        const QByteArray name = role.trimmed().toUpper().toUtf8(), secret = password.toUtf8();
        const char* values[] = {name.constData(), secret.constData()};
        PGresult* r = PQexecParams(m_conn,
                                   "INSERT INTO morva.ora_role (role, password_hash) VALUES ($1, morva.role_password_hash($2))"
                                   " ON CONFLICT (role) DO UPDATE SET password_hash = EXCLUDED.password_hash",
                                   2, nullptr, values, nullptr, nullptr, 0);
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!good)
            fail(m_conn, "cannot store the role");
    }

    void setSequence(const char* name, qint64 next) override
    {
        endCopy();
        const QByteArray sequence = QByteArray(name).toLower(), value = QByteArray::number(next);
        const char* values[] = {sequence.constData(), value.constData()};
        PGresult* r = PQexecParams(m_conn, "SELECT setval(CAST($1 AS regclass), CAST($2 AS bigint), false)", 2,
                                   nullptr, values, nullptr, nullptr, 0);
        const bool good = PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!good)
            fail(m_conn, "cannot set the sequence");
    }

    // A writer's rows into its table's COPY, which stays open while the generator makes more, so
    // that the server takes them in as they come; another writer's rows or another statement
    // end it.
    void send(const CopyWriter* writer, const QByteArray& command, const QByteArray& data)
    {
        if (!m_copying || m_writer != writer) {
            endCopy();
            startCopy(command);
            m_writer = writer;
        }
        put(data);
    }

    // The last rows of a writer that is going away: into its open COPY, or kept for finish().
    // Throws nothing; endCopy() reports a failed send.
    void leave(const CopyWriter* writer, QByteArray command, QByteArray data) noexcept
    {
        if (m_copying && m_writer == writer) {
            put(data);
            m_writer = nullptr;
        } else if (!data.isEmpty()) {
            m_pending.emplace_back(std::move(command), std::move(data));
        }
    }

    void finish()
    {
        endCopy();
        for (const auto& [command, data] : m_pending) {
            startCopy(command);
            put(data);
            endCopy();
        }
        m_pending.clear();
    }

    ~ServerSink() override
    {
        // Left by an error: the transaction is rolled back, the connection must be free for it.
        if (m_copying) {
            PQputCopyEnd(m_conn, "the demo data was abandoned");
            while (PGresult* r = PQgetResult(m_conn))
                PQclear(r);
        }
    }

private:
    void startCopy(const QByteArray& command)
    {
        PGresult* r = PQexec(m_conn, command.constData());
        const bool started = PQresultStatus(r) == PGRES_COPY_IN;
        PQclear(r);
        if (!started)
            fail(m_conn, "demo data");
        m_copying = true;
        m_sent = true;
    }

    void put(const QByteArray& data) noexcept
    {
        if (m_sent && !data.isEmpty() && PQputCopyData(m_conn, data.constData(), int(data.size())) != 1)
            m_sent = false;
    }

    void endCopy()
    {
        if (!m_copying)
            return;
        m_copying = false;
        m_writer = nullptr;
        PQputCopyEnd(m_conn, m_sent ? nullptr : "the rows could not be sent");
        bool good = m_sent;
        while (PGresult* result = PQgetResult(m_conn)) {
            good = good && PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
        if (!good)
            fail(m_conn, "demo data");
    }

    PGconn* m_conn;
    bool m_copying = false;            // a COPY is open
    bool m_sent = true;                // and took every row given to it
    const CopyWriter* m_writer = nullptr; // whose it is, while that writer lives
    std::vector<std::pair<QByteArray, QByteArray>> m_pending; // rows of writers gone, for finish()
};

CopyWriter::~CopyWriter()
{
    m_sink.leave(this, std::move(m_command), std::move(m_buffer));
}

void CopyWriter::flush()
{
    m_sink.send(this, m_command, m_buffer);
    m_buffer.clear();
}

// The suite's schemas that the database holds already.
QStringList existingSchemas(PGconn* conn)
{
    const QByteArray list = schema::schemaNames().join(',').toUtf8();
    const char* values[] = {list.constData()};
    PGresult* r = PQexecParams(conn,
                               "SELECT nspname FROM pg_namespace WHERE nspname = ANY (string_to_array($1, ','))"
                               " ORDER BY nspname",
                               1, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        fail(conn, "cannot read the database's schemas");
    }
    QStringList names;
    for (int i = 0; i < PQntuples(r); ++i)
        names << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return names;
}

} // namespace

void writeServerDatabase(const QString& address, Existing existing, const std::function<void(RowSink&)>& fill)
{
    // The engine's login: its messages never quote the address or the password.
    const auto connection = db::postgres::open(address, QString(), QString(), config::userName());
    PGconn* conn = db::postgres::nativeConnection(*connection);
    exec(conn, "BEGIN", "cannot start a transaction");
    try {
        // Two runs on one database take turns.
        exec(conn, "SELECT pg_advisory_xact_lock(4242002)", "cannot lock the database");
        // Sorts for the keys and indexes in memory rather than in files.
        exec(conn, "SET LOCAL maintenance_work_mem = '256MB'", "cannot set up the transaction");
        const QStringList present = existingSchemas(conn);
        if (!present.isEmpty()) {
            if (existing == Existing::Refuse)
                throw std::runtime_error(
                    ("the database already holds the suite's schemas (" + present.join(", ") + ")").toStdString());
            QStringList quoted;
            for (const QString& name : present)
                quoted << '"' + name + '"';
            exec(conn, ("DROP SCHEMA " + quoted.join(", ") + " CASCADE").toUtf8().constData(),
                 "cannot drop the suite's schemas");
        }
        exec(conn, schema::postgresTablesSql(), "cannot create the suite's tables");
        exec(conn, schema::postgresRoutinesSql(), "cannot create the suite's routines");
        ServerSink sink(conn);
        fill(sink);
        sink.finish();
        exec(conn, schema::postgresIndexesSql(), "cannot create the suite's keys and indexes");
        // The demo's gaugings are where the history starts, not entries of it.
        exec(conn, audit::postgresAuditSql(), "cannot create the gaugings' history");
        exec(conn, "ANALYZE morva_fis.empresa, morva_rh.funcionario, morva_ven.transportadora, morva_ven.parametros,"
                   " morva_ven.parametro_equipamento, morva_fro.proprietario, morva_fro.equipamento,"
                   " morva_fro.equipamento_ctl_temperatura, morva.usuario_direito, morva.usuario_empresa",
             "cannot analyse the tables");
        exec(conn, "COMMIT", "cannot commit the suite's database");
    } catch (...) {
        if (PQtransactionStatus(conn) != PQTRANS_IDLE)
            PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

} // namespace morva::demo
