// morva-bench xlsx: the register's list of one company written as a spreadsheet, as
// `morva-host list --xlsx` writes it (the gauging query, every gauging of the company, the grid's
// 13 columns, the rows not kept), beside a bare loop: one hand-written SQLite statement for
// the same values, prepared once, stepped to the end and written cell by cell with libxlsxwriter
// in the same constant-memory mode, formats, widths, frozen header and autofilter.
// Both sides run in this process, one run each to warm up, then alternately; the figures are
// medians with the fastest and slowest run, in processor time of the process and wall clock.
//
//   morva-bench xlsx [--dir DIR] [--gaugings N] [--runs N] [--company N]
// The demo database of N gaugings (400,000 by default: about 100,000 of them company 1's) is
// made once in DIR and reused.
#include "bench/bench_app.h"
#include "bench/demo_file.h"
#include "bench/register_reader.h"
#include "bench/register_sql.h"
#include "bench/suites.h"
#include "suite/sql_vocabulary.h"

#include "gauging_core/afericao_consulta.h"
#include "gauging_core/afericao_grade.h"
#include "platform/data/xlsx_writer.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Run {
    double cpuMs = 0, wallMs = 0;
    qint64 rows = 0;
};

template <class F>
Run timed(F&& body)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuMs();
    Run r;
    r.rows = body();
    r.cpuMs = cpuMs() - cpu;
    r.wallMs = double(wall.nsecsElapsed()) / 1e6;
    return r;
}

// The engine's side: what list --xlsx does once its file name is known.
class Engine {
public:
    Engine(const QString& file, int company, const QDateTime& now) : m_reader(file, company, now) {}

    qint64 write(const QString& path)
    {
        const qint64 rows = morva::gauging::gravaPlanilha(m_reader.open(), path).rows;
        m_reader.close();
        return rows;
    }

    // The query alone: every row fetched as the export fetches them, nothing written.
    qint64 fetch()
    {
        db::Query& q = m_reader.open();
        qint64 rows = 0;
        for (q.first(); !q.eof(); q.next())
            rows += !q.field(0).isNull();
        m_reader.close();
        return rows;
    }

private:
    RegisterReader m_reader;
};

// The bare side: the statement prepared once; each run steps it and writes what it reads.
class Bare {
public:
    Bare(const QString& file, int company, const QDateTime& now)
        : m_now(now.toString("yyyy-MM-dd HH:mm:ss").toUtf8()), m_company(company)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
        if (sqlite3_prepare_v2(m_db, kSqlGrade, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~Bare()
    {
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
    }

    qint64 write(const QString& path)
    {
        static const char* const captions[] = {"Código", "Data", "Placa", "Tipo", "Temperatura", "Status", "..",
                                               "Data", "..", "Código", "Nome", "Código", "Razão Social"};
        static const int widths[] = {49, 74, 99, 80, 80, 167, 72, 103, 72, 56, 181, 72, 167};
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
        lxw_format* header = workbook_add_format(book);
        format_set_bold(header);
        format_set_align(header, LXW_ALIGN_CENTER);
        format_set_bottom(header, LXW_BORDER_THIN);
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "dd/mm/yyyy");
        const auto fill = [&](lxw_color_t colour) {
            lxw_format* f = workbook_add_format(book);
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, colour);
            format_set_font_color(f, LXW_COLOR_WHITE);
            format_set_align(f, LXW_ALIGN_CENTER);
            return f;
        };
        lxw_format* red = fill(0xda4453);
        lxw_format* amber = fill(0xf67400);
        lxw_format* green = fill(0x27ae60);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Aferições");
        for (lxw_col_t c = 0; c < 13; ++c) {
            worksheet_set_column_pixels(sheet, c, c, uint32_t(widths[c]), nullptr);
            worksheet_write_string(sheet, 0, c, captions[c], header);
        }
        worksheet_freeze_panes(sheet, 1, 0);

        sqlite3_reset(m_st);
        sqlite3_bind_int(m_st, 1, m_company);
        sqlite3_bind_text(m_st, 2, m_now.constData(), -1, SQLITE_STATIC);
        const auto text = [&](int i) { return reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)); };
        const auto number = [&](lxw_row_t r, lxw_col_t c, int i) {
            if (sqlite3_column_type(m_st, i) != SQLITE_NULL)
                worksheet_write_number(sheet, r, c, sqlite3_column_double(m_st, i), nullptr);
        };
        const auto string = [&](lxw_row_t r, lxw_col_t c, int i) {
            if (sqlite3_column_type(m_st, i) != SQLITE_NULL)
                worksheet_write_string(sheet, r, c, text(i), nullptr);
        };
        const auto day = [&](lxw_row_t r, lxw_col_t c, int i) {
            const char* t = text(i);
            lxw_datetime d{};
            if (t && std::sscanf(t, "%d-%d-%d", &d.year, &d.month, &d.day) == 3)
                worksheet_write_number(sheet, r, c, lxw_datetime_to_excel_datetime(&d), date);
        };
        lxw_row_t row = 0;
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            ++row;
            number(row, 0, 0);
            day(row, 1, 1);
            string(row, 2, 2);
            string(row, 3, 3);
            number(row, 4, 4);
            string(row, 5, 5);
            const bool approved = std::strncmp(text(5), "Aprovado", 8) == 0;
            worksheet_write_string(sheet, row, 6, approved ? "Aprovado" : "Reprovado", approved ? green : red);
            day(row, 7, 6);
            const int urgency = sqlite3_column_int(m_st, 7);
            worksheet_write_string(sheet, row, 8, urgency == 1 ? "Em dia" : urgency == 2 ? "A vencer" : "Vencida",
                                   urgency == 1 ? green : urgency == 2 ? amber : red);
            number(row, 9, 8);
            string(row, 10, 9);
            number(row, 11, 10);
            string(row, 12, 11);
        }
        worksheet_autofilter(sheet, 0, 0, row, 12);
        if (workbook_close(book) != LXW_NO_ERROR)
            throw std::runtime_error("cannot write " + path.toStdString());
        return qint64(row);
    }

    // The statement alone: stepped to the end, nothing written.
    qint64 step()
    {
        sqlite3_reset(m_st);
        sqlite3_bind_int(m_st, 1, m_company);
        sqlite3_bind_text(m_st, 2, m_now.constData(), -1, SQLITE_STATIC);
        qint64 rows = 0;
        while (sqlite3_step(m_st) == SQLITE_ROW)
            rows += sqlite3_column_type(m_st, 0) != SQLITE_NULL;
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    QByteArray m_now;
    int m_company;
};

