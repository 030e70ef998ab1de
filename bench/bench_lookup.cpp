// morva-bench lookup: the lookup dialog's statements over 100,000 active employees
// (MORVA_RH.V_FUNCIONARIO_ATIVO): the open, a "Contendo" search and a title click, each built by
// the dialog's own statement code, opened through the engine and read for a screenful (50 rows),
// beside the same translated text on the same file (with the same functions installed) through
// the sqlite3 C API, prepared once and reset and stepped each run.
//
//   morva-bench lookup [--employees N] [--runs N]
#include "bench/suites.h"

#include "database/demo/demo.h"
#include "database/routines/server.h"
#include "dialogs/pesquisa_sql.h"
#include "platform/db/database.h"
#include "platform/db/param.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_dialect.h"
#include "suite/sql_vocabulary.h"

#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// One screenful. Both sides stop reading after this many rows.
constexpr int kRows = 50;
const char* const kLookup =
    "select codigo_funcionario \"Código\", nome \"Nome\" from morva_rh.v_funcionario_ativo";

// Processor time of this thread: the machine is shared with other builds.
double microsOf(const std::function<void()>& f)
{
    // Only this thread's processor time counts, so waiting or other processes do not inflate a
    // run.
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    };
    const double at = now();
    f();
    return now() - at;
}

// The value at quantile q of the sorted runs.
double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    // Nearest rank. With 101 runs, q=0.1 gives index 10, q=0.5 gives 50 and q=0.9 gives 90.
    return v[size_t(q * double(v.size() - 1) + 0.5)];
}

