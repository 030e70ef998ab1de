// morva-bench demo --database ADDRESS: init-demo on a PostgreSQL server against a bare COPY of
// the same rows. The engine's side is createDemo on the address, as `morva-host init-demo` runs
// it (schemas and routines, rows generated and sent through COPY, keys, indexes, the history's
// triggers, statistics, in one transaction). The bare side is what one writes by hand for the
// same rows: every table's rows taken from the engine's database as COPY text into memory before
// the clock starts, then in one transaction plain tables (the same columns, types and NOT NULL),
// COPY ... FREEZE of that text, and the same indexes (primary keys included); no generation, no
// keys, no checks, no routines, no statistics. It runs in a database of its own beside the
// address's, which it creates and drops; the suite's schemas in the address's database are
// dropped before each of the engine's runs.
#include "bench/demo_server.h"

#include "bench/bench_app.h"
#include "database/demo/demo.h"
#include "database/schema/schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kBareDatabase = "morva_bench_demo_bare";

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Connection connect(const QString& address, const char* database = nullptr)
{
    const QByteArray conninfo = address.toUtf8();
    const char* keywords[] = {"dbname", database ? "dbname" : nullptr, nullptr};
    const char* values[] = {conninfo.constData(), database, nullptr};
    Connection c(PQconnectdbParams(keywords, values, 1), &PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(c.get()));
    // DROP ... IF EXISTS says what it skipped.
    PQsetNoticeProcessor(c.get(), [](void*, const char*) {}, nullptr);
    return c;
}

Result exec(PGconn* c, const std::string& sql)
{
    Result r(PQexec(c, sql.c_str()), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQerrorMessage(c));
    return r;
}

std::string schemaList()
{
    std::string list;
    for (const QString& s : morva::schema::schemaNames())
        list += (list.empty() ? "" : ", ") + s.toStdString();
    return list;
}

std::string schemaArray()
{
    return "ARRAY['" + QString::fromStdString(schemaList()).replace(", ", "', '").toStdString() + "']";
}

struct Table {
    std::string name, create, copy;
    QByteArray rows; // COPY text
};

struct Contents {
    std::vector<Table> tables;
    std::vector<std::string> indexes;
};

// Every table of the suite's schemas in the engine's database, its rows and its indexes.
Contents read(PGconn* c)
{
    Contents out;
    const Result tables = exec(c, "SELECT c.oid, n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n"
                                  " ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND n.nspname = ANY (" +
                                      schemaArray() + ") ORDER BY c.oid");
    for (int i = 0; i < PQntuples(tables.get()); ++i) {
        Table t;
        t.name = PQgetvalue(tables.get(), i, 1);
        const Result columns = exec(c, std::string("SELECT quote_ident(attname), format_type(atttypid, atttypmod),"
                                                   " attnotnull FROM pg_attribute WHERE attrelid = ") +
                                           PQgetvalue(tables.get(), i, 0) +
                                           " AND attnum > 0 AND NOT attisdropped ORDER BY attnum");
        t.create = "CREATE TABLE " + t.name + " (";
        for (int k = 0; k < PQntuples(columns.get()); ++k)
            t.create += std::string(k ? ", " : "") + PQgetvalue(columns.get(), k, 0) + " " +
                PQgetvalue(columns.get(), k, 1) + (*PQgetvalue(columns.get(), k, 2) == 't' ? " NOT NULL" : "");
        t.create += ")";
        t.copy = "COPY " + t.name + " FROM STDIN (FREEZE)";
        const Result started(PQexec(c, ("COPY " + t.name + " TO STDOUT").c_str()), &PQclear);
        if (PQresultStatus(started.get()) != PGRES_COPY_OUT)
            throw std::runtime_error(PQerrorMessage(c));
        char* buffer = nullptr;
        int n;
        while ((n = PQgetCopyData(c, &buffer, 0)) > 0) {
            t.rows.append(buffer, n);
            PQfreemem(buffer);
        }
        while (PGresult* r = PQgetResult(c))
            PQclear(r);
        out.tables.push_back(std::move(t));
    }
    const Result indexes = exec(c, "SELECT indexdef FROM pg_indexes WHERE schemaname = ANY (" + schemaArray() + ")");
    for (int i = 0; i < PQntuples(indexes.get()); ++i)
        out.indexes.push_back(PQgetvalue(indexes.get(), i, 0));
    return out;
}

