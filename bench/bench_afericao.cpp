// morva-bench afericao: the gauging register as a user meets it, on a demo database of
// 1,000,000 gaugings, beside the bare statements it runs (bench_afericao_bare.cpp):
//  1. open: from creating the register (what Ex_F_AfericaoTemperaturaVeicular does) to the
//     first painted page of its grid, in a new process, then once more in the same process,
//     then its gauging query alone reopened and its first 50 rows read;
//  2. locate: a plate typed into the plate box and Locate clicked, until the grid is painted;
//  3. save: New, until the detail screen is active and painted once (as the person first sees
//     it), a vehicle and a carrier typed, the vehicle temperature left (the first autosave),
//     Save, until the register's grid is painted again.
// Each run of each side is a process of its own; the figures are medians of the runs, in
// processor time of the process (the steadier measure on a shared machine) and wall clock.
// The gauging the save scene adds is deleted afterwards, so the database stays as generated.
//
//   morva-bench afericao [--gaugings N] [--runs N] [--dir DIR] [--company N]
//                        [--scenes open,locate,save] [--trace] [--database ADDRESS]
// --trace lists, for the first run of each side, the statements SQLite runs in each phase.
// --database runs the opening on a PostgreSQL server beside bare libpq
// (bench_afericao_libpq.cpp); an empty database gets the demo data first.
#include "bench/afericao_bench.h"
#include "bench/bench_app.h"
#include "bench/demo_file.h"
#include "bench/suites.h"
#include "suite/sql_vocabulary.h"

#include "gauging/afericao_temperatura_veicular.h"
#include "gauging/afericao_temperatura_veicular_detalhe.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/sqlite/sqlite_store.h"
#include "platform/db/store.h"
#include "platform/ui/banded_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_text.h"
#include "platform/ui/edit.h"
#include "platform/data/formats.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/speed_button.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>
#include <ctime>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

