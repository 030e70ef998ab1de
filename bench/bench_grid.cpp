// morva-bench grid: the grid's item model over the register's query with every gauging (not
// only the latest): the time to the first painted page, the time to jump to the last row (and
// paint it), and the peak memory after the jump, beside a bare program doing the same work
// without our layers: the very SQL text the store runs (the dialect's translation), prepared
// and stepped through the sqlite3 C API on a connection set up as the store sets up its own,
// its rows shown as QStrings in a plain QTableView of the same size. The older bare read, a
// hand-written query read as text and not painted, is kept beside it.
// Each side runs in a process of its own, so that peak memories stay apart. Beside wall-clock
// times the processor time of the process is given: on a shared machine it is the steadier.
//
//   morva-bench grid [--dir DIR] [--gaugings N] [--runs N] [--company N]
//   (a side alone, for a profiler: --measure engine|bare|manual ... [--no-jump])
#include "bench/bench_app.h"
#include "bench/demo_file.h"
#include "bench/register_sql.h"
#include "bench/suites.h"
#include "suite/sql_vocabulary.h"

#include "gauging_core/afericao_consulta.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/param.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/sqlite/sqlite_store.h"
#include "platform/db/update_sql.h"
#include "platform/ui/banded_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/design.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <sqlite3.h>
#include <sys/resource.h>
#include <ctime>

