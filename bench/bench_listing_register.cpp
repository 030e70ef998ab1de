// morva-bench listing --gaugings N: the register's default listing of one company ("Todas") as
// `morva-host listing --pdf` writes it, beside a bare program that writes the same PDF by hand:
// one hand-written SQLite statement for the listed values, prepared once and stepped to the
// end, the same texts drawn at the same places with QPainter on a QPdfWriter, page by page.
// Each run of either side is a process of its own (both start cold, the file in the page
// cache after one run each to warm up), taken in turn; processor time and peak resident memory
// of the process (wait4), medians with the fastest and slowest run. The two PDFs' texts are
// compared (pdftotext, the emission time aside): the same texts on the same pages.
//
//   morva-bench listing --gaugings N [--dir DIR] [--runs N] [--company N] [--now "YYYY-MM-DD HH:MM:SS"]
#include "bench/bench_app.h"
#include "bench/demo_file.h"
#include "bench/register_sql.h"
#include "bench/suites.h"

#include "platform/report/units.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

// posix_spawn passes this on, so each measured child starts with this process's environment.
extern char** environ;

using report::dots;
using report::units;

namespace {

// The register's grid columns the listing prints, with their design widths in pixels: those
// that fit a landscape page (the carrier's two are left out).
struct Coluna {
    // Header text, read as UTF-8 when drawn.
    const char* legenda;
    // Design width in pixels. units() turns it into millimetres and dots() turns that into device
    // units, and the running sum of these widths places each column.
    int largura;
};
const Coluna kColunas[] = {
    {"Código", 49}, {"Data", 74},     {"Placa", 99}, {"Tipo", 80},    {"Temperatura", 80}, {"Status", 167},
    {"..", 32},     {"Data", 103},    {"..", 37},    {"Código", 56},  {"Nome", 181},
};
// The count (11) sizes the lefts, larguras and t arrays. t is filled by index in the same order as
// kColunas.
constexpr int kNumColunas = int(std::size(kColunas));

// A stored date and time as the listing prints it: the date alone at midnight.
QString data(const unsigned char* texto)
{
    // A NULL column comes back as a null pointer and prints as an empty cell.
    if (!texto)
        return {};
    const QString s = QString::fromLatin1(reinterpret_cast<const char*>(texto));
    // The positions assume "yyyy-MM-dd HH:mm:ss". For example, "2024-06-14 08:00:00" gives dia
    // "14/06/2024" and hora "08:00:00", so the result is "14/06/2024 08:00:00".
    const QString dia = s.mid(8, 2) + '/' + s.mid(5, 2) + '/' + s.left(4);
    const QString hora = s.mid(11, 8);
    // A date stored without a time ("2024-06-14") or at "00:00:00" prints only "14/06/2024".
    return hora.isEmpty() || hora == QLatin1String("00:00:00") ? dia : dia + ' ' + hora;
}

QString texto(sqlite3_stmt* st, int c)
{
    const auto* t = sqlite3_column_text(st, c);
    // The text is taken first and its byte count after, so the length matches the UTF-8 text that
    // was just read. NULL gives an empty string.
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, c)) : QString();
}