namespace morva::bench {

namespace {

// Set once per child by setTracing before any measuring; Phases and traceStatements read it, so it
// must be on before the connection is opened for the trace hook to be installed.
bool g_tracing = false;

// Processor time of the whole process, every thread included, in milliseconds: 2 s and 500000000
// ns give 2500 ms.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// With SQLITE_TRACE_STMT the statement arrives as the third pointer; the expanded text has bound
// values put in and can be null, which prints an empty line. Texts over 160 characters keep their
// first 157 plus "...", exactly 160.
int onStatement(unsigned, void*, void* statement, void*)
{
    char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    const QString sql = QString::fromUtf8(text ? text : "").simplified();
    sqlite3_free(text);
    std::fprintf(stderr, "    %s\n", qPrintable(sql.size() > 160 ? sql.left(157) + "..." : sql));
    return 0;
}

} // namespace

void Phases::start()
{
    // Lines printed before this marker belong to no timed phase.
    if (g_tracing)
        std::fprintf(stderr, "  -- the statements above ran before the clock started\n");
    m_cpu = cpuMs();
    m_wall.start();
}

void Phases::mark(const char* name)
{
    // The CPU reading is taken first so the push and the trace line are not charged to this phase;
    // both clocks restart after them, so they fall outside the next phase too.
    const double cpu = cpuMs();
    m_phases.push_back({QString::fromLatin1(name), cpu - m_cpu, double(m_wall.nsecsElapsed()) / 1e6});
    if (g_tracing)
        std::fprintf(stderr, "  -- the statements above ran in phase '%s'\n", name);
    m_cpu = cpuMs();
    m_wall.start();
}

void Phases::sum(const char* name, std::size_t first)
{
    // Adds every phase from first to the end, the earlier sums included if they lie in that range.
    // In the open scene three marks then sum("open", 0) give a fourth phase of phases 0 to 2, and
    // m_summed stops print adding a total.
    Phase total{QString::fromLatin1(name)};
    for (std::size_t i = first; i < m_phases.size(); ++i) {
        total.cpuMs += m_phases[i].cpuMs;
        total.wallMs += m_phases[i].wallMs;
    }
    m_phases.push_back(total);
    m_summed = true;
}

void Phases::print() const
{
    // A single phase is its own total, so the total line needs more than one phase and no sum.
    double cpu = 0, wall = 0;
    for (const Phase& p : m_phases) {
        std::printf("phase %s %.3f %.3f\n", qPrintable(p.name), p.cpuMs, p.wallMs);
        cpu += p.cpuMs;
        wall += p.wallMs;
    }
    if (m_phases.size() > 1 && !m_summed)
        std::printf("phase total %.3f %.3f\n", cpu, wall);
}

void paintPage(QTableView* view, QAbstractItemModel* model)
{
    // rowAt of the viewport's bottom pixel row is -1 while no row reaches it, so rows are fetched
    // until the page is full or the model has nothing more; a table shorter than a page stops when
    // canFetchMore turns false. grab then renders the viewport into a pixmap at once, without the
    // event loop.
    while (view->rowAt(view->viewport()->height() - 1) < 0 && model->canFetchMore({}))
        model->fetchMore({});
    view->viewport()->grab();
}

void traceStatements(sqlite3* db)
{
    // Only with tracing on; the session's connection hook calls this for each connection it opens.
    if (g_tracing)
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
}

void setTracing(bool on) { g_tracing = on; }

// m_window is a QPointer, so the destructor skips removing the filter when the window is already
// gone.
PaintCount::PaintCount(QWidget* window) : m_window(window) { window->installEventFilter(this); }

PaintCount::~PaintCount()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool PaintCount::eventFilter(QObject* watched, QEvent* event)
{
    // Counts only Paint events sent to the window itself, not to its children, and returns false
    // so every event still reaches the window.
    if (watched == m_window && event->type() == QEvent::Paint)
        ++m_paints;
    return false;
}

void activate(QWidget* w)
{
    w->activateWindow();
    // Up to 1000 rounds of event processing are allowed for the activation to arrive; a window
    // still inactive after them fails the run with its objectName.
    for (int i = 0; i < 1000 && !w->isActiveWindow(); ++i)
        QCoreApplication::processEvents();
    if (!w->isActiveWindow())
        throw std::runtime_error(qPrintable(w->objectName() + " did not become active"));
}

void activatePainted(QWidget* w, const PaintCount& count)
{
    activate(w);
    // After activation another 1000 rounds at most wait for the first counted paint; count must
    // already be watching, or paints before it are missed.
    for (int i = 0; i < 1000 && count.paints() == 0; ++i)
        QCoreApplication::processEvents();
    if (count.paints() == 0)
        throw std::runtime_error(qPrintable(w->objectName() + " was not painted"));
}

namespace {

using Tela = TF_AfericaoTemperaturaVeicular;
using Detalhe = TF_AfericaoTemperaturaVeicularDetalhe;

// The session as the host leaves it for the module: one connection known to the engine as
// Data_Base, the national settings, the company and a pinned server clock.
class Session {
public:
    // The hook is added before openConnection so the new connection gets the statement trace; the
    // clock is pinned to r.now so every child sees the same server time, and the database is
    // named, given its driver and attached before openSession sets the company on it.
    explicit Session(const Request& r)
    {
        db::sqlite::addConnectionHook([](sqlite3* db, db::ServerContext*) { traceStatements(db); });
        db::Session& session = db::Session::defaultSession();
        m_handle = session.openConnection(connectionParams(r));
        session.pinClock(m_handle, r.now);
        m_database.setDatabaseName(morva::sql::kDataBase);
        m_database.setDriverName(QStringLiteral("ORACLE"));
        m_database.attach(m_handle);
        morva::sql::openSession(morva::sql::kDataBase, r.company, false);
    }
    ~Session()
    {
        // The engine's database is closed before its connection, the reverse of the order they
        // were set up in.
        m_database.close();
        db::Session::defaultSession().closeConnection(m_handle);
    }

