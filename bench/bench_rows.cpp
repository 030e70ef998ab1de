// morva-bench rows: the register's every row, as `morva-host list --all` prints it (the gauging
// query of one company with "Todas", read forward only, every value of its 47 columns written
// as CSV), beside a bare loop: one hand-written SQLite statement for the same 47 values (plain
// joins, SQLite's own functions, the equipment's description as a join instead of a routine),
// prepared once, stepped to the end, its columns written as CSV straight from SQLite's buffers.
// Both sides write to /dev/null; a first run of each, to warm up, writes to files that must be
// the same byte for byte. Then alternately; medians with the fastest and slowest run, processor
// time of the process and wall clock.
//
// With --database ADDRESS the same on a PostgreSQL server: the bare side is the statement in
// PostgreSQL's words through libpq, its rows streamed; processor time is then the client's only.
//
//   morva-bench rows [--dir DIR] [--gaugings N] [--runs N] [--company N] [--now "YYYY-MM-DD HH:MM:SS"]
//                    [--database ADDRESS]
#include "bench/bench_app.h"
#include "bench/demo_file.h"
#include "bench/register_reader.h"
#include "bench/register_sql.h"
#include "bench/suites.h"

#include "cli/cli.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Run {
    double cpuMs = 0, wallMs = 0;
};

template <class F>
Run timed(F&& body)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = morva::bench::processorSeconds();
    body();
    return {(morva::bench::processorSeconds() - cpu) * 1e3, double(wall.nsecsElapsed()) / 1e6};
}

std::FILE* openOut(const QString& path)
{
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path.toStdString());
    return f;
}

// The engine's side: list --all's own reading and writing.
class Engine {
public:
    Engine(const QString& file, int company, const QDateTime& now) : m_reader(file, company, now) {}

    void write(std::FILE* out)
    {
        morva::cli::writeCsv(m_reader.open(), out);
        m_reader.close();
    }

private:
    RegisterReader m_reader;
};

// A text field as list writes it: quoted when it holds a comma, a quote, CR or LF.
void appendText(const char* t, std::size_t n, std::string& line)
{
    if (!std::memchr(t, ',', n) && !std::memchr(t, '"', n) && !std::memchr(t, '\n', n) && !std::memchr(t, '\r', n)) {
        line.append(t, n);
        return;
    }
    line += '"';
    for (std::size_t k = 0; k < n; ++k) {
        if (t[k] == '"')
            line += '"';
        line += t[k];
    }
    line += '"';
}

// The bare side: the statement prepared once; each run reads it to the end and writes every column.
class Bare {
public:
    virtual ~Bare() = default;
    virtual void write(std::FILE* out, const QByteArray& header) = 0;
};

class BareSqlite final : public Bare {
public:
    BareSqlite(const QString& file, int company, const QDateTime& now)
        : m_now(now.toString("yyyy-MM-dd HH:mm:ss").toUtf8()), m_company(company)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
        if (sqlite3_prepare_v2(m_db, sqlManualCompleto(false, 0).toUtf8().constData(), -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~BareSqlite() override
    {
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
    }

    void write(std::FILE* out, const QByteArray& header) override
    {
        std::fwrite(header.constData(), 1, size_t(header.size()), out);
        sqlite3_reset(m_st);
        sqlite3_bind_int(m_st, 1, m_company);
        sqlite3_bind_text(m_st, 2, m_now.constData(), -1, SQLITE_STATIC);
        const int columns = sqlite3_column_count(m_st);
        std::string line;
        char number[64];
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            line.clear();
            for (int i = 0; i < columns; ++i) {
                if (i)
                    line += ',';
                switch (sqlite3_column_type(m_st, i)) {
                case SQLITE_NULL:
                    break;
                case SQLITE_INTEGER:
                    line.append(number, std::to_chars(number, number + sizeof number, sqlite3_column_int64(m_st, i)).ptr);
                    break;
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(m_st, i);
                    if (v == 0)
                        line += '0';
                    else
                        line.append(number, std::to_chars(number, number + sizeof number, v, std::chars_format::fixed).ptr);
                    break;
                }
                default:
                    appendText(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)),
                               std::size_t(sqlite3_column_bytes(m_st, i)), line);
                }
            }
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), out);
        }
    }

private:
    QByteArray m_now;
    int m_company;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
};

// On the server: prepared once, each run's rows streamed one at a time (libpq's single-row
// mode), every value as the server's text.
class BareServer final : public Bare {
public:
    BareServer(const QString& address, int company, const QDateTime& now)
        : m_now(now.toString("yyyy-MM-dd HH:mm:ss").toUtf8()), m_company(QByteArray::number(company))
    {
        m_conn = PQconnectdb(address.toUtf8().constData());
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(m_conn));
        PGresult* r = PQprepare(m_conn, "rows", sqlManualServidor().toUtf8().constData(), 2, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(std::string("cannot prepare: ") + PQerrorMessage(m_conn));
    }
    ~BareServer() override { PQfinish(m_conn); }

