// morva-bench listing: the default listing of a browse screen over N rows (100,000 by default):
// the time to the first page on screen and to a complete PDF, each beside a bare loop that
// reads the same rows with SQLite and draws the same texts at the same positions with QPainter
// (on an image the size of the viewer's page) and QPdfWriter. With --gaugings N, the register's
// own listing instead (bench_listing_register.cpp).
//
//   morva-bench listing [--dir DIR] [--rows N] [--runs N] [--keep-pdf FILE]
#include "bench/bench_app.h"
#include "bench/suites.h"
#include "suite/sql_vocabulary.h"

#include "framework/listagem5.h"
#include "framework/num_edit.h"
#include "framework/preview.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/pages.h"
#include "platform/report/units.h"
#include "platform/ui/db_grid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <ctime>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using report::dots;
using report::units;

namespace {

// One column of both listings: the field names the engine's select and grid column, the caption is
// the header text, the width is in design pixels (the bare loop converts it with units()), and
// right marks the columns the bare loop right-aligns.
struct Column {
    const char* field;
    const char* caption;
    int width; // design pixels
    bool right;
};

// A register-like listing, wider than a portrait page: it prints in landscape.
const Column kColumns[] = {
    {"ID", "Código", 49, true},           {"DATA", "Data", 120, false},
    {"PLACA", "Placa", 99, false},         {"TIPO", "Tipo", 80, false},
    {"TEMPERATURA", "Temperatura", 80, true}, {"STATUS", "Status", 167, false},
    {"MOTORISTA", "Motorista", 181, false}, {"TRANSPORTADORA", "Transportadora", 167, false},
};

// Runs every statement in sql, which may hold several separated by semicolons; on failure it
// copies SQLite's message into a std::string before freeing it, then throws runtime_error.
void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

// The dual table gets exactly one row, and listagem gets ids 1 to rows. The Oracle-style types
// such as VARCHAR2 and NUMBER still create the columns, because SQLite accepts any type name.
void createTable(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create " + path.toStdString());
    exec(db, "CREATE TABLE dual (dummy VARCHAR2(1)); INSERT INTO dual VALUES ('X');"
             "CREATE TABLE listagem (id NUMBER(10) PRIMARY KEY, data DATE, placa VARCHAR2(8),"
             " tipo VARCHAR2(20), temperatura NUMBER(5,1), status VARCHAR2(40),"
             " motorista VARCHAR2(40), transportadora VARCHAR2(40));");
    // Every value derives from the row number i through a modulo, so values repeat. For example, i
    // = 1 gives status 'Acima da faixa' and temperature round(-20 + 0.1, 1) = -19.9, and i = 7
    // gives '00007' cut to its last four characters, so 'ABC-0007'.
    const QByteArray fill = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO listagem SELECT i, datetime('2024-06-14', '-' || (i % 5000) || ' days'),"
        " 'ABC-' || substr('0000' || (i % 10000), -4), 'Baú frigorífico',"
        " round(-20 + (i % 250) / 10.0, 1),"
        " CASE i % 3 WHEN 0 THEN 'Dentro da faixa' WHEN 1 THEN 'Acima da faixa' ELSE 'Abaixo da faixa' END,"
        " 'Motorista ' || (i % 997), 'Transportadora ' || (i % 101) || ' Ltda' FROM n;")
                                .arg(rows)
                                .toUtf8();
    exec(db, fill.constData());
    sqlite3_close(db);
}

// The engine's side: a data grid over the open query, the listing built from it.
struct Engine {
    db::Database database;
    db::Query query;
    db::DataSource source;
    ui::DBGrid grid;
    TF_Listagem5 listing;