    static void exec(const QString& sql, const QVariant& value = {})
    {
        db::Query q;
        q.setDatabaseName(morva::sql::kDataBase);
        q.setSqlText(sql);
        // Only the first parameter is bound, and only when the text has one, as the single :id of
        // the delete below needs.
        if (q.params().count())
            q.params()[0].setValue(value);
        q.execSQL();
    }

private:
    db::Handle m_handle = 0;
    db::Database m_database;
};

void paintRegister(Tela* tela)
{
    paintPage(tela->grdPrincipal->view(), tela->grdPrincipal->dataModel());
}

// Types into a box and leaves it with Tab, as a person does (ASCII only).
void type(QWidget* box, const QString& text)
{
    // Selecting all first makes the keys replace whatever the box holds; the Tab then leaves the
    // box, so its leave handling runs as it would for a person.
    box->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

Tela* openRegister()
{
    // The form is released from its owning pointer because it is freed with its own free() at the
    // end of each scene.
    Tela* tela = ui::createForm<Tela>().release();
    tela->show();
    paintRegister(tela);
    return tela;
}

QVariant firstValue(Tela* tela, const char* field)
{
    // An empty table gives a null QVariant; otherwise the value of row 0.
    return tela->MainTable->isEmpty() ? QVariant() : tela->MainTable->valueAt(0, tela->MainTable->fieldByName(QLatin1String(field)).index());
}

void checkQuiet(const ui::ScriptedServices& services)
{
    // Any message the screen showed through the scripted services fails the run, quoting the first
    // one.
    if (!services.messages.shown.isEmpty())
        throw std::runtime_error("the screen said: " + services.messages.shown.first().text.toStdString());
}

} // namespace

int measureScreen(const Request& r)
{
    // The Brazilian locale and short date format are set before the session and any form are made.
    data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    data::formats().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    ui::ScriptedServices services;
    Session session(r);
    Phases phases;

    if (r.scene == QLatin1String("open")) {
        phases.start();
        Tela* tela = ui::createForm<Tela>().release();
        phases.mark("  create the form");
        tela->show();
        phases.mark("  show (its SQL)");
        paintRegister(tela);
        phases.mark("  first paint");
        phases.sum("open", 0);
        QTableView* view = tela->grdPrincipal->view();
        // pageRows is one past the row under the bottom pixel row: rowAt 19 gives 20 rows; a
        // viewport not filled to the bottom gives -1 and so 0. These lines are what the parent
        // passes to the bare side as its grid.
        std::printf("info pageRows %d\ninfo viewSize %dx%d\ninfo rowHeight %d\ninfo rows %d\n",
                    view->rowAt(view->viewport()->height() - 1) + 1, view->viewport()->width(),
                    view->viewport()->height(), view->rowHeight(0), tela->MainTable->recordCount());
        QStringList columns;
        // Each column goes out as FIELD:WIDTH, joined by commas, the form BareView reads back with
        // section(':', 1).
        for (int c = 0; c < tela->grdPrincipal->columns().size(); ++c)
            columns << tela->grdPrincipal->columns()[c].fieldName + ':' + QString::number(view->columnWidth(c));
        std::printf("info columns %s\n", qPrintable(columns.join(',')));
        std::printf("info firstId %s\n", qPrintable(firstValue(tela, "ID_EQUIPAMENTO_CTL_TEMPERATURA").toString()));
        tela->free();
        // Pending events run here, outside any phase, before the second opening is timed.
        QCoreApplication::processEvents();
        phases.start();
        tela = openRegister();
        phases.mark("open again");
        // The query alone, as a refresh runs it: the grid is told nothing until the rows are read.
        QStringList fields;
        for (const auto& c : tela->grdPrincipal->columns())
            fields << c.fieldName;
        db::Query* table = tela->MainTable;
        // The grid is detached before the clock starts and attached again after the mark, so the
        // timed phase holds the query and the reading alone.
        table->disableControls();
        phases.start();
        table->close();
        table->open();
        table->fetchMore(kReopenRows);
        QList<int> index;
        for (const QString& f : fields)
            index << table->fieldByName(f).index();
        // fetchedCount can be under 50 on a short table, so the rows read are the smaller of the
        // two; reading every value as text keeps the same work in the phase as the bare side's
        // read.
        const int read = std::min(kReopenRows, table->fetchedCount());
        QStringList texts;
        for (int row = 0; row < read; ++row)
            for (int c : index)
                texts << table->valueAt(row, c).toString();
        phases.mark("reopen the query, read 50 rows");
        table->enableControls();
        std::printf("info reopenRows %d\n", read);
        tela->free();
    } else if (r.scene == QLatin1String("locate")) {
        Tela* tela = openRegister();
        // Activation happens before the clock so it is not part of the locate phase.
        activate(tela);
        phases.start();
        tela->edtPlaca->setFocus();
        QTest::keyClicks(tela->edtPlaca, r.plate);
        tela->B_Localiza->click();
        paintRegister(tela);
        phases.mark("locate");
        checkQuiet(services);
        const QString plate = firstValue(tela, "PLACA").toString();
        // The run fails unless the first listed row carries the typed plate.
        if (plate != r.plate)
            throw std::runtime_error("Locate listed plate '" + plate.toStdString() + "'");
        std::printf("info rows %d\n", tela->MainTable->recordCount());
        tela->free();
    } else if (r.scene == QLatin1String("save")) {
        Tela* tela = openRegister();
        activate(tela);
        QVariant id;
        QString bandText;
        bool driven = false;
        // The detail screen is made with the register and shown on each New.
        const PaintCount detailPaints(tela->Detalhe());
        // The lambda runs only once events are processed after the click has begun. Its marks
        // continue from the start before the click, so "new" covers the click until the detail
        // screen is active and painted; if it has not run by the check below, driven is false and
        // the run fails.
        QTimer::singleShot(0, [&] {
            Detalhe* d = tela->Detalhe();
            activatePainted(d, detailPaints);
            phases.mark("new");
            type(d->edtEquipamento, QString::number(r.vehicle));
            type(d->edtTransp, QString::number(r.carrier));
            phases.mark("vehicle and carrier checked");
            type(d->edtTempVeiculo, QStringLiteral("-13"));
            phases.mark("first autosave");
            // The id and the band text are read after the first autosave and before Save, from the
            // detail screen's own table.
            id = d->MainTable->fieldByName(QStringLiteral("ID_EQUIPAMENTO_CTL_TEMPERATURA")).value();
            bandText = d->DBText3->text();
            driven = true;
            d->B_Grava->click();
        });
        phases.start();
        tela->B_Novo->click();
        paintRegister(tela);
        phases.mark("save and list again");
        checkQuiet(services);
        // The register must list the saved id on its first row after Save.
        if (!driven || firstValue(tela, "ID_EQUIPAMENTO_CTL_TEMPERATURA") != id)
            throw std::runtime_error("the new gauging is not first in the register");
        std::printf("info id %s\ninfo bandText %s\n", qPrintable(id.toString()), qPrintable(bandText));
        tela->free();
        // The added gauging is deleted outside any phase, so each run starts on the database as
        // generated.
        Session::exec(QStringLiteral("delete from morva_fro.equipamento_ctl_temperatura "
                                     "where id_equipamento_ctl_temperatura = :id"),
                      id);
    } else {
        // Caught in benchAfericao, which prints it and makes the child exit with 1.
        throw std::runtime_error("unknown scene " + r.scene.toStdString());
    }
    phases.print();
    return 0;
}

namespace {

struct Figures {
    // Keyed by phase name; each run of the same arguments appends one value per phase.
    std::map<QString, std::vector<double>> cpu, wall; // per phase, one value per run
    std::map<QString, QString> info;                   // from the first run
    QStringList order;                                 // phases as printed
};

void runChild(const QStringList& args, Figures& f, bool trace)
{
    QProcess p;
    // Only a traced run forwards stderr to the terminal, so its trace shows live; otherwise stderr
    // is kept to be quoted if the child fails.
    p.setProcessChannelMode(trace ? QProcess::ForwardedErrorChannel : QProcess::SeparateChannels);
    // The child is this same executable, read through /proc/self/exe, with "afericao" as its first
    // argument and the request after it.
    p.start(QFileInfo("/proc/self/exe").canonicalFilePath(), QStringList{"afericao"} + args);
    // No timeout: the wait lasts until the child ends, and a crash or any nonzero exit code fails
    // with the arguments and the child's stderr.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("measurement failed (" + args.join(' ').toStdString() +
                                 "): " + p.readAllStandardError().toStdString());
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("info "))) {
            const QString rest = line.mid(5);
            // The key runs to the first space and the value may hold spaces. With no space,
            // indexOf gives -1 and both key and value are the whole rest. Only the first run's
            // value of each key is kept.
            const qsizetype space = rest.indexOf(' ');
            if (!f.info.count(rest.left(space)))
                f.info[rest.left(space)] = rest.mid(space + 1);
        } else if (line.startsWith(QLatin1String("phase "))) {
            // The last two words are the CPU and wall figures and the name is all before them,
            // leading spaces included: "  create the form 1.2 3.4" splits into two empty words,
            // three name words and the figures, and the join gives back "  create the form".
            const QStringList w = line.mid(6).split(' ');
            const QString name = w.mid(0, w.size() - 2).join(' ');
            // Phases keep the order they first appear in, so the table follows the child's print
            // order.
            if (!f.order.contains(name))
                f.order << name;
            f.cpu[name].push_back(w[w.size() - 2].toDouble());
            f.wall[name].push_back(w[w.size() - 1].toDouble());
        }
    }
}