    void write(std::FILE* out, const QByteArray& header) override
    {
        std::fwrite(header.constData(), 1, size_t(header.size()), out);
        const char* values[] = {m_company.constData(), m_now.constData()};
        if (!PQsendQueryPrepared(m_conn, "rows", 2, values, nullptr, nullptr, 0) || !PQsetSingleRowMode(m_conn))
            throw std::runtime_error(PQerrorMessage(m_conn));
        std::string line;
        while (PGresult* r = PQgetResult(m_conn)) {
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                line.clear();
                const int columns = PQnfields(r);
                for (int i = 0; i < columns; ++i) {
                    if (i)
                        line += ',';
                    if (!PQgetisnull(r, 0, i))
                        appendText(PQgetvalue(r, 0, i), std::size_t(PQgetlength(r, 0, i)), line);
                }
                line += '\n';
                std::fwrite(line.data(), 1, line.size(), out);
            } else if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                const std::string message = PQresultErrorMessage(r);
                PQclear(r);
                throw std::runtime_error(message);
            }
            PQclear(r);
        }
    }

private:
    QByteArray m_now, m_company;
    PGconn* m_conn = nullptr;
};

QString spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return QStringLiteral("%1 [%2, %3]").arg(morva::bench::median(v), 0, 'f', 0).arg(v.front(), 0, 'f', 0).arg(v.back(), 0, 'f', 0);
}

QByteArray firstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readLine();
}

} // namespace

int benchRows(int argc, char** argv)
{
    using morva::bench::option;
    int argcApp = 1;
    QCoreApplication app(argcApp, argv);
    const QStringList args = morva::bench::arguments(argc, argv);
    try {
        const QDir dir(option(args, "dir", QDir::temp().filePath("morva-bench")));
        const qint64 gaugings = option(args, "gaugings", "1000000").toLongLong();
        const int runs = option(args, "runs", "5").toInt();
        const int company = option(args, "company", "1").toInt();
        const QDateTime now = QDateTime::fromString(option(args, "now", "2024-06-14 10:00:00"), "yyyy-MM-dd HH:mm:ss");
        if (!now.isValid())
            throw std::runtime_error("--now takes \"YYYY-MM-DD HH:MM:SS\"");
        // On a server the bench logs in as the address says (a login of user MORVA's name).
        const QString server = option(args, "database", QString());
        const QString file = server.isEmpty() ? benchDatabase(dir, gaugings) : benchServerDatabase(server, gaugings);

        Engine engine(file, company, now);
        std::unique_ptr<Bare> bare;
        if (server.isEmpty())
            bare = std::make_unique<BareSqlite>(file, company, now);
        else
            bare = std::make_unique<BareServer>(file, company, now);
        QTemporaryDir out;
        const QString engineCsv = out.filePath("engine.csv"), bareCsv = out.filePath("bare.csv");
        {
            std::FILE* f = openOut(engineCsv);
            engine.write(f);
            std::fclose(f);
        }
        const QByteArray header = firstLine(engineCsv);
        {
            std::FILE* f = openOut(bareCsv);
            bare->write(f, header);
            std::fclose(f);
        }
        QFile a(engineCsv), b(bareCsv);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        const QByteArray ea = a.readAll(), ba = b.readAll();
        const qint64 rows = ea.count('\n') - 1;
        if (ea != ba) {
            const QList<QByteArray> la = ea.split('\n'), lb = ba.split('\n');
            for (int i = 0; i < std::max(la.size(), lb.size()); ++i)
                if (la.value(i) != lb.value(i)) {
                    std::fprintf(stderr, "the two sides differ at line %d:\n  engine %s\n  bare   %s\n", i + 1,
                                 la.value(i).constData(), lb.value(i).constData());
                    break;
                }
            return 1;
        }

        std::vector<double> ec, ew, bc, bw;
        std::FILE* sink = openOut("/dev/null");
        for (int i = 0; i < runs; ++i) {
            const Run e = timed([&] { engine.write(sink); });
            const Run r = timed([&] { bare->write(sink, header); });
            ec.push_back(e.cpuMs);
            ew.push_back(e.wallMs);
            bc.push_back(r.cpuMs);
            bw.push_back(r.wallMs);
        }
        std::fclose(sink);
        std::printf("rows: company %d, \"Todas\", %lld gaugings: %lld rows of %d columns as CSV (%.1f MB), the same "
                    "bytes on both sides\nmedian [fastest, slowest] of %d runs each, taken in turn, ms\n\n",
                    company, gaugings, rows, int(header.count(',') + 1), double(ea.size()) / 1e6, runs);
        std::printf("%-40s %-26s %-26s\n", "", "processor", "wall");
        std::printf("%-40s %-26s %-26s\n", "engine (list --all)", qPrintable(spread(ec)), qPrintable(spread(ew)));
        std::printf("%-40s %-26s %-26s\n", server.isEmpty() ? "bare (hand-written SQLite, CSV)" : "bare (hand-written, libpq, CSV)", qPrintable(spread(bc)), qPrintable(spread(bw)));
        std::printf("%-40s %-26.2f %-26.2f\n", "ratio", morva::bench::median(ec) / morva::bench::median(bc),
                    morva::bench::median(ew) / morva::bench::median(bw));
        std::printf("%-40s %-26.2f %-26.2f\n", "engine, microseconds a row", morva::bench::median(ec) * 1e3 / double(rows),
                    morva::bench::median(ew) * 1e3 / double(rows));
        std::printf("%-40s %-26.2f %-26.2f\n", "bare, microseconds a row", morva::bench::median(bc) * 1e3 / double(rows),
                    morva::bench::median(bw) * 1e3 / double(rows));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench rows: %s\n", e.what());
        return 1;
    }
}