// The bare side: a process of its own that writes the PDF and prints "rows pages".
int escreveNaMao(const QString& banco, int empresa, const QString& agora, const QString& pdf)
{
    sqlite3* db = nullptr;
    // A failed open throws, and benchListingRegister reports it and exits with 1.
    if (sqlite3_open_v2(banco.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + banco.toStdString());
    QImage logo;
    sqlite3_stmt* st = nullptr;
    // If this statement fails to prepare, or no row or an empty blob comes back, logo stays null
    // and cabecalho draws no image.
    if (sqlite3_prepare_v2(db, "SELECT logotipo FROM morva_fis__empresa WHERE codigo_empresa = ?1", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, empresa);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_bytes(st, 0) > 0)
            logo.loadFromData(static_cast<const uchar*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
    }
    // st is reused after being finalized above. ?1 is the company and ?2 the pinned "now" text.
    if (sqlite3_prepare_v2(db, kSqlGrade, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // This must outlive every step of st, because SQLITE_STATIC tells SQLite not to copy the text.
    // It lives until the function returns.
    const QByteArray now = agora.toUtf8();
    sqlite3_bind_int(st, 1, empresa);
    sqlite3_bind_text(st, 2, now.constData(), -1, SQLITE_STATIC);

    const QFont fonte = report::reportFont("Arial", 9.75), negrito = report::reportFont("Arial", 9.75, true);
    const QFont titulo = report::reportFont("Arial", 14), rodape = report::reportFont("Arial", 10);
    // Metrics come from the same fonts used for drawing, so right-justifying by horizontalAdvance
    // lines up with what is drawn.
    const QFontMetricsF fm(fonte), fmNegrito(negrito), fmTitulo(titulo), fmRodape(rodape);
    const QString textoTitulo = QStringLiteral("Listagem Aferição Temperatura Veicular");
    // This is the real clock, not --now, so the two PDFs differ here. textoSemEmissao drops this
    // line before comparing.
    const QString emissao = QDateTime::currentDateTime().toString("dd/MM/yyyy HH:mm:ss");
    // A4 landscape, 10 mm margins; the bands' heights and the items' places in the listing's units.
    const double esquerda = 10, largura = 277, topo = 10;
    // The footer band starts 33 units above the 10 mm bottom margin of the 210 mm page height.
    // Rows may not pass it.
    const double altLinha = units(17), topoRodape = 210 - 10 - units(33);
    double lefts[kNumColunas], larguras[kNumColunas];
    for (int c = 0, x = 0; c < kNumColunas; ++c) {
        // lefts is in millimetres. For example, column 0 is at 10, column 1 at 10 + units(49) + 1,
        // and column 2 at 10 + units(123) + 2.
        lefts[c] = esquerda + units(x) + c * 1.0; // 1 mm apart
        // larguras is already in device units, because direita takes x and w in dots.
        larguras[c] = dots(units(kColunas[c].largura));
        x += kColunas[c].largura;
    }

    QPdfWriter writer(pdf);
    // With this resolution, dots() values land at the intended millimetres on the page.
    writer.setResolution(int(report::kDotsPerInch));
    // The portrait A4 size turned landscape gives 297 x 210 mm. Margins are zero, so every
    // coordinate includes the 10 mm margins itself.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Landscape,
                                     QMarginsF(), QPageLayout::Millimeter));
    QPainter p(&writer);
    // Right-justified in its width, cut with an ellipsis when longer.
    auto direita = [&](const QFontMetricsF& m, double x, double w, double y, QString t) {
        // x, w and y are in dots, and y is the top of the text. For example, with w=100 and a text
        // 40 wide, the text starts at x+60.
        double avanco = m.horizontalAdvance(t);
        if (avanco > w) {
            t = m.elidedText(t, Qt::ElideRight, w);
            avanco = m.horizontalAdvance(t);
        }
        // An empty cell draws nothing.
        if (!t.isEmpty())
            p.drawText(QPointF(x + w - avanco, y + m.ascent()), t);
    };
    // pagina is incremented by cabecalho, so at the end it is the page count. y is the top of the
    // next row in millimetres.
    int pagina = 0, linhas = 0;
    double y = 0;
    // This uses the current pagina as the page number, so it must run before the next cabecalho
    // increments it.
    auto rodapeDaPagina = [&] {
        p.setPen(QPen(Qt::black, dots(0.2)));
        p.drawLine(QPointF(dots(esquerda), dots(topoRodape)), QPointF(dots(esquerda + largura), dots(topoRodape)));
        p.setFont(rodape);
        const double ty = dots(topoRodape + units(4)) + fmRodape.ascent();
        p.drawText(QPointF(dots(esquerda), ty), QStringLiteral(" MORVA - Sistemas Corporativos"));
        // The footer items sit at fixed unit offsets from the left margin. The page number is
        // right-aligned to the right margin.
        p.drawText(QPointF(dots(esquerda + units(721)), ty), QStringLiteral("Emissão:"));
        p.drawText(QPointF(dots(esquerda + units(779)), ty), emissao);
        p.drawText(QPointF(dots(esquerda + units(952)), ty), QStringLiteral("Página:"));
        const QString numero = QString::number(pagina);
        p.drawText(QPointF(dots(esquerda + largura) - fmRodape.horizontalAdvance(numero), ty), numero);
    };
    auto cabecalho = [&] {
        // The writer already has a first page, so only the second and later headers start a new
        // one.
        if (pagina++ > 0)
            writer.newPage();
        if (!logo.isNull()) {
            // The logo is scaled into a 145 by 61 unit box. The clip and the render hint stay
            // inside save/restore, so later drawing is unaffected.
            const QRectF caixa(dots(esquerda + units(4)), dots(topo + units(2)), dots(units(145)), dots(units(61)));
            p.save();
            p.setClipRect(caixa);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(caixa, logo);
            p.restore();
        }
        p.setFont(titulo);
        // The title is right-aligned to the right margin, 40 units below the top.
        p.drawText(QPointF(dots(esquerda + largura) - fmTitulo.horizontalAdvance(textoTitulo),
                           dots(topo + units(40)) + fmTitulo.ascent()),
                   textoTitulo);
        // A grey band 20 units tall holds the bold column titles, 3 units down. Rows start right
        // below it.
        y = topo + units(66);
        p.fillRect(QRectF(dots(esquerda), dots(y), dots(largura), dots(units(20))), QColor(192, 192, 192));
        p.setFont(negrito);
        for (int c = 0; c < kNumColunas; ++c)
            direita(fmNegrito, dots(lefts[c]), larguras[c], dots(y + units(3)), QString::fromUtf8(kColunas[c].legenda));
        y += units(20);
        p.setFont(fonte);
    };
    // These strings are reused for every row.
    QString t[kNumColunas];
    cabecalho();
    int naPagina = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A row that would cross the footer's top starts a new page. The 1e-9 lets a row ending
        // exactly there stay. naPagina > 0 keeps a page from breaking before it has its first row.
        if (y + altLinha > topoRodape + 1e-9 && naPagina > 0) {
            rodapeDaPagina();
            cabecalho();
            naPagina = 0;
        }
        // Query columns 0 to 5 fill t[0] to t[5]. t[6] is derived, and query columns 6 to 9 fill
        // t[7] to t[10].
        t[0] = QString::number(sqlite3_column_int64(st, 0));
        t[1] = data(sqlite3_column_text(st, 1));
        t[2] = texto(st, 2);
        t[3] = texto(st, 3);
        // NULL leaves the cell blank. Otherwise 15 significant digits are used, so -18.0 prints
        // "-18" and 2.5 prints "2.5".
        t[4] = sqlite3_column_type(st, 4) == SQLITE_NULL ? QString()
                                                          : QString::number(sqlite3_column_double(st, 4), 'g', 15);
        t[5] = texto(st, 5);
        // This is "2" when the status text starts with "Aprovado" and "0" otherwise.
        t[6] = t[5].startsWith(QLatin1String("Aprovado")) ? QStringLiteral("2") : QStringLiteral("0");
        t[7] = data(sqlite3_column_text(st, 6));
        t[8] = texto(st, 7);
        t[9] = texto(st, 8);
        t[10] = texto(st, 9);
        p.fillRect(QRectF(dots(esquerda), dots(y), dots(largura), dots(altLinha)), Qt::white);
        for (int c = 0; c < kNumColunas; ++c)
            direita(fm, dots(lefts[c]), larguras[c], dots(y + units(2)), t[c]);
        y += altLinha;
        ++naPagina;
        ++linhas;
    }
    // The last page's footer. With no rows there is still one page, with header and footer, and
    // pagina is 1.
    rodapeDaPagina();
    p.end();
    sqlite3_finalize(st);
    sqlite3_close(db);
    // roda sends this "rows pages" line to a file, and the parent parses it there.
    std::printf("%d %d\n", linhas, pagina);
    return 0;
}

