// morva-bench engine: what the engine adds to SQLite.
//  1. translating and preparing the module's statements: cold (nothing cached), on a new
//     connection with the translation cached, and warm (the connection's statement cache);
//  2. opening a 1,000,000-row query and reading its first 50 rows through the engine, against the
//     same translated SQL on the same file through the sqlite3 C API, prepared once and reset
//     and stepped each run (see BareQuery).
//
//   morva-bench engine [--database FILE] [--gaugings N] [--runs N]
// A named file that does not exist is created with the demo data and kept.
#include "bench/bench_app.h"
#include "bench/suites.h"

#include "database/demo/demo.h"
#include "database/routines/server.h"
#include "gauging_core/afericao_sql.h"
#include "platform/db/database.h"
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/param.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <ctime>

using morva::bench::median;

namespace {

constexpr int kRows = 50;

const QStringList& statements()
{
    static const QStringList list = {
        "select * from morva.morva_session where name like '*BDE*%' order by n_value",
        "delete morva.morva_session where name like '*BDE*%'",
        "BEGIN MORVA.SET_NLS_PARAMETERS; END;",
        "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:empresa); END;",
        "select RAZAO_SOCIAL NOME from MORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
        "SELECT LOGOTIPO FROM MORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = MORVA.PKG_MORVA.GET_EMPRESA",
        "select user \"USER\" from dual",
        "select MORVA.PKG_MORVA.Get_Empresa EMPRESA from dual",
        "SELECT MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.NEXTVAL SEQUENCIAL FROM DUAL",
        "SELECT SYSDATE \"Data\" FROM DUAL",
        "SELECT NVL(morva.pkg_morva.get_NO_INSERT,0) NO_INSERT, NVL(morva.pkg_morva.get_NO_UPDATE,0) "
        "NO_UPDATE, NVL(morva.pkg_morva.get_NO_DELETE,0) NO_DELETE from DUAL",
        "select  rpad(' ',2) conector, \n           rpad(' ',30) campo,\n           rpad(' ',15) "
        "operador,\n           rpad(' ',40) valor1,\n           rpad(' ',40) valor2\n    from dual\n"
        "where 1 = 0",
        morva::gauging::parametrosSql().join('\n'),
        morva::gauging::empresaSql().join('\n'),
        morva::gauging::insertSql().join('\n'),
        morva::gauging::modifySql().join('\n'),
        morva::gauging::deleteSql().join('\n'),
        morva::gauging::afericaoSql().join('\n'),
    };
    return list;
}

double micros(qint64 ns) { return double(ns) / 1000.0; }

qint64 timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed();
}

QString shortText(const QString& sql)
{
    QString s = sql.simplified();
    return s.size() > 60 ? s.left(57) + "..." : s;
}

void translateAndPrepare(const QStringList& params, int runs)
{
    db::Session& session = db::Session::defaultSession();
    std::printf("\n1. Translate and prepare, microseconds per statement\n");
    std::printf("%10s %12s %10s  %s\n", "cold", "new conn.", "warm", "statement");
    const db::Handle cold = session.openConnection(params);
    const db::Handle fresh = session.openConnection(params);
    double sum[3] = {0, 0, 0};
    for (const QString& sql : statements()) {
        const auto prepare = [&](db::Handle h) {
            const db::ParsedSql p = db::parseParams(sql);
            session.connection(h).prepare(p.sql);
        };
        const double c = micros(timed([&] { prepare(cold); }));
        const double n = micros(timed([&] { prepare(fresh); }));
        std::vector<double> warm;
        for (int i = 0; i < runs; ++i)
            warm.push_back(micros(timed([&] { prepare(cold); })));
        const double w = median(warm);
        sum[0] += c;
        sum[1] += n;
        sum[2] += w;
        std::printf("%10.1f %12.1f %10.2f  %s\n", c, n, w, qPrintable(shortText(sql)));
    }
    std::printf("%10.1f %12.1f %10.2f  total of %lld statements\n", sum[0], sum[1], sum[2],
                qint64(statements().size()));
    session.closeConnection(cold);
    session.closeConnection(fresh);
}

// Processor time of this thread, nanoseconds: the machine is shared, and a run of 100 us is
// easily stretched by another build's process on the same core.
qint64 cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 cpuTimed(const std::function<void()>& f)
{
    const qint64 at = cpuNs();
    f();
    return cpuNs() - at;
}

// "median (p10-p90)" of microsecond figures.
struct Figure {
    double median, low, high;
};