Figures measure(const QStringList& args, int runs, bool trace)
{
    Figures f;
    for (int i = 0; i < runs; ++i)
        runChild(args + (trace && i == 0 ? QStringList{"--trace"} : QStringList{}), f, trace && i == 0);
    return f;
}

void printScene(const char* title, const Figures& screen, const Figures& bare)
{
    std::printf("\n%s\n", title);
    std::printf("  %-30s %12s %12s %7s %12s %12s %7s\n", "phase", "screen cpu", "bare cpu", "ratio",
                "screen wall", "bare wall", "ratio");
    for (const QString& name : screen.order) {
        const double sc = median(screen.cpu.at(name)), sw = median(screen.wall.at(name));
        const bool bareHas = bare.cpu.count(name);
        // A phase the bare side lacks shows 0 for it and a ratio of 0; otherwise the ratio is
        // screen over bare, 12 ms against 4 ms giving 3.00x.
        const double bc = bareHas ? median(bare.cpu.at(name)) : 0, bw = bareHas ? median(bare.wall.at(name)) : 0;
        std::printf("  %-30s %9.2f ms %9.2f ms %6.2fx %9.2f ms %9.2f ms %6.2fx\n", qPrintable(name), sc, bc,
                    bc > 0 ? sc / bc : 0.0, sw, bw, bw > 0 ? sw / bw : 0.0);
    }
    // Flushed so the table is out before the next children start writing to the same terminal.
    std::fflush(stdout);
}

