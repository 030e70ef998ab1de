// morva-bench demo: init-demo's file against plain SQLite loading the same rows. The engine's
// side is createDemo, as `morva-host init-demo` runs it (rows generated, written, their type
// rules and keys checked, indexes, the history's triggers, statistics). The bare side is what
// one writes by hand for the same file's contents: the rows it made, read into memory before
// the clock starts, inserted with one prepared statement a table into plain tables in one
// transaction, then the same indexes; no rules, no keys, no generation. With --database ADDRESS
// the same on a PostgreSQL server (bench_demo_server.cpp).
#include "bench/bench_app.h"
#include "bench/demo_server.h"
#include "bench/suites.h"

#include "database/demo/demo.h"
#include "platform/db/store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>
#include <sqlite3.h>

namespace {

using morva::bench::option;
using morva::bench::processorSeconds;

// One table of the engine's file: its CREATE text, an INSERT with a placeholder per column, and
// its rows as duplicated values that Contents frees.
struct Table {
    std::string create, insert;
    std::vector<std::vector<sqlite3_value*>> rows;
};

struct Contents {
    std::vector<Table> tables;
    std::vector<std::string> indexes;
    // Frees every duplicated value; the rows hold them only as raw pointers.
    ~Contents()
    {
        for (Table& t : tables)
            for (auto& row : t.rows)
                for (sqlite3_value* v : row)
                    sqlite3_value_free(v);
    }
};

// SQLITE_DONE and SQLITE_ROW pass too, since step results go through it as well as open, prepare
// and exec results.
void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* s = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr));
    return s;
}

// Every table's rows and every index of the engine's file, as plain SQLite sees them.
void read(const QString& path, Contents& out)
{
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr));
    // Tables and explicit indexes in creation order, so each table comes before its indexes;
    // automatic indexes (no sql), SQLite's own tables, triggers and views are left out.
    sqlite3_stmt* objects = prepare(db, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL"
                                        " AND type IN ('table', 'index') AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
    while (sqlite3_step(objects) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(objects, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(objects, 1));
        const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(objects, 2));
        // Index statements are kept to run only after every row is loaded.
        if (type == "index") {
            out.indexes.push_back(sql);
            continue;
        }
        Table t;
        t.create = sql;
        // SELECT * gives the column count that sizes the INSERT: three columns give VALUES (?, ?,
        // ?).
        sqlite3_stmt* rows = prepare(db, "SELECT * FROM \"" + name + "\"");
        const int columns = sqlite3_column_count(rows);
        t.insert = "INSERT INTO \"" + name + "\" VALUES (";
        for (int i = 0; i < columns; ++i)
            t.insert += i ? ", ?" : "?";
        t.insert += ")";
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::vector<sqlite3_value*> row;
            for (int i = 0; i < columns; ++i)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(rows, i)));
            t.rows.push_back(std::move(row));
        }
        sqlite3_finalize(rows);
        out.tables.push_back(std::move(t));
    }
    sqlite3_finalize(objects);
    sqlite3_close(db);
}

void bareLoad(const QString& path, const Contents& contents)
{
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr));
    // No journal, no syncing and one transaction, with indexes built only after every row is in.
    check(db, sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr));
    for (const Table& t : contents.tables) {
        check(db, sqlite3_exec(db, t.create.c_str(), nullptr, nullptr, nullptr));
        sqlite3_stmt* insert = prepare(db, t.insert);
        for (const auto& row : t.rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                sqlite3_bind_value(insert, int(i + 1), row[i]);
            check(db, sqlite3_step(insert));
            // Reset for the next row, whose binds overwrite every column of this one.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    for (const std::string& index : contents.indexes)
        check(db, sqlite3_exec(db, index.c_str(), nullptr, nullptr, nullptr));
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int benchDemo(int argc, char** argv)
{
    const QStringList args = morva::bench::arguments(argc, argv);
    int argcApp = 1;
    QCoreApplication app(argcApp, argv);
    const qint64 gaugings = option(args, "gaugings", "1000000").toLongLong();
    const int runs = option(args, "runs", "3").toInt();
    // A server address hands the whole suite to benchDemoServer; any other value is a usage error,
    // 2 rather than the 1 of a failed run.
    if (const QString address = option(args, "database", QString()); !address.isEmpty()) {
        if (!db::isServerAddress(address)) {
            std::fprintf(stderr, "morva-bench demo: --database takes a server's address (host=... dbname=... user=...)\n");
            return 2;
        }
        return benchDemoServer(address, gaugings, runs);
    }
    try {
        QTemporaryDir dir;
        std::vector<double> engine, bare, engineCpu, bareCpu;
        Contents contents;
        // Each run writes a fresh file, so no run reuses the previous one's pages.
        for (int run = 0; run < runs; ++run) {
            const QString file = dir.filePath(QString("demo-%1.db").arg(run));
            morva::demo::Options options;
            options.gaugings = gaugings;
            QElapsedTimer t;
            double cpu = processorSeconds();
            t.start();
            morva::demo::createDemo(file, options);
            // The engine's wall and processor times cover createDemo alone.
            engine.push_back(seconds(t));
            engineCpu.push_back(processorSeconds() - cpu);
            // The rows are read once, from the first run's file, outside both timed spans; every
            // bare load reuses them.
            if (run == 0)
                read(file, contents);
            // Each file is removed once used, so the runs do not pile up in the temporary
            // directory.
            QFile::remove(file);
            const QString plain = dir.filePath(QString("bare-%1.db").arg(run));
            cpu = processorSeconds();
            t.restart();
            bareLoad(plain, contents);
            bare.push_back(seconds(t));
            bareCpu.push_back(processorSeconds() - cpu);
            QFile::remove(plain);
        }
        // Min-max of one side's runs to two decimals; the copy is sorted, the caller's vector
        // kept.
        const auto spread = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return QString("%1-%2").arg(v.front(), 0, 'f', 2).arg(v.back(), 0, 'f', 2);
        };
        // Medians of wall seconds; on an even number of runs median takes the upper middle.
        const double e = morva::bench::median(engine), b = morva::bench::median(bare);
        std::printf("demo: %lld gaugings, %d runs (median s, min-max; median processor s)\n\n", gaugings, runs);
        std::printf("%-44s %8.2f  %s  cpu %.2f\n", "init-demo (generate, load, check, index)", e, qPrintable(spread(engine)),
                    morva::bench::median(engineCpu));
        std::printf("%-44s %8.2f  %s  cpu %.2f\n", "plain SQLite, same rows and indexes", b, qPrintable(spread(bare)),
                    morva::bench::median(bareCpu));
        // Above 1 the engine's load is slower than the plain one.
        std::printf("%-44s %8.2fx\n", "ratio", e / b);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench demo: %s\n", e.what());
        return 1;
    }
}
