// morva-bench grid: the grid's item model over the register's query with every gauging (not
// only the latest): the time to the first painted page, the time to jump to the last row (and
// paint it), and the peak memory after the jump, beside a bare SQLite read of the same rows.
// Each side runs in a process of its own, so that peak memories stay apart. Beside wall-clock
// times the processor time of the process is given: on a shared machine it is the steadier.
//
//   morva-bench grid [--dir DIR] [--gaugings N] [--runs N] [--company N]
#include "bench/demo_file.h"
#include "bench/register_sql.h"
#include "bench/suites.h"

#include "gauging/afericao_consulta.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/update_sql.h"
#include "platform/ui/banded_grid.h"
#include "platform/ui/dataset_model.h"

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
#include <cstdio>
#include <stdexcept>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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

// Child: the engine's query under the banded grid. Prints "first jump kb pageRows".
int measureEngine(const QString& file, int company, const QDateTime& now)
{
    db::Database database;
    database.setDatabaseName("Data_Base");
    database.setDriverName("ORACLE");
    database.setParams({"SERVER NAME=" + file, "USER NAME=MORVA"});
    database.open();
    db::Session::defaultSession().pinClock(database.handle(), now);
    db::Query mainTable;
    db::UpdateSQL upd;
    mainTable.setDatabaseName("Data_Base");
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
        ui::DataSetModel model;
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
    mainTable.open();
    source.setDataSet(&mainTable);
    grid.setDataSource(&source);
    // What the view does when it lays out: fetch until the page is full.
    QTableView* view = grid.view();
    while (view->rowAt(view->viewport()->height() - 1) < 0 && grid.dataModel()->canFetchMore({}))
        grid.dataModel()->fetchMore({});
    view->grab();
    const double first = clock.nsecsElapsed() / 1e6;
    const double firstCpu = cpuMs() - cpu;
    const int pageRows = view->rowAt(view->viewport()->height() - 1) + 1;

    clock.restart();
    cpu = cpuMs();
    mainTable.last();
    QCoreApplication::processEvents();
    view->grab();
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
    std::printf("%.3f %.3f %ld %d %d %.3f %.3f %.3f %.3f\n", first, jump, kb, pageRows, rows,
                fetchOnly, modelOnly, firstCpu, jumpCpu);
    return 0;
}

// Child: the same rows read bare, every column as text, a page and then to the end.
int measureSqlite(const QString& file, int company, const QDateTime& now, int pageRows)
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
            f.value(8).toDouble()};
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
    m.firstCpu = middle(&Figures::firstCpu);
    m.jumpCpu = middle(&Figures::jumpCpu);
    for (const Figures& f : all)
        m.kb = std::max(m.kb, f.kb);
    return m;
}

QString option(const QStringList& args, const QString& name, const QString& fallback)
{
    const int i = args.indexOf("--" + name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

} // namespace

int benchGrid(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        const int company = option(args, "company", "1").toInt();
        const QString side = option(args, "measure", QString());
        if (!side.isEmpty()) {
            const QString file = option(args, "database", QString());
            const QDateTime now = QDateTime::fromString(option(args, "now", QString()), "yyyy-MM-dd HH:mm:ss");
            if (side == "sqlite")
                return measureSqlite(file, company, now, option(args, "page", "30").toInt());
            if (qEnvironmentVariableIsEmpty("DISPLAY"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            int argcApp = 1;
            QApplication app(argcApp, argv);
            return measureEngine(file, company, now);
        }

        const QDir dir(option(args, "dir", QDir::temp().filePath("morva-bench")));
        const qint64 n = option(args, "gaugings", "1000000").toLongLong();
        const int runs = option(args, "runs", "3").toInt();
        const QString file = benchDatabase(dir, n);
        const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        const QStringList common{"--database", file, "--company", QString::number(company), "--now", now};
        const Figures engine = median(QStringList{"--measure", "engine"} + common, runs);
        const Figures bare = median(QStringList{"--measure", "sqlite", "--page",
                                                QString::number(engine.pageRows)} + common, runs);
        std::printf("grid: banded view over the register's query (--all, company %d, %lld gaugings,\n"
                    "%d rows, %d on the first page), median of %d runs, each run a process of its own\n\n",
                    company, n, engine.rows, engine.pageRows, runs);
        std::printf("%-28s %12s %12s %7s\n", "", "grid model", "bare sqlite", "ratio");
        std::printf("%-28s %12.2f %12.2f %6.2fx\n", "first page, model only, ms", engine.modelOnly,
                    bare.first, engine.modelOnly / bare.first);
        std::printf("%-28s %12.2f %12.2f %6.2fx\n", "first painted page, ms", engine.first, bare.first,
                    engine.first / bare.first);
        std::printf("%-28s %12.2f %12.2f %6.2fx\n", "  processor time, ms", engine.firstCpu,
                    bare.firstCpu, engine.firstCpu / bare.firstCpu);
        std::printf("%-28s %12.2f %12.2f %6.2fx\n", "jump to the last row, ms", engine.jump, bare.jump,
                    engine.jump / bare.jump);
        std::printf("%-28s %12.2f %12.2f %6.2fx\n", "  processor time, ms", engine.jumpCpu,
                    bare.jumpCpu, engine.jumpCpu / bare.jumpCpu);
        std::printf("%-28s %12.1f %12.1f %6.2fx\n", "peak memory after it, MB", engine.kb / 1024.0,
                    bare.kb / 1024.0, double(engine.kb) / bare.kb);
        std::printf("%-28s %12.2f\n", "engine alone to the last, ms", engine.fetchOnly);
        if (engine.rows != bare.rows)
            std::printf("row counts differ: grid %d, sqlite %d\n", engine.rows, bare.rows);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench grid: %s\n", e.what());
        return 1;
    }
}
