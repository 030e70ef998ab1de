// morva-bench lookup: the lookup dialog's statements over 100,000 active employees
// (MORVA_RH.V_FUNCIONARIO_ATIVO): the open, a "Contendo" search and a title click, each built by
// the dialog's own statement code, opened through the engine and read for a screenful (50 rows),
// beside a bare sqlite3 prepare-and-step of the same translated text on the same file (with the
// same functions installed).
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

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRows = 50;
const char* const kLookup =
    "select codigo_funcionario \"Código\", nome \"Nome\" from morva_rh.v_funcionario_ativo";

double microsOf(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1000.0;
}

double middle(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fill(const QString& path, int employees)
{
    static const char* const first[] = {"ANA", "BRUNO", "CARLA", "DANIEL", "EDUARDO", "FERNANDA",
                                        "GABRIEL", "HELENA", "IGOR", "JULIANA", "LUCAS", "MARIA"};
    static const char* const last[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "LIMA", "PEREIRA",
                                       "COSTA", "RODRIGUES", "ALMEIDA", "NASCIMENTO", "ARAÚJO", "GONÇALVES"};
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO morva_rh__funcionario (codigo_funcionario, nome, situacao) VALUES (?, ?, 'A')",
                       -1, &s, nullptr);
    for (int i = 1; i <= employees; ++i) {
        const QByteArray nome = QByteArray(first[(i * 7) % 12]) + ' ' + last[(i * 13) % 12] + ' '
                                + last[(i / 12) % 12] + ' ' + QByteArray::number(i);
        sqlite3_bind_int(s, 1, i);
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

int bareScreenful(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    int rows = 0;
    for (; rows < kRows && sqlite3_step(s) == SQLITE_ROW; ++rows)
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                (void)QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                        sqlite3_column_bytes(s, i));
            else
                (void)sqlite3_column_int64(s, i);
    sqlite3_finalize(s);
    return rows;
}

} // namespace

int benchLookup(int argc, char** argv)
{
    int employees = 100'000, runs = 21;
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
        database.setParams({"SERVER NAME=" + path, "USER NAME=MORVA"});
        sqlite3* bare = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the database file");
        db::ServerContext ctx;
        db::dialect::registerFunctions(bare, &ctx);
        morva::server::install(bare, &ctx);

        using namespace morva::dialogs;
        const QStringList open = lookupStatement(kLookup);
        QStringList search = open;
        applySearch(search, "Nome", "Contendo", Caixa::Maiusculas, "silva");
        QStringList title = search;
        applyTitleOrder(title, "Nome");
        const struct {
            const char* name;
            QStringList lines;
        } steps[] = {{"open", open}, {"\"Contendo\" search (SILVA)", search}, {"title click (Nome, after the search)", title}};

        std::printf("lookup over %d active employees, first %d rows, microseconds (median of %d)\n\n",
                    employees, kRows, runs);
        std::printf("%-40s %12s %12s %12s %8s\n", "step", "engine cold", "engine", "bare sqlite3", "ratio");
        for (const auto& step : steps) {
            const std::string translated =
                db::dialect::translate(db::parseParams(step.lines.join('\n')).sql, db::dialect::sqliteBackend())
                    ->statements.at(0);
            int rowsEngine = 0, rowsBare = 0;
            const double cold = microsOf([&] { rowsEngine = engineScreenful(step.lines); });
            std::vector<double> engine, plain;
            for (int i = 0; i < runs; ++i) {
                plain.push_back(microsOf([&] { rowsBare = bareScreenful(bare, translated); }));
                engine.push_back(microsOf([&] { rowsEngine = engineScreenful(step.lines); }));
            }
            if (rowsEngine != rowsBare)
                throw std::runtime_error("the two sides read different row counts");
            const double e = middle(engine), b = middle(plain);
            std::printf("%-40s %12.1f %12.1f %12.1f %8.2f\n", step.name, cold, e, b, e / b);
        }
        sqlite3_close(bare);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench lookup: %s\n", e.what());
        return 1;
    }
    return 0;
}