#include <algorithm>
#include <deque>
#include <functional>
#include <cstdio>
#include <stdexcept>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs a measured part. Out of line, so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*measuredPart*').
[[gnu::noinline]] void measuredPart(const std::function<void()>& part)
{
    part();
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The columns of the register's banded view.
QList<ui::BandedColumn> registerColumns()
{
    const struct {
        const char* caption;
        const char* field;
        int width, band;
    } cols[] = {
        {"Código", "ID_EQUIPAMENTO_CTL_TEMPERATURA", 49, 0}, {"Data", "DATA_CONFERENCIA", 74, 0},
        {"Placa", "PLACA", 99, 0}, {"Tipo", "DESCRICAO_TIPO_EQUIPAMENTO", 80, 0},
        {"Temperatura", "TEMPERATURA_VEICULO", 80, 0}, {"Status", "STATUS", 167, 1},
        {"..", "ICONE_RESULTADO", 32, 1}, {"Data", "DATA_PROXIMA_ACAO", 103, 2},
        {"..", "STATUS_ICONE_ACAO", 37, 2}, {"Código", "CODIGO_MOTORISTA", 56, 3},
        {"Nome", "NOME_MOTORISTA", 181, 3}, {"Código", "SEQUENCIAL_TRANSPORTADORA", 72, 4},
        {"Razão Social", "RAZAO_TRANSPORTADORA", 167, 4},
    };
    QList<ui::BandedColumn> out;
    for (const auto& c : cols)
        out.append({QString::fromUtf8(c.caption), QString::fromLatin1(c.field), c.width, c.band});
    return out;
}

// Child: the engine's query under the banded grid. Prints the figures of Figures, in order.
int measureEngine(const QString& file, int company, const QDateTime& now, bool jumpToo)
{
    db::Database database;
    database.setDatabaseName(morva::sql::kDataBase);
    database.setDriverName("ORACLE");
    database.setParams({"SERVER NAME=" + file, "USER NAME=MORVA"});
    database.open();
    db::Session::defaultSession().pinClock(database.handle(), now);
    db::Query mainTable;
    db::UpdateSQL upd;
    mainTable.setDatabaseName(morva::sql::kDataBase);
    db::DataSource source;
    ui::BandedGrid grid;
    grid.setBands({{"Aferição", 382}, {"Resultado", 199}, {"Próxima Ação", 140}, {"Motorista", 236},
                   {"Transporte", 247}});
    grid.setColumns(registerColumns());
    grid.resize(1200, 700);

    // Qt's first paint (fonts, style) and the query's translation are paid once per process,
    // not per page: both are warmed up before the clock starts, as on a screen already open.
    grid.show();
    grid.view()->grab();
    morva::gauging::configuraMainTable(mainTable, upd);
    morva::gauging::preparaLista(mainTable, company, 0, QString());
    mainTable.open();
    mainTable.close();

    // The item model alone: open, fetch a page and read its cells as a view would.
    QElapsedTimer clock;
    clock.start();
    mainTable.open();
    double modelOnly = 0;
    {
        db::DataSource bare;
        bare.setDataSet(&mainTable);
        data::DataSetModel model;
        model.setFieldNames(grid.dataModel()->fieldNames());
        model.setDataSource(&bare);
        model.fetchMore({});
        for (int row = 0; row < 34 && row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                model.index(row, column).data();
        modelOnly = clock.nsecsElapsed() / 1e6;
    }
    mainTable.close();

    clock.restart();
    double cpu = cpuMs();
    QTableView* view = grid.view();
    measuredPart([&] {
        mainTable.open();
        source.setDataSet(&mainTable);
        grid.setDataSource(&source);
        // What the view does when it lays out: fetch until the page is full.
        while (view->rowAt(view->viewport()->height() - 1) < 0 && grid.dataModel()->canFetchMore({}))
            grid.dataModel()->fetchMore({});
        view->grab();
    });
    const double first = clock.nsecsElapsed() / 1e6;
    const double firstCpu = cpuMs() - cpu;
    const int pageRows = view->rowAt(view->viewport()->height() - 1) + 1;
    const QSize viewSize = view->size();
    const int headerHeight = view->horizontalHeader()->height();
    if (!jumpToo) {
        std::printf("%.3f 0 %ld %d 0 0 %.3f %.3f 0 %d %d %d\n", first, peakKb(), pageRows, modelOnly,
                    firstCpu, viewSize.width(), viewSize.height(), headerHeight);
        return 0;
    }

    clock.restart();
    cpu = cpuMs();
    measuredPart([&] {
        mainTable.last();
        QCoreApplication::processEvents();
        view->grab();
    });
    const double jump = clock.nsecsElapsed() / 1e6;
    const double jumpCpu = cpuMs() - cpu;
    if (view->currentIndex().row() != mainTable.recNo())
        throw std::runtime_error("the grid did not follow the jump");
    const long kb = peakKb();
    const int rows = mainTable.recNo() + 1;

    // The engine alone, without the grid: how much of the jump is fetching.
    source.setDataSet(nullptr);
    mainTable.close();
    mainTable.open();
    clock.restart();
    mainTable.last();
    const double fetchOnly = clock.nsecsElapsed() / 1e6;
    std::printf("%.3f %.3f %ld %d %d %.3f %.3f %.3f %.3f %d %d %d\n", first, jump, kb, pageRows, rows,
                fetchOnly, modelOnly, firstCpu, jumpCpu, viewSize.width(), viewSize.height(),
                headerHeight);
    return 0;
}

// The bare side's grid: rows of texts, nothing else.
class TextRows : public QAbstractTableModel {
public:
    explicit TextRows(int columns) : m_columns(columns) {}
    void setRows(std::vector<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_rows[size_t(index.row())][index.column()]) : QVariant();
    }

private:
    int m_columns;
    std::vector<QStringList> m_rows;
};

// A store value as the bare side reads it: numbers as numbers, text as a QString.
QVariant bareValue(sqlite3_stmt* st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT: return sqlite3_column_double(st, column);
    case SQLITE_NULL: return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                 sqlite3_column_bytes(st, column));
    }
}

