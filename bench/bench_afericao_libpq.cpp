// morva-bench afericao, the bare side on a PostgreSQL server: the register's opening statements
// in the very text the server store sends (the dialect's translation, ?N written $N), prepared
// with PQprepare at their first run and kept, run with PQexecPrepared with the parameters as the
// store sends them; the gauging page is read as the store pages a query, through a cursor
// declared with the same text and the parameters' types as the server settled them. Values are
// read as text into the plain view the SQLite bare side paints. The
// connection is the store's own (its settings, schema ora, the suite's hooks), then used
// through libpq alone.
#include "bench/afericao_bench.h"
#include "bench/bare_view.h"

#include "gauging_core/afericao_sql.h"
#include "platform/db/dialect.h"
#include "platform/db/param.h"
#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/store.h"

#include <QDateTime>
#include <QLocale>
#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace morva::bench {
namespace {

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

ResultPtr check(PGconn* conn, PGresult* r)
{
    ResultPtr result(r, &PQclear);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        throw std::runtime_error(PQerrorMessage(conn));
    return result;
}

// A parameter's text as the store sends it.
std::optional<QByteArray> serverValue(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    case QMetaType::Double: return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: {
        const QString text = v.toString();
        return text.isEmpty() ? std::nullopt : std::optional<QByteArray>(text.toUtf8());
    }
    }
}

// One Oracle statement as the store sends it; translated when made (not timed), prepared on the
// server at its first run and kept, as the store's statement cache keeps it.
class PgSql {
public:
    PgSql(PGconn* conn, const QString& oracle) : m_conn(conn)
    {
        const db::ParsedSql parsed = db::parseParams(oracle);
        m_names = parsed.names;
        for (const std::string& t : db::dialect::translate(parsed.sql, db::dialect::postgresBackend())->statements)
            m_parts.push_back({db::postgres::serverText(t), "morva_bare_" + std::to_string(++s_next), false, {}});
        m_values.resize(std::size_t(m_names.size()));
    }
    PgSql(PGconn* conn, const QStringList& oracle) : PgSql(conn, oracle.join('\n')) {}

    PgSql& bind(const QString& name, const QVariant& v)
    {
        for (qsizetype i = 0; i < m_names.size(); ++i)
            if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
                m_values[std::size_t(i)] = serverValue(v);
        return *this;
    }

    // Runs every statement; the rows of the last go to row: all of them, or its first maxRows
    // read through a cursor.
    int run(int maxRows = -1, const std::function<void(const PGresult*, int)>& row = {})
    {
        int rows = 0;
        for (Part& p : m_parts) {
            if (!p.prepared) {
                check(m_conn, PQprepare(m_conn, p.name.c_str(), p.server.text.c_str(), int(p.server.types.size()),
                                        p.server.types.data()));
                ResultPtr d = check(m_conn, PQdescribePrepared(m_conn, p.name.c_str()));
                for (int k = 0; k < PQnparams(d.get()); ++k)
                    p.types.push_back(PQparamtype(d.get(), k));
                p.prepared = true;
            }
            const int n = int(p.server.types.size());
            std::vector<const char*> values(std::size_t(n), nullptr);
            std::vector<int> lengths(std::size_t(n), 0);
            for (int k = 0; k < n && std::size_t(k) < m_values.size(); ++k)
                if (m_values[std::size_t(k)]) {
                    values[std::size_t(k)] = m_values[std::size_t(k)]->constData();
                    lengths[std::size_t(k)] = int(m_values[std::size_t(k)]->size());
                }
            ResultPtr r(nullptr, &PQclear);
            if (maxRows < 0) {
                r = check(m_conn, PQexecPrepared(m_conn, p.name.c_str(), n, values.data(), lengths.data(), nullptr, 0));
            } else {
                check(m_conn, PQexec(m_conn, "BEGIN"));
                const std::string declare = "DECLARE morva_bare NO SCROLL CURSOR FOR " + p.server.text;
                check(m_conn, PQexecParams(m_conn, declare.c_str(), n, p.types.data(), values.data(), lengths.data(),
                                           nullptr, 0));
                const std::string fetch = "FETCH " + std::to_string(maxRows) + " FROM morva_bare";
                r = check(m_conn, PQexec(m_conn, fetch.c_str()));
                check(m_conn, PQexec(m_conn, "COMMIT"));
            }
            rows = PQntuples(r.get());
            if (maxRows >= 0)
                rows = std::min(rows, maxRows);
            if (row)
                for (int i = 0; i < rows; ++i)
                    row(r.get(), i);
        }
        return rows;
    }

private:
    struct Part {
        db::postgres::ServerText server;
        std::string name;
        bool prepared;
        std::vector<Oid> types; // as the server settled them
    };
    static inline int s_next = 0;
    PGconn* m_conn;
    QStringList m_names;
    std::vector<Part> m_parts;
    std::vector<std::optional<QByteArray>> m_values;
};