Figure figure(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[size_t(q * double(v.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.1), at(0.9)};
}

// The store's "YYYY-MM-DD HH:MM:SS", read by hand as a careful program would (Qt's format
// parser costs tens of microseconds a value).
QDateTime storeDateTime(const char* s, int n)
{
    const auto num = [s](int at, int len) {
        int v = 0;
        for (int i = at; i < at + len; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    if (n != 19)
        return {};
    return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(num(11, 2), num(14, 2), num(17, 2)));
}

// The bare side: the translated text prepared once, as a program written by hand keeps its
// statement, and each run reset and stepped again. Every column is read into the value a
// program would keep: a text as a QString, a number as a number, and with `dates` a DATE
// column (known from its declared type, looked up once) as a QDateTime.
class BareQuery {
public:
    BareQuery(sqlite3* db, const std::string& sql) : m_db(db)
    {
        if (sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                               nullptr)
            != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        for (int i = 0; i < sqlite3_column_count(m_stmt); ++i) {
            const char* decl = sqlite3_column_decltype(m_stmt, i);
            m_isDate.push_back(decl && !qstricmp(decl, "DATE"));
        }
    }
    ~BareQuery() { sqlite3_finalize(m_stmt); }

    void read(bool dates, qint64& sink)
    {
        sqlite3_reset(m_stmt);
        const int columns = int(m_isDate.size());
        for (int r = 0; r < kRows && sqlite3_step(m_stmt) == SQLITE_ROW; ++r)
            for (int i = 0; i < columns; ++i)
                sink += readColumn(i, dates && m_isDate[size_t(i)]);
        sqlite3_reset(m_stmt);
    }

private:
    qint64 readColumn(int i, bool date)
    {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER: return sqlite3_column_int64(m_stmt, i);
        case SQLITE_FLOAT: return qint64(sqlite3_column_double(m_stmt, i));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
            const int n = sqlite3_column_bytes(m_stmt, i);
            if (date)
                return storeDateTime(text, n).time().second();
            return QString::fromUtf8(text, n).size();
        }
        case SQLITE_BLOB: return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                            sqlite3_column_bytes(m_stmt, i))
                              .size();
        default: return 0;
        }
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<bool> m_isDate;
};

// Moving over a row fetches every column; readValues also reads each field's value, which
// turns dates into QDateTime.
void engineOpen(const QString& sql, bool readValues, qint64& sink)
{
    db::Query q;
    q.setDatabaseName("Bench");
    q.setSqlText(sql);
    q.open();
    for (int r = 0; r < kRows && !q.eof(); ++r, q.next())
        if (readValues)
            for (int i = 0; i < q.fieldCount(); ++i)
                sink += q.field(i).value().isNull() ? 0 : 1;
    q.close();
}

void openLargeQuery(const QString& path, const QStringList& params, int runs)
{
    const QString table = "morva_fro.equipamento_ctl_temperatura";
    const QStringList queries = {
        "select * from " + table,
        "select * from " + table + " order by id_equipamento_ctl_temperatura desc",
    };
    db::Database database;
    database.setDatabaseName("Bench");
    database.setParams(params);

    sqlite3* bare = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        throw std::runtime_error("cannot open the database file");
    db::ServerContext ctx;
    db::dialect::registerFunctions(bare, &ctx);
    morva::server::install(bare, &ctx);

    qint64 sink = 0;
    std::printf("\n2. Open a query and read its first %d rows, microseconds of processor time,\n"
                "   median (10th-90th percentile) of %d runs, the sides taking turns\n",
                kRows, runs);
    const auto line = [](const char* what, const Figure& f) {
        std::printf("   %-44s %9.1f (%.1f-%.1f)\n", what, f.median, f.low, f.high);
    };
    for (const QString& sql : queries) {
        const std::string translated = db::dialect::translate(db::parseParams(sql).sql, db::dialect::sqliteBackend())->statements.at(0);
        {
            auto st = database.connection().prepare("select count(*) from " + table);
            st->step();
            std::printf("\n   %s  (%lld rows)\n", qPrintable(sql), st->value(0).toLongLong());
        }
        std::printf("   translated: %s\n", translated.c_str());
        BareQuery plainQuery(bare, translated);
        const double cold = micros(cpuTimed([&] { engineOpen(sql, false, sink); }));
        plainQuery.read(true, sink); // warm, as the engine's statement is
        std::vector<double> engine, reading, plain, plainDates;
        for (int i = 0; i < runs; ++i) {
            plain.push_back(micros(cpuTimed([&] { plainQuery.read(false, sink); })));
            engine.push_back(micros(cpuTimed([&] { engineOpen(sql, false, sink); })));
            plainDates.push_back(micros(cpuTimed([&] { plainQuery.read(true, sink); })));
            reading.push_back(micros(cpuTimed([&] { engineOpen(sql, true, sink); })));
        }
        const Figure e = figure(engine), b = figure(plain), v = figure(reading), bd = figure(plainDates);
        std::printf("   engine, first open on the connection         %9.1f\n", cold);
        line("engine, open and move over the rows", e);
        line("bare sqlite3, reset, step, read columns", b);
        std::printf("   ratio                                        %9.2f\n", e.median / b.median);
        line("engine, ... and read every field's value", v);
        line("bare sqlite3, ... and dates as QDateTime", bd);
        std::printf("   ratio                                        %9.2f\n", v.median / bd.median);
    }
    sqlite3_close(bare);
    if (sink == 42)
        std::printf(" ");
}

} // namespace

int benchEngine(int argc, char** argv)
{
    QString path;
    qint64 gaugings = 1'000'000;
    int runs = 201;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--database") && more)
            path = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--gaugings") && more)
            gaugings = QByteArray(argv[++i]).toLongLong();
        else if (!std::strcmp(argv[i], "--runs") && more)
            runs = std::max(1, QByteArray(argv[++i]).toInt());
        else {
            std::fprintf(stderr,
                         "usage: morva-bench engine [--database FILE] [--gaugings N] [--runs N]\n");
            return 2;
        }
    }
    try {
        QTemporaryDir dir;
        if (path.isEmpty())
            path = dir.filePath("bench.db");
        if (!QFileInfo(path).exists()) { // made once, kept when named
            morva::demo::Options options;
            options.gaugings = gaugings;
            const qint64 ns = timed([&] { morva::demo::createDemo(path, options); });
            std::printf("demo database with %lld gaugings created in %.1f s\n", gaugings,
                        double(ns) / 1e9);
        }
        const QStringList params = {"SERVER NAME=" + path, "USER NAME=MORVA"};
        translateAndPrepare(params, runs * 10);
        openLargeQuery(path, params, runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