    // Order matters here: the database opens before the query uses it, and the query is opened
    // before CriaRelatorio receives the grid, so the listing is built from a grid over an open
    // data set.
    explicit Engine(const QString& file)
    {
        database.setDatabaseName(morva::sql::kDataBase);
        database.setParams({"SERVER NAME=" + file, "USER NAME=MORVA"});
        database.open();
        query.setDatabaseName(morva::sql::kDataBase);
        QStringList fields;
        QList<ui::GridColumn> columns;
        for (const Column& c : kColumns) {
            fields << QString::fromLatin1(c.field).toLower();
            columns.append({QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width});
        }
        // The fields come from kColumns, so the query is "select id, data, placa, ... from
        // listagem order by id": the same columns and the same order by id as the bare loop's
        // statement.
        query.setSqlText("select " + fields.join(", ") + " from listagem order by id");
        source.setDataSet(&query);
        grid.setDataSource(&source);
        grid.setColumns(columns);
        query.open();
        listing.CriaRelatorio(&grid);
        // The same title text the bare loop right-aligns at the top of each page.
        listing.QRLabel1->caption = QStringLiteral("Listagem");
    }
};

// The bare side: the same rows through SQLite, the same texts at the same places.
class Bare {
public:
    explicit Bare(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
        m_font = report::reportFont("Arial", 9.75);
        m_bold = report::reportFont("Arial", 9.75, true);
        m_title = report::reportFont("Arial", 14);
        m_footer = report::reportFont("Arial", 10);
        // Each column starts one unit after the previous one ends. The first starts at 0 and the
        // second at units(49) + 1.
        double left = 0;
        for (const Column& c : kColumns) {
            m_lefts.push_back(left);
            left += units(c.width) + 1.0;
        }
    }
    ~Bare() { sqlite3_close(m_db); }

    // Draws pages until `pages` are done (0: all); returns the pages drawn.
    template <class NewPage>
    int draw(QPainter& p, int pages, NewPage newPage)
    {
        // The statement is prepared on each call, so every draw starts from the first row. The
        // date is formatted as day/month/year in SQL, so every column's text can be drawn as it
        // comes.
        sqlite3_stmt* st = nullptr;
        const char* sql = "SELECT id, strftime('%d/%m/%Y', data), placa, tipo,"
                          " temperatura, status, motorista, transportadora FROM listagem ORDER BY id";
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        const QFontMetricsF fm(m_font);
        const double marginL = 10, top = 10;
        // This is the page geometry in report units: 210 minus a 10 margin minus a 33-design-pixel
        // footer band. The width of 277 used below is 297 less two margins of 10.
        const double pageBottom = 210 - 10 - units(33); // landscape
        int page = 0, rowsOnPage = 0;
        double y = 0;
        // newPage is called only from the second page on, so the first page is the one the painter
        // already has. Each page gets the title right-aligned at the right margin, a grey 20-unit
        // header band with bold captions, then y below the band and a zero row count.
        auto startPage = [&] {
            if (page > 0)
                newPage();
            ++page;
            p.setFont(m_title);
            p.drawText(QPointF(dots(10 + 277) - QFontMetricsF(m_title).horizontalAdvance("Listagem"),
                               dots(top + units(40)) + QFontMetricsF(m_title).ascent()),
                       QStringLiteral("Listagem"));
            y = top + units(66);
            p.fillRect(QRectF(dots(marginL), dots(y), dots(277), dots(units(20))), QColor(192, 192, 192));
            p.setFont(m_bold);
            for (size_t c = 0; c < m_lefts.size(); ++c)
                p.drawText(QPointF(dots(marginL + m_lefts[c]), dots(y + units(3)) + fm.ascent()),
                           QString::fromUtf8(kColumns[c].caption));
            y += units(20);
            p.setFont(m_font);
            rowsOnPage = 0;
        };
        // Draws the rule at pageBottom, the fixed footer texts at design-pixel offsets and the
        // current page number, then restores the body font for the rows that follow.
        auto footer = [&] {
            const double fy = dots(pageBottom + units(4)) + fm.ascent();
            p.setFont(m_footer);
            p.drawLine(QPointF(dots(marginL), dots(pageBottom)), QPointF(dots(marginL + 277), dots(pageBottom)));
            p.drawText(QPointF(dots(marginL), fy), QStringLiteral(" MORVA - Sistemas Corporativos"));
            p.drawText(QPointF(dots(marginL + units(721)), fy), QStringLiteral("Emissão:"));
            p.drawText(QPointF(dots(marginL + units(779)), fy), QStringLiteral("15/12/2026 08:00:00"));
            p.drawText(QPointF(dots(marginL + units(952)), fy), QStringLiteral("Página:"));
            p.drawText(QPointF(dots(marginL + 277) - 100, fy), QString::number(page));
            p.setFont(m_font);
        };
        startPage();
        while (sqlite3_step(st) == SQLITE_ROW) {
            // A break happens when the next 17-unit row would cross pageBottom. The rowsOnPage
            // check keeps at least one row on each page. When the page limit is reached, the loop
            // stops after that page's footer, leaving the current row undrawn: with pages = 1 it
            // stops at the first break.
            if (y + units(17) > pageBottom && rowsOnPage > 0) {
                footer();
                if (pages && page >= pages)
                    break;
                startPage();
            }
            p.fillRect(QRectF(dots(marginL), dots(y), dots(277), dots(units(17))), Qt::white);
            for (int c = 0; c < int(m_lefts.size()); ++c) {
                const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                double x = dots(marginL + m_lefts[size_t(c)]);
                // Right-aligned text is shifted by the column width minus its own advance, so its
                // right edge lands at the column's right edge.
                if (kColumns[c].right)
                    x += dots(units(kColumns[c].width)) - fm.horizontalAdvance(text);
                p.drawText(QPointF(x, dots(y + units(2)) + fm.ascent()), text);
            }
            y += units(17);
            ++rowsOnPage;
        }
        // This draws the footer when the loop ran out of rows; after a limit break it has already
        // been drawn. With no rows at all, one page is still drawn, with header and footer, and 1
        // is returned.
        if (!pages || page < pages)
            footer();
        sqlite3_finalize(st);
        // This is the number of pages started, counting the first.
        return page;
    }

private:
    sqlite3* m_db = nullptr;
    QFont m_font, m_bold, m_title, m_footer;
    std::vector<double> m_lefts;
};