void fill(const QString& path, int employees)
{
    static const char* const first[] = {"ANA", "BRUNO", "CARLA", "DANIEL", "EDUARDO", "FERNANDA",
                                        "GABRIEL", "HELENA", "IGOR", "JULIANA", "LUCAS", "MARIA"};
    static const char* const last[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "LIMA", "PEREIRA",
                                       "COSTA", "RODRIGUES", "ALMEIDA", "NASCIMENTO", "ARAÚJO", "GONÇALVES"};
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // All inserts share one transaction and one commit.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO morva_rh__funcionario (codigo_funcionario, nome, situacao) VALUES (?, ?, 'A')",
                       -1, &s, nullptr);
    for (int i = 1; i <= employees; ++i) {
        // For example, i=1 gives "HELENA SANTOS SILVA 1". The trailing number makes every name
        // distinct, and "SILVA" appears in only some of them.
        const QByteArray nome = QByteArray(first[(i * 7) % 12]) + ' ' + last[(i * 13) % 12] + ' '
                                + last[(i / 12) % 12] + ' ' + QByteArray::number(i);
        sqlite3_bind_int(s, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy nome, which is destroyed at the end of each
        // iteration.
        sqlite3_bind_text(s, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

int engineScreenful(const QStringList& lines)
{
    // A fresh query is made each call, so every run includes the engine's open and close.
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSql(lines);
    q.open();
    int rows = 0;
    for (; rows < kRows && !q.eof(); ++rows, q.next())
        for (int i = 0; i < q.fieldCount(); ++i)
            (void)q.field(i).value();
    q.close();
    return rows;
}

// The bare side: the translated text prepared once, as a program written by hand keeps its
// statement, then reset and stepped for each screenful, every column read into the value a
// program keeps (a text as a QString, a number as a number).
class BareScreen {
public:
    BareScreen(sqlite3* db, const std::string& sql)
    {
        // The persistent flag marks the statement as one kept and reused across many runs.
        if (sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
            != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~BareScreen() { sqlite3_finalize(m_stmt); }

    // Every value is added into sink, so each read has an effect. Text counts by its QString
    // length.
    int read(qint64& sink)
    {
        // Resetting first makes each call start from the first row.
        sqlite3_reset(m_stmt);
        const int columns = sqlite3_column_count(m_stmt);
        int rows = 0;
        for (; rows < kRows && sqlite3_step(m_stmt) == SQLITE_ROW; ++rows)
            for (int i = 0; i < columns; ++i)
                switch (sqlite3_column_type(m_stmt, i)) {
                case SQLITE_INTEGER: sink += sqlite3_column_int64(m_stmt, i); break;
                case SQLITE_FLOAT: sink += qint64(sqlite3_column_double(m_stmt, i)); break;
                case SQLITE_NULL: break;
                default:
                    sink += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                              sqlite3_column_bytes(m_stmt, i))
                                .size();
                }
        // The reset after reading releases the statement's read between runs.
        sqlite3_reset(m_stmt);
        return rows;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

int benchLookup(int argc, char** argv)
{
    // Values below 1 become 1. An unknown argument, or an option with no value after it, prints
    // the usage and returns 2.
    int employees = 100'000, runs = 101;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--employees") && more)
            employees = std::max(1, QByteArray(argv[++i]).toInt());
        else if (!std::strcmp(argv[i], "--runs") && more)
            runs = std::max(1, QByteArray(argv[++i]).toInt());
        else {
            std::fprintf(stderr, "usage: morva-bench lookup [--employees N] [--runs N]\n");
            return 2;
        }
    }
    try {
        QTemporaryDir dir;
        const QString path = dir.filePath("lookup.db");
        morva::demo::createSchema(path);
        fill(path, employees);

        db::Database database;
        database.setDatabaseName(morva::sql::kDataBase);
        // Queries find this connection by the kDataBase name, which engineScreenful also sets.
        database.setParams({"SERVER NAME=" + path, "USER NAME=MORVA"});
        sqlite3* bare = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the database file");
        db::ServerContext ctx;
        // The bare connection gets the same functions and routines, so the translated text can run
        // on it.
        db::dialect::registerFunctions(bare, &ctx);
        morva::server::install(bare, &ctx);

        using namespace morva::dialogs;
        const QStringList open = lookupStatement(kLookup);
        // Each step starts from the previous one's lines, so the title order applies on top of the
        // search.
        QStringList search = open;
        applySearch(search, "Nome", "Contendo", Caixa::Maiusculas, "silva");
        QStringList title = search;
        applyTitleOrder(title, "Nome");
        const struct {
            const char* name;
            QStringList lines;
        } steps[] = {{"open", open}, {"\"Contendo\" search (SILVA)", search}, {"title click (Nome, after the search)", title}};

        std::printf("lookup over %d active employees, first %d rows, microseconds of processor time,\n"
                    "median (10th-90th percentile) of %d runs, the sides taking turns\n\n",
                    employees, kRows, runs);
        std::printf("%-40s %12s %24s %24s %8s\n", "step", "engine cold", "engine", "bare sqlite3", "ratio");
        for (const auto& step : steps) {
            // This is the SQLite text the engine would run; only its first statement is kept.
            const std::string translated =
                db::dialect::translate(db::parseParams(step.lines.join('\n')).sql, db::dialect::sqliteBackend())
                    ->statements.at(0);
            int rowsEngine = 0, rowsBare = 0;
            qint64 sink = 0;
            BareScreen plainScreen(bare, translated);
            // Cold is the engine's first open of this step, which includes its translation and
            // preparation.
            const double cold = microsOf([&] { rowsEngine = engineScreenful(step.lines); });
            // One unmeasured bare read, so both sides are warm before the measured runs.
            plainScreen.read(sink); // warm, as the engine's statement is
            std::vector<double> engine, plain;
            for (int i = 0; i < runs; ++i) {
                // The two sides alternate on every run, which spreads any drift over both.
                plain.push_back(microsOf([&] { rowsBare = plainScreen.read(sink); }));
                engine.push_back(microsOf([&] { rowsEngine = engineScreenful(step.lines); }));
            }
            // Only the last runs' row counts are compared.
            if (rowsEngine != rowsBare)
                throw std::runtime_error("the two sides read different row counts");
            const auto cell = [](const std::vector<double>& v) {
                return QString::asprintf("%.1f (%.1f-%.1f)", quantile(v, 0.5), quantile(v, 0.1), quantile(v, 0.9));
            };
            std::printf("%-40s %12.1f %24s %24s %8.2f\n", step.name, cold, qPrintable(cell(engine)),
                        qPrintable(cell(plain)), quantile(engine, 0.5) / quantile(plain, 0.5));
        }
        sqlite3_close(bare);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench lookup: %s\n", e.what());
        return 1;
    }
    return 0;
}