struct Summary {
    double median, low, high;
};

Summary summary(const std::vector<Run>& runs, double Run::*m)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(r.*m);
    return {morva::bench::median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

} // namespace

int benchXlsx(int argc, char** argv)
{
    using namespace morva::bench;
    const QStringList args = arguments(argc, argv);
    try {
        const auto app = offscreenApplication(argv);
        const qint64 gaugings = option(args, "gaugings", "400000").toLongLong();
        const int runs = std::max(1, option(args, "runs", "5").toInt());
        const int company = option(args, "company", "1").toInt();
        const QDir dir(option(args, "dir", QDir::temp().filePath("morva-bench")));
        const QString file = benchDatabase(dir, gaugings);
        const QDateTime now = QDateTime::currentDateTime();
        QTemporaryDir out;
        const QString enginePath = out.filePath("engine.xlsx"), barePath = out.filePath("bare.xlsx");

        Engine engine(file, company, now);
        Bare bare(file, company, now);
        // Warm: the statement translated and prepared, the file's pages in the cache.
        engine.write(enginePath);
        bare.write(barePath);
        std::vector<Run> e, b, q, s;
        for (int i = 0; i < runs; ++i) {
            e.push_back(timed([&] { return engine.write(enginePath); }));
            b.push_back(timed([&] { return bare.write(barePath); }));
            q.push_back(timed([&] { return engine.fetch(); }));
            s.push_back(timed([&] { return bare.step(); }));
        }
        if (e[0].rows != b[0].rows)
            throw std::runtime_error(QStringLiteral("the engine wrote %1 rows, the bare loop %2")
                                         .arg(e[0].rows).arg(b[0].rows).toStdString());
        std::printf("xlsx: company %d's %lld gaugings (of %lld), 13 columns; median of %d runs after one "
                    "to warm up, [fastest, slowest]\n\n",
                    company, static_cast<long long>(e[0].rows), static_cast<long long>(gaugings), runs);
        std::printf("%-22s %26s %26s %7s\n", "", "engine (gravaPlanilha)", "bare (SQLite + lxw)", "ratio");
        for (const auto& [name, m] : {std::pair{"processor time, ms", &Run::cpuMs}, std::pair{"wall clock, ms", &Run::wallMs}}) {
            const Summary se = summary(e, m), sb = summary(b, m);
            std::printf("%-22s %10.0f [%6.0f, %6.0f] %10.0f [%6.0f, %6.0f] %6.2fx\n", name, se.median, se.low,
                        se.high, sb.median, sb.low, sb.high, se.median / sb.median);
        }
        const Summary sq = summary(q, &Run::cpuMs), ss = summary(s, &Run::cpuMs);
        std::printf("%-22s %10.0f [%6.0f, %6.0f] %10.0f [%6.0f, %6.0f] %6.2fx\n", "of which the query, ms",
                    sq.median, sq.low, sq.high, ss.median, ss.low, ss.high, sq.median / ss.median);
        const double ew = summary(e, &Run::cpuMs).median - sq.median, bw = summary(b, &Run::cpuMs).median - ss.median;
        std::printf("%-22s %26.0f %26.0f %6.2fx\n", "and the writing, ms", ew, bw, ew / bw);
        std::printf("%-22s %26.1f %26.1f\n", "file, MB", QFileInfo(enginePath).size() / 1048576.0,
                    QFileInfo(barePath).size() / 1048576.0);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench xlsx: %s\n", e.what());
        return 1;
    }
}