// A plate, a vehicle in service and a carrier from the newest gauging of the company.
struct Subjects {
    QString plate;
    int vehicle = 0, carrier = 0;
};

// Opens and closes its own session in the parent. Rows are the company's gaugings, newest id
// first, of vehicles with a plate and no data_baixa; the first row is taken, and none at all fails
// the bench.
Subjects pickSubjects(const Request& r)
{
    Session session(r);
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(QStringLiteral(
        "select e.numero_placa, e.codigo_equipamento, c.sequencial_transportadora"
        "  from morva_fro.equipamento_ctl_temperatura c, morva_fro.equipamento e"
        " where c.codigo_equipamento = e.codigo_equipamento and c.codigo_empresa = :e"
        "   and e.data_baixa is null and e.numero_placa is not null"
        " order by c.id_equipamento_ctl_temperatura desc"));
    q.paramByName(QStringLiteral("e")).setAsFloat(r.company);
    q.open();
    if (q.isEmpty())
        throw std::runtime_error("the company has no gauging of a vehicle in service");
    return {q.field(0).asString(), int(q.field(1).asInteger()), int(q.field(2).asInteger())};
}

// Rebuilds in the child the Request the parent put on its command line: --now must carry the
// parent's "yyyy-MM-dd HH:mm:ss" form, --view is WIDTHxHEIGHT and defaults to 0x0, and --columns
// is the comma-joined FIELD:WIDTH list.
Request parseRequest(const QStringList& args)
{
    Request r;
    r.scene = option(args, "measure", QString());
    r.file = option(args, "database", QString());
    r.company = option(args, "company", "1").toInt();
    r.now = QDateTime::fromString(option(args, "now", QString()), "yyyy-MM-dd HH:mm:ss");
    r.plate = option(args, "plate", QString());
    r.vehicle = option(args, "vehicle", "0").toInt();
    r.carrier = option(args, "carrier", "0").toInt();
    r.pageRows = option(args, "page", "0").toInt();
    const QStringList size = option(args, "view", "0x0").split('x');
    r.viewSize = QSize(size.value(0).toInt(), size.value(1).toInt());
    r.columns = option(args, "columns", QString()).split(',', Qt::SkipEmptyParts);
    r.rowHeight = option(args, "row-height", "0").toInt();
    r.trace = args.contains("--trace");
    return r;
}

} // namespace

} // namespace morva::bench