struct Medida {
    // cpuMs is user plus system time, and mb is peak resident memory.
    double cpuMs = 0, wallMs = 0, mb = 0;
    QString saida;
};

// Runs a program to its end: its processor time and peak resident memory, and what it printed.
Medida roda(const QString& programa, const QStringList& args, const QString& saida)
{
    // The QByteArrays own the argument bytes. argv only points into them, so textos must live
    // until posix_spawn returns. The program path is argv[0].
    std::vector<QByteArray> textos{QFile::encodeName(programa)};
    for (const QString& a : args)
        textos.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    const QByteArray arquivo = QFile::encodeName(saida);
    // The child's stdout goes to saida, truncated on each run. Its stderr goes to /dev/null, so
    // saida holds only what it printed to stdout.
    posix_spawn_file_actions_addopen(&acoes, 1, arquivo.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer relogio;
    relogio.start();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so programa must be a full path (applicationDirPath,
    // /proc/self/exe).
    const int erro = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (erro != 0)
        throw std::runtime_error("cannot run " + programa.toStdString());
    int status = 0;
    rusage uso{};
    // wait4 reports the usage of this one child, not the total over all children.
    wait4(pid, &status, 0, &uso);
    Medida m;
    m.wallMs = relogio.nsecsElapsed() / 1e6;
    // For example, utime 1 s 200000 us plus stime 0 s 300000 us gives 1000 + 500 = 1500 ms.
    m.cpuMs = (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB.
    m.mb = uso.ru_maxrss / 1024.0;
    QFile f(saida);
    f.open(QIODevice::ReadOnly);
    // The output is read before the exit check, so a failure message can include it.
    m.saida = QString::fromUtf8(f.readAll()).trimmed();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error((programa + " failed: " + m.saida).toStdString());
    return m;
}

// The text of a PDF without the emission line (the time each side printed at).
QString textoSemEmissao(const QString& pdf)
{
    QProcess p;
    // -layout keeps the columns in place on their lines, and "-" sends the text to stdout.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(-1);
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // Any line that holds "Emissão:" is dropped, because each side stamps its own clock there.
    linhas.removeIf([](const QString& l) { return l.contains(QStringLiteral("Emissão:")); });
    return linhas.join('\n');
}

QString faixa(std::vector<double> v, const char* formato)
{
    // v is taken by value, so sorting leaves the caller's vector unchanged. front and back are
    // then the fastest and slowest runs.
    std::sort(v.begin(), v.end());
    return QString::asprintf(formato, morva::bench::median(v), v.front(), v.back());
}

} // namespace

int benchListingRegister(int argc, char** argv)
{
    using namespace morva::bench;
    const QStringList args = arguments(argc, argv);
    try {
        const int empresa = option(args, "company", "1").toInt();
        const QString agora = option(args, "now", "2024-06-14 08:00:00");
        // With --bare-child, this same program is the bare child, and the option's value is the
        // PDF path.
        const QString filho = option(args, "bare-child", QString());
        if (!filho.isEmpty()) {
            const auto app = offscreenApplication(argv);
            return escreveNaMao(option(args, "database", QString()), empresa, agora, filho);
        }
        // The parent only spawns and measures, so a core application is enough.
        QCoreApplication app(argc, argv);
        const qint64 afericoes = option(args, "gaugings", "100000").toLongLong();
        const int vezes = option(args, "runs", "3").toInt();
        const QString banco =
            benchDatabase(QDir(option(args, "dir", QDir::temp().filePath("morva-bench"))), afericoes);
        const QString host = QCoreApplication::applicationDirPath() + "/morva-host";
        // The bare side runs this very program, so its child takes the --bare-child branch.
        const QString bench = QFileInfo("/proc/self/exe").canonicalFilePath();
        QTemporaryDir pasta;
        const QString pdfMotor = pasta.filePath("engine.pdf"), pdfMao = pasta.filePath("bare.pdf");
        const QStringList motor{"listing", "--database", banco, "--company", QString::number(empresa), "--all",
                                "--now", agora, "--pdf", pdfMotor};
        const QStringList mao{"listing", "--bare-child", pdfMao, "--database", banco, "--company",
                              QString::number(empresa), "--now", agora};
        const QString saida = pasta.filePath("out.txt");
        // These two unmeasured runs warm the file, and their numbers are dropped.
        roda(host, motor, saida); // warm: the file in the page cache
        roda(bench, mao, saida);
        std::vector<double> cpuM, cpuB, wallM, wallB, mbM, mbB;
        int linhas = 0, paginas = 0;
        for (int i = 0; i < vezes; ++i) {
            const Medida m = roda(host, motor, saida);
            const Medida b = roda(bench, mao, saida);
            cpuM.push_back(m.cpuMs), wallM.push_back(m.wallMs), mbM.push_back(m.mb);
            cpuB.push_back(b.cpuMs), wallB.push_back(b.wallMs), mbB.push_back(b.mb);
            // For example, a bare output of "1234 25" gives 1234 rows and 25 pages.
            linhas = b.saida.section(' ', 0, 0).toInt();
            paginas = b.saida.section(' ', 1, 1).toInt();
            // The engine's output must report the same row count as the bare side, or the run
            // stops.
            if (!m.saida.contains(QStringLiteral(": %1 gaugings listed").arg(linhas)))
                throw std::runtime_error(("engine and bare side differ: " + m.saida + " / " + b.saida).toStdString());
        }
        // Each run overwrites both PDFs, so the files compared are the ones from the last measured
        // run.
        const bool iguais = textoSemEmissao(pdfMotor) == textoSemEmissao(pdfMao);
        std::printf("listing of the register: %lld gaugings, company %d, \"Todas\": %d rows, %d landscape pages;\n"
                    "each run a process of its own, median [fastest, slowest] of %d runs after one to warm up\n\n",
                    afericoes, empresa, linhas, paginas, vezes);
        std::printf("%-26s %30s %30s %7s\n", "", "engine (morva-host listing)", "bare (SQLite + QPdfWriter)", "ratio");
        std::printf("%-26s %30s %30s %6.2fx\n", "processor time, ms", qPrintable(faixa(cpuM, "%.0f [%.0f, %.0f]")),
                    qPrintable(faixa(cpuB, "%.0f [%.0f, %.0f]")), median(cpuM) / median(cpuB));
        // Median milliseconds times 1000 divided by the row count. For example, 2000 ms over
        // 100000 rows is 20 us per row.
        std::printf("%-26s %30.1f %30.1f\n", "per row, us", median(cpuM) * 1e3 / linhas, median(cpuB) * 1e3 / linhas);
        std::printf("%-26s %30s %30s %6.2fx\n", "wall clock, ms", qPrintable(faixa(wallM, "%.0f [%.0f, %.0f]")),
                    qPrintable(faixa(wallB, "%.0f [%.0f, %.0f]")), median(wallM) / median(wallB));
        std::printf("%-26s %30s %30s\n", "peak resident, MB", qPrintable(faixa(mbM, "%.1f [%.1f, %.1f]")),
                    qPrintable(faixa(mbB, "%.1f [%.1f, %.1f]")));
        std::printf("%-26s %30.1f %30.1f\n", "PDF, MB", QFileInfo(pdfMotor).size() / 1048576.0,
                    QFileInfo(pdfMao).size() / 1048576.0);
        std::printf("same text (pdftotext, the emission time aside): %s\n", iguais ? "yes" : "NO");
        // Exits with 1 when the texts differ.
        return iguais ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench listing: %s\n", e.what());
        return 1;
    }
}