void bareLoad(PGconn* c, const Contents& contents)
{
    exec(c, "BEGIN");
    exec(c, "SET LOCAL maintenance_work_mem = '256MB'");
    for (const QString& s : morva::schema::schemaNames())
        exec(c, "CREATE SCHEMA " + s.toStdString());
    for (const Table& t : contents.tables) {
        exec(c, t.create);
        Result start(PQexec(c, t.copy.c_str()), &PQclear);
        if (PQresultStatus(start.get()) != PGRES_COPY_IN)
            throw std::runtime_error(PQerrorMessage(c));
        if (PQputCopyData(c, t.rows.constData(), int(t.rows.size())) != 1 || PQputCopyEnd(c, nullptr) != 1)
            throw std::runtime_error(PQerrorMessage(c));
        bool good = true;
        while (PGresult* r = PQgetResult(c)) {
            good = good && PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!good)
            throw std::runtime_error(PQerrorMessage(c));
    }
    for (const std::string& index : contents.indexes)
        exec(c, index);
    exec(c, "COMMIT");
}

// Processor time of the cluster's processes: the postmaster's own and that of the children it
// has reaped, and of those still running. A server on another machine gives -1.
double serverCpuSeconds(int postmaster)
{
    const auto times = [](const QString& path, bool withChildren) -> double {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // Fields from the state on: utime, stime, cutime and cstime are the 12th to the 15th.
        double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
        if (withChildren)
            ticks += fields.value(13).toDouble() + fields.value(14).toDouble();
        return ticks / double(sysconf(_SC_CLK_TCK));
    };
    double total = times(QString("/proc/%1/stat").arg(postmaster), true);
    if (total < 0)
        return -1;
    QFile children(QString("/proc/%1/task/%1/children").arg(postmaster));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& pid : children.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                total += std::max(0.0, times(QString("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())), false));
    return total;
}

int postmasterOf(PGconn* c)
{
    QFile f(QString("/proc/%1/stat").arg(PQbackendPID(c)));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toInt();
}

struct Sample {
    std::vector<double> wall, client, server;
};

QString spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return QString("%1-%2").arg(v.front(), 0, 'f', 2).arg(v.back(), 0, 'f', 2);
}

} // namespace

int benchDemoServer(const QString& address, qint64 gaugings, int runs)
{
    try {
        const Connection engineDb = connect(address);
        const int postmaster = postmasterOf(engineDb.get());
        exec(engineDb.get(), std::string("DROP DATABASE IF EXISTS ") + kBareDatabase);
        exec(engineDb.get(), std::string("CREATE DATABASE ") + kBareDatabase);
        Sample engine, bare;
        Contents contents;
        const auto measure = [&](Sample& s, const std::function<void()>& work) {
            const double client = morva::bench::processorSeconds(), server = serverCpuSeconds(postmaster);
            QElapsedTimer t;
            t.start();
            work();
            s.wall.push_back(double(t.nsecsElapsed()) / 1e9);
            s.client.push_back(morva::bench::processorSeconds() - client);
            s.server.push_back(server < 0 ? -1 : serverCpuSeconds(postmaster) - server);
        };
        for (int run = 0; run < runs; ++run) {
            exec(engineDb.get(), "DROP SCHEMA IF EXISTS " + schemaList() + " CASCADE");
            morva::demo::Options options;
            options.gaugings = gaugings;
            measure(engine, [&] { morva::demo::createDemo(address, options); });
            if (run == 0)
                contents = read(engineDb.get());
            const Connection bareDb = connect(address, kBareDatabase);
            exec(bareDb.get(), "DROP SCHEMA IF EXISTS " + schemaList() + " CASCADE");
            measure(bare, [&] { bareLoad(bareDb.get(), contents); });
        }
        exec(engineDb.get(), std::string("DROP DATABASE ") + kBareDatabase);
        const auto line = [](const char* what, const Sample& s) {
            std::printf("%-44s %8.2f  %s   %6.2f  %6.2f\n", what, morva::bench::median(s.wall), qPrintable(spread(s.wall)),
                        morva::bench::median(s.client), morva::bench::median(s.server));
        };
        std::printf("demo on a server: %lld gaugings, %d runs (median s, min-max; processor s of this program and"
                    " of the server's processes, -1 when not on this machine)\n\n",
                    gaugings, runs);
        std::printf("%-44s %8s  %-11s %7s %7s\n", "", "wall", "", "client", "server");
        line("init-demo (generate, COPY, keys, index)", engine);
        line("bare COPY of the same rows, same indexes", bare);
        std::printf("%-44s %8.2fx\n", "ratio", morva::bench::median(engine.wall) / morva::bench::median(bare.wall));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench demo: %s\n", e.what());
        return 1;
    }
}