// A connection as the engine opens one: the store's own, with the session's settings sent and
// the company set as the screen side's session sets them.
class Connection {
public:
    explicit Connection(const Request& r) : m_store(db::openStore(connectionParams(r)))
    {
        m_conn = db::postgres::nativeConnection(*m_store);
        const QByteArray user = m_store->context().userName.toUtf8();
        const QByteArray now = r.now.toString("yyyy-MM-dd HH:mm:ss").toUtf8();
        const QByteArray decimal = QString(m_store->context().decimalChar).toUtf8();
        const char* values[] = {user.constData(), now.constData(), decimal.constData()};
        check(m_conn, PQexecParams(m_conn,
                                   "SELECT set_config('morva.user', $1, false), set_config('morva.now', $2, false),"
                                   " set_config('morva.decimal', $3, false)",
                                   3, nullptr, values, nullptr, nullptr, 0));
        PgSql(m_conn, QStringLiteral("BEGIN MORVA.SET_NLS_PARAMETERS; END;")).run();
        PgSql(m_conn, QStringLiteral("BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:e); END;")).bind("e", double(r.company)).run();
    }
    PGconn* conn() const { return m_conn; }

private:
    std::unique_ptr<db::StoreConnection> m_store;
    PGconn* m_conn = nullptr;
};

// The gauging query, the grid's columns read as text.
class GaugingPage {
public:
    GaugingPage(PGconn* conn, const Request& r) : m_sql(conn, gaugingPageSql(r, QString()))
    {
        m_sql.bind("codigo_empresa", double(r.company)).bind("ultima_placa", 1.0);
        for (const QString& c : r.columns)
            m_fields << c.section(':', 0, 0);
    }

    QList<QStringList> read(int pageRows)
    {
        QList<QStringList> rows;
        m_sql.run(pageRows, [&](const PGresult* res, int i) {
            if (m_index.isEmpty())
                for (const QString& f : m_fields)
                    for (int c = 0; c < PQnfields(res); ++c)
                        if (f.compare(QLatin1String(PQfname(res, c)), Qt::CaseInsensitive) == 0)
                            m_index << c;
            QStringList row;
            for (int c : m_index)
                row << QString::fromUtf8(PQgetvalue(res, i, c), PQgetlength(res, i, c));
            rows << row;
        });
        return rows;
    }

private:
    PgSql m_sql;
    QStringList m_fields;
    QList<int> m_index;
};

// What the register runs to its first page, as the SQLite bare side's Opening.
class Opening {
public:
    Opening(PGconn* conn, const Request& r)
        : m_criteria(conn, criteriaSql()), m_rights(conn, rightsSql()),
          m_companies(conn, morva::gauging::empresaSql()), m_company(conn, companySql()),
          m_bands(conn, morva::gauging::parametrosSql()), m_page(conn, r)
    {
        m_bands.bind("codigo_empresa", double(r.company));
    }
    QList<QStringList> run(int pageRows)
    {
        m_criteria.run();
        m_rights.run();
        m_companies.run();
        m_company.run();
        m_bands.run();
        return m_page.read(pageRows);
    }
    GaugingPage& page() { return m_page; }

private:
    PgSql m_criteria, m_rights, m_companies, m_company, m_bands;
    GaugingPage m_page;
};

} // namespace

int measureBareServer(const Request& r)
{
    if (r.scene != QLatin1String("open"))
        throw std::runtime_error("on a server the bench measures the opening only");
    Phases phases;
    Connection c(r);
    Opening opening(c.conn(), r);
    measureOpening(r, opening, phases);
    phases.print();
    return 0;
}

} // namespace morva::bench