void bareBind(sqlite3_stmt* st, int n, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (v.isNull())
        rc = sqlite3_bind_null(st, n);
    else if (v.typeId() == QMetaType::Double)
        rc = sqlite3_bind_double(st, n, v.toDouble());
    else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        rc = sqlite3_bind_int64(st, n, v.toLongLong());
    else
        rc = sqlite3_bind_text(st, n, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot bind a parameter of the register's query");
}

// Child: the store's own SQL text, bare. The register's query is built by the register's code and
// translated by the dialect as the store does (the same cache); the connection is set up by the
// store's own set-up, so the suite's routines the query calls are there. handWritten: the same
// 47 values by a hand-written statement (SQLite's own functions, the routines' work as joins)
// instead, the rest alike.
int measureBare(const QString& file, int company, const QDateTime& now, int pageRows,
                const QSize& viewSize, int headerHeight, bool jumpToo, bool handWritten)
{
    db::ServerContext ctx;
    ctx.userName = "MORVA";
    ctx.pinnedClock = now;
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
    db::sqlite::setUpConnection(conn, &ctx);

    db::Query mainTable;
    db::UpdateSQL upd;
    morva::gauging::configuraMainTable(mainTable, upd);
    morva::gauging::preparaLista(mainTable, company, 0, QString());
    const auto translation = db::dialect::translate(db::parseParams(mainTable.sqlText()).sql,
                                                    db::dialect::sqliteBackend());
    if (translation->statements.size() != 1)
        throw std::runtime_error("the register's query is not one statement");
    const std::string sql = handWritten ? sqlManualCompleto(false, 0).toStdString() : translation->statements.front();
    const QByteArray today = now.toString("yyyy-MM-dd HH:mm:ss").toUtf8();

    // The grid's columns, found by name among the statement's.
    const QList<ui::BandedColumn> columns = registerColumns();
    QTableView view;
    TextRows model(int(columns.size()));
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(ui::scaled(19));
    view.horizontalHeader()->setFixedHeight(headerHeight);
    for (int i = 0; i < columns.size(); ++i)
        view.setColumnWidth(i, ui::scaled(columns[i].width));
    view.resize(viewSize);

    // Warmed up as the engine's side is: Qt's first paint, and the statement prepared once.
    view.show();
    view.grab();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(conn, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(conn));
    std::vector<int> shown;
    for (const ui::BandedColumn& c : columns) {
        int found = -1;
        for (int i = 0; i < sqlite3_column_count(st) && found < 0; ++i)
            if (c.fieldName.compare(QString::fromUtf8(sqlite3_column_name(st, i)), Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            throw std::runtime_error("the register's query has no column " + c.fieldName.toStdString());
        shown.push_back(found);
    }
    const int count = sqlite3_column_count(st);
    auto bindAll = [&] {
        sqlite3_reset(st);
        if (handWritten) {
            sqlite3_bind_int(st, 1, company);
            sqlite3_bind_text(st, 2, today.constData(), -1, SQLITE_STATIC);
            return;
        }
        for (int i = 0; i < mainTable.params().count(); ++i)
            bareBind(st, i + 1, mainTable.params()[i].value());
    };
    bindAll();
    sqlite3_step(st);

    // Each row's values read as a program would keep them; the shown ones as texts.
    std::vector<QVariant> values(static_cast<size_t>(count));
    auto readRow = [&] {
        for (int c = 0; c < count; ++c)
            values[size_t(c)] = bareValue(st, c);
        QStringList texts;
        for (int c : shown)
            texts << values[size_t(c)].toString();
        return texts;
    };

    QElapsedTimer clock;
    clock.start();
    double cpu = cpuMs();
    std::vector<QStringList> page;
    int rows = 0;
    measuredPart([&] {
        bindAll();
        while (rows < pageRows && sqlite3_step(st) == SQLITE_ROW) {
            page.push_back(readRow());
            ++rows;
        }
        model.setRows(page);
        view.grab();
    });
    const double first = clock.nsecsElapsed() / 1e6;
    const double firstCpu = cpuMs() - cpu;
    if (!jumpToo) {
        std::printf("%.3f 0 %ld %d 0 0 0 %.3f 0\n", first, peakKb(), pageRows, firstCpu);
        return 0;
    }

    clock.restart();
    cpu = cpuMs();
    std::deque<QStringList> last(page.begin(), page.end());
    measuredPart([&] {
        while (sqlite3_step(st) == SQLITE_ROW) {
            last.push_back(readRow());
            if (int(last.size()) > pageRows)
                last.pop_front();
            ++rows;
        }
        model.setRows({last.begin(), last.end()});
        view.scrollToBottom();
        view.grab();
    });
    const double jump = clock.nsecsElapsed() / 1e6;
    const double jumpCpu = cpuMs() - cpu;
    sqlite3_finalize(st);
    sqlite3_close(conn);
    std::printf("%.3f %.3f %ld %d %d 0 0 %.3f %.3f\n", first, jump, peakKb(), pageRows, rows, firstCpu,
                jumpCpu);
    return 0;
}

// Child: the same rows read by a hand-written query, every column as text, a page and then to
// the end, nothing painted: the bare side of the first figures, kept for comparison.
int measureManual(const QString& file, int company, const QDateTime& now, int pageRows)
{
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &conn, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
    QElapsedTimer clock;
    clock.start();
    double cpu = cpuMs();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = sqlManual(false, 0).toUtf8();
    if (sqlite3_prepare_v2(conn, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(conn));
    const QByteArray today = now.toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    sqlite3_bind_int(st, 1, company);
    sqlite3_bind_text(st, 2, today.constData(), -1, SQLITE_TRANSIENT);
    QStringList page;
    auto readRow = [&] {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        return row.join('|');
    };
    int rows = 0;
    while (rows < pageRows && sqlite3_step(st) == SQLITE_ROW) {
        page << readRow();
        ++rows;
    }
    const double first = clock.nsecsElapsed() / 1e6;
    const double firstCpu = cpuMs() - cpu;
    clock.restart();
    cpu = cpuMs();
    while (sqlite3_step(st) == SQLITE_ROW) {
        page << readRow();
        if (page.size() > pageRows)
            page.removeFirst();
        ++rows;
    }
    const double jump = clock.nsecsElapsed() / 1e6;
    const double jumpCpu = cpuMs() - cpu;
    sqlite3_finalize(st);
    sqlite3_close(conn);
    std::printf("%.3f %.3f %ld %d %d 0 0 %.3f %.3f\n", first, jump, peakKb(), pageRows, rows,
                firstCpu, jumpCpu);
    return 0;
}

struct Figures {
    double first = 0, jump = 0;
    long kb = 0;
    int pageRows = 0, rows = 0;
    double fetchOnly = 0; // the engine's jump without a grid
    double modelOnly = 0; // the first page through the item model, not painted
    double firstCpu = 0, jumpCpu = 0; // processor time of the first page and of the jump
    QSize viewSize;                   // the grid's table view, for the bare one
    int headerHeight = 0;
};

Figures run(const QStringList& args)
{
    QProcess p;
    p.start(QFileInfo("/proc/self/exe").canonicalFilePath(), QStringList{"grid"} + args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error("measurement failed: " + p.readAllStandardError().toStdString());
    const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).simplified().split(' ');
    return {f.value(0).toDouble(), f.value(1).toDouble(), f.value(2).toLong(), f.value(3).toInt(),
            f.value(4).toInt(), f.value(5).toDouble(), f.value(6).toDouble(), f.value(7).toDouble(),
            f.value(8).toDouble(), QSize(f.value(9).toInt(), f.value(10).toInt()), f.value(11).toInt()};
}

Figures median(const QStringList& args, int runs)
{
    std::vector<Figures> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(run(args));
    std::sort(all.begin(), all.end(), [](const Figures& a, const Figures& b) { return a.first < b.first; });
    Figures m = all[all.size() / 2];
    auto middle = [&](double Figures::*what) {
        std::vector<double> v;
        for (const Figures& f : all)
            v.push_back(f.*what);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    m.jump = middle(&Figures::jump);
    m.modelOnly = middle(&Figures::modelOnly);
    m.fetchOnly = middle(&Figures::fetchOnly);
    m.firstCpu = middle(&Figures::firstCpu);
    m.jumpCpu = middle(&Figures::jumpCpu);
    for (const Figures& f : all)
        m.kb = std::max(m.kb, f.kb);
    return m;
}

} // namespace

int benchGrid(int argc, char** argv)
{
    using morva::bench::option;
    const QStringList args = morva::bench::arguments(argc, argv);
    try {
        const int company = option(args, "company", "1").toInt();
        const QString side = option(args, "measure", QString());
        if (!side.isEmpty()) {
            const QString file = option(args, "database", QString());
            const QDateTime now = QDateTime::fromString(option(args, "now", QString()), "yyyy-MM-dd HH:mm:ss");
            const bool jumpToo = !args.contains("--no-jump");
            const int pageRows = option(args, "page", "34").toInt();
            if (side == "manual")
                return measureManual(file, company, now, pageRows);
            const auto app = morva::bench::offscreenApplication(argv);
            if (side == "bare" || side == "hand") {
                const QStringList size = option(args, "view", "1200x650").split('x');
                return measureBare(file, company, now, pageRows, QSize(size.value(0).toInt(), size.value(1).toInt()),
                                   option(args, "header", "40").toInt(), jumpToo, side == "hand");
            }
            return measureEngine(file, company, now, jumpToo);
        }

        const QDir dir(option(args, "dir", QDir::temp().filePath("morva-bench")));
        const qint64 n = option(args, "gaugings", "1000000").toLongLong();
        const int runs = option(args, "runs", "3").toInt();
        const QString file = benchDatabase(dir, n);
        const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        const QStringList common{"--database", file, "--company", QString::number(company), "--now", now};
        const Figures engine = median(QStringList{"--measure", "engine"} + common, runs);
        const QStringList page{"--page", QString::number(engine.pageRows)};
        const QStringList view{"--view", QStringLiteral("%1x%2").arg(engine.viewSize.width()).arg(engine.viewSize.height()),
                               "--header", QString::number(engine.headerHeight)};
        const Figures bare = median(QStringList{"--measure", "bare"} + view + page + common, runs);
        const Figures hand = median(QStringList{"--measure", "hand"} + view + page + common, runs);
        const Figures manual = median(QStringList{"--measure", "manual"} + page + common, runs);
        std::printf("grid: banded view over the register's query (--all, company %d, %lld gaugings,\n"
                    "%d rows, %d on the first page), median of %d runs, each run a process of its own.\n"
                    "bare: the store's translated SQL through the sqlite3 C API, a plain QTableView;\n"
                    "by hand: the same, the 47 values by a hand-written statement;\n"
                    "hand-written: the older bare read, its own query of 11 columns, nothing painted\n\n",
                    company, n, engine.rows, engine.pageRows, runs);
        std::printf("%-30s %11s %11s %7s %11s %7s %13s\n", "", "grid", "bare", "ratio", "by hand", "ratio", "hand-written");
        auto line = [](const char* what, double e, double b, double h, double m) {
            std::printf("%-30s %11.2f %11.2f %6.2fx %11.2f %6.2fx %13.2f\n", what, e, b, e / b, h, e / h, m);
        };
        line("first painted page, cpu ms", engine.firstCpu, bare.firstCpu, hand.firstCpu, manual.firstCpu);
        line("  wall clock, ms", engine.first, bare.first, hand.first, manual.first);
        line("first page, model only, ms", engine.modelOnly, bare.first, hand.first, manual.first);
        line("jump to the last row, cpu ms", engine.jumpCpu, bare.jumpCpu, hand.jumpCpu, manual.jumpCpu);
        line("  wall clock, ms", engine.jump, bare.jump, hand.jump, manual.jump);
        line("peak memory after it, MB", engine.kb / 1024.0, bare.kb / 1024.0, hand.kb / 1024.0, manual.kb / 1024.0);
        std::printf("%-30s %11.2f\n", "engine alone to the last, ms", engine.fetchOnly);
        if (engine.rows != bare.rows || engine.rows != hand.rows || engine.rows != manual.rows)
            std::printf("row counts differ: grid %d, bare %d, by hand %d, hand-written %d\n", engine.rows, bare.rows,
                        hand.rows, manual.rows);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench grid: %s\n", e.what());
        return 1;
    }
}