// CPU time of this thread, because the machines the figures come from are shared: wall-clock
// time there measures the other builds as much as the listing.
class CpuClock {
public:
    void start() { m_start = now(); }
    void restart() { start(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    static qint64 now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // Seconds and nanoseconds are combined into one nanosecond count, so differences give
        // nanoseconds directly.
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    qint64 m_start = 0;
};

struct Figures {
    // The times are in milliseconds and the page counts are whole pages, one set per measured run.
    double firstPage = 0, bareFirstPage = 0, pdf = 0, barePdf = 0;
    int pages = 0, barePages = 0;
};

// Each timed block builds its own Engine or Bare inside the timing, so opening the query and
// building the listing are counted. Each block's scope destroys its objects before the next block
// starts.
Figures measure(const QString& file, const QString& dir)
{
    Figures f;
    CpuClock clock;
    {
        // The first page on screen: open the query, build the listing, open the viewer and paint.
        clock.start();
        Engine e(file);
        // Ownership leaves the unique_ptr here, and the form is released with free() once the
        // image is taken.
        TF_Preview* preview = ui::createForm<TF_Preview>().release();
        preview->resize(1280, 960);
        preview->ppViewer1->setReport(&e.listing.Report());
        preview->setWindowState(Qt::WindowNoState);
        preview->show();
        preview->NumEdit1Enter(preview->NumEdit1); // what the page box's first focus does
        // grab() renders the viewport before the clock is read, so painting the first page is
        // inside firstPage.
        const QImage shot = preview->ppViewer1->viewport()->grab().toImage();
        f.firstPage = clock.nsecsElapsed() / 1e6;
        // The viewport's size is kept so the bare loop draws on an image with the same pixel area.
        const QSize pageSize = shot.size();
        preview->free();

        // The bare loop: an image the size of the viewer's area, the same page.
        clock.restart();
        Bare bare(file);
        QImage image(pageSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 297-unit page width is fitted into the image width less 30 pixels on each side, and
        // the factor 25.4 / kDotsPerInch maps the dots the loop draws in back to that scale. With
        // a 1280-pixel viewport, a page unit becomes 1220 / 297 pixels.
        const double scale = (pageSize.width() - 60) / 297.0 * 25.4 / report::kDotsPerInch;
        painter.translate(30, 30);
        painter.scale(scale, scale);
        // With a limit of one page, the loop stops after the first footer, so the empty callback
        // is never needed.
        bare.draw(painter, 1, [] {});
        painter.end();
        f.bareFirstPage = clock.nsecsElapsed() / 1e6;
    }
    {
        clock.restart();
        Engine e(file);
        // The PDF time covers building the engine and listing as well as writing the file.
        e.listing.SaveToPdf(QDir(dir).filePath("listing.pdf"));
        f.pdf = clock.nsecsElapsed() / 1e6;
        // The pages are counted after the clock is read, so the count's layout work stays out of
        // the figure.
        report::Pages count(e.listing.Report());
        count.layoutAll();
        f.pages = count.count();
    }
    {
        clock.restart();
        Bare bare(file);
        QPdfWriter writer(QDir(dir).filePath("bare.pdf"));
        // With the writer at kDotsPerInch, one dot from dots() is one device unit. The A4
        // landscape page with zero margins matches the page geometry draw() assumes.
        writer.setResolution(int(report::kDotsPerInch));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        // A limit of 0 draws every row, and startPage calls newPage from the second page on.
        f.barePages = bare.draw(painter, 0, [&] { writer.newPage(); });
        painter.end();
        f.barePdf = clock.nsecsElapsed() / 1e6;
    }
    return f;
}

} // namespace

int benchListing(int argc, char** argv)
{
    using namespace morva::bench;
    const QStringList args = arguments(argc, argv);
    // These flags hand the whole command to the register's own listing benchmark.
    if (args.contains("--gaugings") || args.contains("--bare-child"))
        return benchListingRegister(argc, argv);
    try {
        const auto app = offscreenApplication(argv);
        const int rows = option(args, "rows", "100000").toInt();
        const int runs = option(args, "runs", "3").toInt();
        const QDir dir(option(args, "dir", QDir::temp().filePath("morva-bench")));
        QDir().mkpath(dir.path());
        // The row count is in the file name, so each size keeps its own database and later runs
        // reuse it.
        const QString file = dir.filePath(QStringLiteral("listing-%1.db").arg(rows));
        if (!QFileInfo::exists(file)) {
            std::fprintf(stderr, "creating %s ...\n", qPrintable(file));
            // The table is built under a temporary name and renamed only after createTable
            // returns, so a creation that throws leaves nothing under the final name to be reused.
            createTable(file + ".part", rows);
            QFile::rename(file + ".part", file);
        }
        QTemporaryDir out;
        measure(file, out.path()); // fonts, style and the statement's translation, once per process
        std::vector<Figures> all;
        for (int i = 0; i < runs; ++i)
            all.push_back(measure(file, out.path()));
        // The member pointer picks which field of every run's Figures goes into the median.
        auto med = [&](double Figures::*m) {
            std::vector<double> v;
            for (const Figures& f : all)
                v.push_back(f.*m);
            return median(v);
        };
        const QString keep = option(args, "keep-pdf", QString());
        if (!keep.isEmpty()) {
            QFile::remove(keep);
            // Every run writes to the same path, so this copies the last run's PDF.
            QFile::copy(QDir(out.path()).filePath("listing.pdf"), keep);
        }
        const double first = med(&Figures::firstPage), bareFirst = med(&Figures::bareFirstPage);
        const double pdf = med(&Figures::pdf), barePdf = med(&Figures::barePdf);
        std::printf("listing: %d rows, %d landscape pages (bare loop %d), CPU time of the thread,\n"
                    "median of %d runs after one to warm up\n\n", rows,
                    all[0].pages, all[0].barePages, runs);
        std::printf("%-34s %10s %10s %7s\n", "", "listing", "bare", "ratio");
        // A ratio above 1 means the listing took more CPU time than the bare loop.
        std::printf("%-34s %10.1f %10.1f %6.2fx\n", "first page on screen, ms", first, bareFirst,
                    first / bareFirst);
        std::printf("%-34s %10.0f %10.0f %6.2fx\n", "complete PDF, ms", pdf, barePdf, pdf / barePdf);
        std::printf("%-34s %10.1f %10.1f\n", "PDF size, MB",
                    QFileInfo(QDir(out.path()).filePath("listing.pdf")).size() / 1048576.0,
                    QFileInfo(QDir(out.path()).filePath("bare.pdf")).size() / 1048576.0);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench listing: %s\n", e.what());
        return 1;
    }
}