int benchAfericao(int argc, char** argv)
{
    using namespace morva::bench;
    const QStringList args = arguments(argc, argv);
    try {
        // The offscreen application exists before any widget or session, in both parent and child.
        const auto app = offscreenApplication(argv);
        const QString side = option(args, "side", QString());
        // A --side option makes this process a child: "bare" goes to measureBare, any other value
        // to measureScreen.
        if (!side.isEmpty()) {
            const Request r = parseRequest(args);
            setTracing(r.trace);
            return side == QLatin1String("bare") ? measureBare(r) : measureScreen(r);
        }

        const QDir dir(option(args, "dir", QDir::temp().filePath("morva-bench")));
        const qint64 n = option(args, "gaugings", "1000000").toLongLong();
        const int runs = std::max(1, option(args, "runs", "5").toInt());
        const bool trace = args.contains("--trace");
        const QString address = option(args, "database", QString());
        const bool server = !address.isEmpty();
        if (server && !db::isServerAddress(address))
            throw std::runtime_error("--database takes a PostgreSQL address");
        // Either the server address or the path of a SQLite file with n gaugings made under dir.
        const QString file = server ? benchServerDatabase(address, n) : benchDatabase(dir, n);
        Request base;
        base.file = file;
        base.company = option(args, "company", "1").toInt();
        // One moment is taken here and passed to every child as --now, so all pinned clocks agree.
        base.now = QDateTime::currentDateTime();
        const Subjects s = pickSubjects(base);
        const QStringList common{"--database", file, "--company", QString::number(base.company), "--now",
                                 base.now.toString("yyyy-MM-dd HH:mm:ss")};

        // On a server the bare side runs the opening only.
        const QStringList scenes = server ? QStringList{"open"} : option(args, "scenes", "open,locate,save").split(',');

        // The opening runs in any case: the bare side paints the grid's page as it measured it.
        const Figures openScreen = measure(QStringList{"--measure", "open", "--side", "screen"} + common, runs, trace);
        // The bare side's grid comes from the first screen run's info lines; at() throws if a key
        // is missing.
        const QStringList grid{"--page", openScreen.info.at("pageRows"), "--view", openScreen.info.at("viewSize"),
                               "--row-height", openScreen.info.at("rowHeight"), "--columns", openScreen.info.at("columns")};
        std::printf("afericao: the gauging register on %lld gaugings %s (company %d, %s rows listed, %s on the\n"
                    "first page, a %s viewport); median of %d runs, each run a process of its own;\n"
                    "processor time of the process and wall clock\n",
                    n, server ? "on PostgreSQL" : "on SQLite", base.company, qPrintable(openScreen.info.at("rows")), qPrintable(openScreen.info.at("pageRows")),
                    qPrintable(openScreen.info.at("viewSize")), runs);
        if (scenes.contains("open")) {
            const Figures bare = measure(QStringList{"--measure", "open", "--side", "bare"} + common + grid, runs, trace);
            printScene("1. open the register to its first painted page (new process; then again in it)", openScreen, bare);
        }
        if (scenes.contains("locate")) {
            const QStringList locate = common + QStringList{"--plate", s.plate};
            const Figures screen = measure(QStringList{"--measure", "locate", "--side", "screen"} + locate, runs, trace);
            const Figures bare = measure(QStringList{"--measure", "locate", "--side", "bare"} + locate + grid, runs, trace);
            // The row count in the title is the first screen run's.
            printScene(qPrintable(QStringLiteral("2. Locate with plate %1 (%2 rows)").arg(s.plate, screen.info.at("rows"))),
                       screen, bare);
        }
        if (scenes.contains("save")) {
            const QStringList save = common + QStringList{"--vehicle", QString::number(s.vehicle), "--carrier",
                                                          QString::number(s.carrier)};
            const Figures screen = measure(QStringList{"--measure", "save", "--side", "screen"} + save, runs, trace);
            const Figures bare = measure(QStringList{"--measure", "save", "--side", "bare"} + save + grid, runs, trace);
            printScene(qPrintable(QStringLiteral("3. New, vehicle %1, carrier %2, vehicle temperature -13 (autosave), Save")
                                      .arg(s.vehicle)
                                      .arg(s.carrier)),
                       screen, bare);
            // The band text shown is the one the first screen run read after its autosave.
            std::printf("\nband text after the autosave: %s\n", qPrintable(screen.info.at("bandText")));
        }
        return 0;
    } catch (const std::exception& e) {
        // Any failure, in this process or reported from a child, ends with one line on stderr and
        // exit code 1.
        std::fprintf(stderr, "morva-bench afericao: %s\n", e.what());
        return 1;
    }
}
