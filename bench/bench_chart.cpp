// morva-bench chart: the temperature chart of a vehicle with N gaugings (10,000 by default) in its
// last twelve months, in a demo database of G gaugings (100,000): the chart window created (its
// reading through the register's query and its chart built), shown and painted, in the same
// process after one opening to warm up. Beside it the bare side: the same points read by a
// hand-written SQLite query (the band rule written into it, the dates turned into milliseconds
// by SQLite) through the sqlite3 C API, prepared once, and the same Qt Charts series built by
// hand in a plain QChartView of the same size, shown and painted. Processor time of the process;
// medians of the runs with their spread.
//
//   morva-bench chart [--dir DIR] [--gaugings G] [--vehicle N] [--runs N]
#include "bench/bench_app.h"
#include "bench/demo_file.h"
#include "bench/suites.h"

#include "gauging/grafico_temperatura_tela.h"
#include "gauging_core/temperaturas_veiculo.h"
#include "platform/data/formats.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "suite/sql_vocabulary.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

using morva::bench::option;

const QDateTime kAgora(QDate(2024, 6, 14), QTime(10, 0, 0)); // the demo's reference day

// Processor time of the whole process in milliseconds, the same clock as processorSeconds, so work
// on any thread of the process counts.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs a statement with no result through the connection abreBanco registers under kDataBase,
// which must already be open.
void exec(const QString& sql)
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(sql);
    q.execSQL();
}

// First column of the first row, or a null QVariant when the query returns no rows, which toString
// turns into an empty text.
QVariant valor(const QString& sql)
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// Opens the file through the engine's driver with the Oracle dialect, pins the connection's clock
// to kAgora and opens the suite's session on it; the preparing queries and the window below both
// run on this connection.
void abreBanco(db::Database& banco, const QString& arquivo)
{
    banco.setDatabaseName(morva::sql::kDataBase);
    banco.setDriverName(QStringLiteral("ORACLE"));
    banco.setParams({"SERVER NAME=" + arquivo, "USER NAME=MORVA"});
    banco.open();
    db::Session::defaultSession().pinClock(banco.handle(), kAgora);
    morva::sql::openSession(morva::sql::kDataBase, 1, false);
}

// A copy of the demo whose busiest vehicle of company 1 has exactly n gaugings, spread over the
// twelve months before the reference day: the first n gaugings of the demo moved onto it.
QString preparaArquivo(const QDir& dir, qint64 gaugings, int n, QString& placa)
{
    // One cached copy per pair of sizes, for example chart-100000-10000.db, reused as it stands by
    // later runs with the same options.
    const QString arquivo = dir.filePath(QStringLiteral("chart-%1-%2.db").arg(gaugings).arg(n));
    const bool novo = !QFileInfo::exists(arquivo);
    if (novo) {
        const QString demo = benchDatabase(dir, gaugings);
        std::fprintf(stderr, "creating %s ...\n", qPrintable(arquivo));
        // The work goes into a .part file, and only a checked file is renamed to the final name,
        // so an interrupted or failed preparation is never taken for a finished copy by the exists
        // check; a stale .part is removed first.
        QFile::remove(arquivo + ".part");
        if (!QFile::copy(demo, arquivo + ".part"))
            throw std::runtime_error("cannot copy " + demo.toStdString());
    }
    db::Database banco;
    abreBanco(banco, novo ? arquivo + ".part" : arquivo);
    // The vehicle of company 1 with the most gaugings, the lowest code on a tie; rownum = 1 keeps
    // the first row of the ordered counts.
    const QString veiculo = valor(QStringLiteral(
        "select codigo_equipamento from (select c.codigo_equipamento, count(*) n"
        " from morva_fro.equipamento_ctl_temperatura c where c.codigo_empresa = 1"
        " group by c.codigo_equipamento order by 2 desc, 1) where rownum = 1")).toString();
    placa = valor("select numero_placa from morva_fro.equipamento where codigo_equipamento = " + veiculo).toString();
    if (novo) {
        // Copies the demo's gaugings with ids 1 to n onto the vehicle under company 1, ids shifted
        // by 100000000 so they cannot clash, dates spread over the last 365 days by id (id 730
        // lands on the current day, id 731 one day back) and the lowest carrier sequence.
        exec(QStringLiteral(
                 "insert into morva_fro.equipamento_ctl_temperatura (id_equipamento_ctl_temperatura, codigo_empresa,"
                 " codigo_equipamento, tipo_equipamento, data_conferencia, sequencial_transportadora, codigo_motorista,"
                 " nome_motorista, odometro_horimetro, marca_equipamento_frio, data_hora_finalizacao,"
                 " temperatura_veiculo, temperatura_termometro, observacao, desvio)"
                 " select c.id_equipamento_ctl_temperatura + 100000000, 1, %1, c.tipo_equipamento,"
                 " trunc(sysdate) - mod(c.id_equipamento_ctl_temperatura, 365), t.sequencial_transportadora,"
                 " c.codigo_motorista, c.nome_motorista, c.odometro_horimetro, c.marca_equipamento_frio,"
                 " c.data_hora_finalizacao, c.temperatura_veiculo, c.temperatura_termometro, c.observacao, c.desvio"
                 "  from morva_fro.equipamento_ctl_temperatura c,"
                 "       (select min(sequencial_transportadora) sequencial_transportadora from morva_ven.transportadora) t"
                 " where c.id_equipamento_ctl_temperatura <= %2")
                 .arg(veiculo)
                 .arg(n));
        // The vehicle's own gaugings, all below the shifted ids, are then removed, so only the n
        // copies remain on it.
        exec("delete from morva_fro.equipamento_ctl_temperatura where codigo_equipamento = " + veiculo
             + " and id_equipamento_ctl_temperatura < 100000000");
    }
    // The copies lie 0 to 364 days back, inside this 366-day window, so every one counts; fewer
    // than n means the demo had fewer gaugings with ids up to n.
    const int tem = valor("select count(*) from morva_fro.equipamento_ctl_temperatura where codigo_equipamento = "
                          + veiculo + " and data_conferencia > trunc(sysdate) - 366")
                        .toInt();
    // Closed before throwing or renaming, so the file is not held open under its .part name.
    banco.close();
    if (tem != n)
        throw std::runtime_error(QString("vehicle %1 has %2 gaugings, not %3 (are there %3 in the demo?)")
                                     .arg(veiculo)
                                     .arg(tem)
                                     .arg(n)
                                     .toStdString());
    if (novo)
        QFile::rename(arquivo + ".part", arquivo);
    return arquivo;
}

// The bare side: the plate's gaugings of the range with their result, by hand.
class Bare {
public:
    // Opens the prepared copy read-only and prepares both statements once; each desenha call only
    // resets and rebinds them.
    explicit Bare(const QString& arquivo)
    {
        if (sqlite3_open_v2(arquivo.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + arquivo.toStdString());
        // Rows of the plate and company in the half-open range, by date then id; inner joins drop
        // a gauging whose parameters, company or carrier row is missing. Column 0 is milliseconds
        // since the epoch for the date axis; column 4 is 1 when the vehicle's temperature lies in
        // any of the three bands, each band's ends taken in either order, so 5 to 0 is the same
        // band as 0 to 5.
        const char* sql =
            "SELECT (julianday(c.data_conferencia) - 2440587.5) * 86400000.0, c.temperatura_veiculo, c.temperatura_termometro, c.desvio,"
            "       (c.temperatura_veiculo BETWEEN min(p.temperatura_resfriado_ini, p.temperatura_resfriado_fim)"
            "                              AND max(p.temperatura_resfriado_ini, p.temperatura_resfriado_fim))"
            "    OR (c.temperatura_veiculo BETWEEN min(p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim)"
            "                              AND max(p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim))"
            "    OR (c.temperatura_veiculo BETWEEN min(p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim)"
            "                              AND max(p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim))"
            "  FROM morva_fro__equipamento e"
            "  JOIN morva_fro__equipamento_ctl_temperatura c ON c.codigo_equipamento = e.codigo_equipamento"
            "  JOIN morva_ven__parametros p ON p.codigo_empresa = c.codigo_empresa"
            "  JOIN morva_fis__empresa f ON f.codigo_empresa = c.codigo_empresa"
            "  JOIN morva_ven__transportadora t ON t.sequencial_transportadora = c.sequencial_transportadora"
            " WHERE e.numero_placa = ?1 AND c.codigo_empresa = ?2"
            "   AND c.data_conferencia >= ?3 AND c.data_conferencia < ?4"
            " ORDER BY c.data_conferencia, c.id_equipamento_ctl_temperatura";
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_pontos, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // The three bands' ends of one company, in column pairs 0-1, 2-3 and 4-5.
        if (sqlite3_prepare_v2(m_db,
                               "SELECT temperatura_resfriado_ini, temperatura_resfriado_fim, temperatura_congelado_mi_ini,"
                               " temperatura_congelado_mi_fim, temperatura_congelado_me_ini, temperatura_congelado_me_fim"
                               " FROM morva_ven__parametros WHERE codigo_empresa = ?1",
                               -1, &m_faixas, nullptr)
            != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    // Statements are finalized before the connection is closed, since sqlite3_close refuses a
    // connection that still has live statements.
    ~Bare()
    {
        sqlite3_finalize(m_pontos);
        sqlite3_finalize(m_faixas);
        sqlite3_close(m_db);
    }

    // The chart in a view of that size, shown and painted; returns the gaugings read.
    int desenha(const QString& placa, const QDate& de, const QDate& ate, const QSize& tamanho)
    {
        // The range ends at the start of the day after ate, so the whole last day is included
        // while the query's upper bound stays exclusive.
        const QDateTime x0 = de.startOfDay(), x1 = ate.addDays(1).startOfDay();
        // The chart and every series and axis added to it pass to the QChartView built below,
        // which deletes them when it goes out of scope at return.
        auto* chart = new QChart;
        auto* eixoX = new QDateTimeAxis;
        eixoX->setFormat(QStringLiteral("dd/MM/yyyy"));
        eixoX->setRange(x0, x1);
        auto* eixoY = new QValueAxis;
        auto* eixoD = new QValueAxis;
        chart->addAxis(eixoX, Qt::AlignBottom);
        chart->addAxis(eixoY, Qt::AlignLeft);
        chart->addAxis(eixoD, Qt::AlignRight);
        chart->legend()->setAlignment(Qt::AlignRight);
        const auto anexa = [&](QAbstractSeries* s, QAbstractAxis* y) {
            chart->addSeries(s);
            s->attachAxis(eixoX);
            s->attachAxis(y);
        };

        // Company 1's bands; without a parameters row no band is drawn.
        sqlite3_reset(m_faixas);
        sqlite3_bind_int(m_faixas, 1, 1);
        if (sqlite3_step(m_faixas) == SQLITE_ROW)
            for (int i = 0; i < 3; ++i) {
                const double a = sqlite3_column_double(m_faixas, 2 * i), b = sqlite3_column_double(m_faixas, 2 * i + 1);
                auto* sup = new QLineSeries;
                // Each band is the area between two flat lines over the whole range, at the larger
                // and the smaller end: a = 5, b = 0 gives 5 above and 0 below.
                sup->append({{double(x0.toMSecsSinceEpoch()), qMax(a, b)}, {double(x1.toMSecsSinceEpoch()), qMax(a, b)}});
                auto* inf = new QLineSeries;
                inf->append({{double(x0.toMSecsSinceEpoch()), qMin(a, b)}, {double(x1.toMSecsSinceEpoch()), qMin(a, b)}});
                auto* area = new QAreaSeries(sup, inf);
                area->setBrush(QColor(66, 165, 245, 60));
                anexa(area, eixoY);
            }

        QList<QPointF> veiculo, termometro, desvio, aprovados, reprovados;
        const QByteArray p = placa.toUtf8();
        // Bound as text in year-month-day order, so comparing as text orders them as dates;
        // SQLITE_STATIC holds because p, d0 and d1 outlive every step of this call, and the next
        // call rebinds before stepping.
        const QByteArray d0 = x0.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        const QByteArray d1 = x1.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_reset(m_pontos);
        sqlite3_bind_text(m_pontos, 1, p.constData(), int(p.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_pontos, 2, 1);
        sqlite3_bind_text(m_pontos, 3, d0.constData(), int(d0.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_pontos, 4, d1.constData(), int(d1.size()), SQLITE_STATIC);
        // The y range starts at -30 to 10 and only widens for readings beyond it.
        double menor = -30, maior = 10;
        int lidas = 0;
        // The stored local times as milliseconds, with this moment's offset from UTC.
        const double deslocamento = -1000.0 * QDateTime::currentDateTime().offsetFromUtc();
        while (sqlite3_step(m_pontos) == SQLITE_ROW) {
            // julianday reads the stored local time as if it were UTC; at an offset of -3 hours
            // deslocamento is +10,800,000 ms, moving the point to its true instant.
            const double x = sqlite3_column_double(m_pontos, 0) + deslocamento;
            // Every row counts, even one with no vehicle temperature, which then joins neither
            // cloud nor the vehicle line.
            ++lidas;
            if (sqlite3_column_type(m_pontos, 1) != SQLITE_NULL) {
                const QPointF ponto(x, sqlite3_column_double(m_pontos, 1));
                veiculo << ponto;
                (sqlite3_column_int(m_pontos, 4) ? aprovados : reprovados) << ponto;
                menor = qMin(menor, ponto.y());
                maior = qMax(maior, ponto.y());
            }
            if (sqlite3_column_type(m_pontos, 2) != SQLITE_NULL)
                termometro << QPointF(x, sqlite3_column_double(m_pontos, 2));
            if (sqlite3_column_type(m_pontos, 3) != SQLITE_NULL)
                desvio << QPointF(x, sqlite3_column_double(m_pontos, 3));
        }
        // Two degrees of margin above and below the readings.
        eixoY->setRange(menor - 2, maior + 2);
        eixoD->setRange(-4, 4);
        const auto linha = [&](const QList<QPointF>& pontos, QAbstractAxis* y) {
            auto* s = new QLineSeries;
            s->setPen(QPen(Qt::darkBlue, 1));
            s->replace(pontos);
            anexa(s, y);
        };
        const auto nuvem = [&](const QList<QPointF>& pontos, const QColor& cor) {
            auto* s = new QLineSeries;
            // The pen draws no line, so only the visible points show: a scatter kept in a line
            // series.
            s->setPen(QPen(QBrush(cor), 3.5 / 1.5, Qt::NoPen));
            s->setPointsVisible(true);
            s->replace(pontos);
            anexa(s, eixoY);
        };
        linha(desvio, eixoD);
        linha(termometro, eixoY);
        linha(veiculo, eixoY);
        nuvem(aprovados, Qt::darkGreen);
        nuvem(reprovados, Qt::red);

        QChartView view(chart);
        view.setRenderHint(QPainter::Antialiasing, veiculo.size() <= 2000); // as the window does
        view.resize(tamanho);
        view.show();
        // grab paints the viewport right away, so the timing covers painting without an event loop
        // turning.
        view.viewport()->grab();
        return lidas;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_pontos = nullptr;
    sqlite3_stmt* m_faixas = nullptr;
};

// Milliseconds of processor time: the window's creation, its showing and painting, and both
// together.
struct Medida {
    double abrir = 0, pintar = 0, total = 0;
};

// The window as the register's Ctrl+G opens it: created (its reading and its chart), shown, painted.
Medida abreJanela(const QString& placa, QSize& tamanhoGrafico, qsizetype& pontos)
{
    Medida m;
    const double t0 = cpuMs();
    auto janela = ui::createForm<TF_GraficoTemperatura>(nullptr, 1.0, placa, kAgora.date());
    const double t1 = cpuMs();
    janela->show();
    janela->grab();
    const double t2 = cpuMs();
    m.abrir = t1 - t0;
    m.pintar = t2 - t1;
    m.total = t2 - t0;
    // The chart's size and point count go back to the caller, which gives the bare side the same
    // size.
    tamanhoGrafico = janela->grafico->size();
    pontos = janela->temperaturas().pontos.size();
    return m;
}

struct Faixa {
    double mediana, menor, maior;
};

// Sorted here for the extremes; median sorts its own copy. v is never empty, since runs is at
// least 1.
Faixa resume(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {morva::bench::median(v), v.front(), v.back()};
}

} // namespace

int benchChart(int argc, char** argv)
{
    const QStringList args = morva::bench::arguments(argc, argv);
    try {
        const auto app = morva::bench::offscreenApplication(argv);
        const qint64 gaugings = option(args, "gaugings", "100000").toLongLong();
        const int n = option(args, "vehicle", "10000").toInt();
        const int runs = qMax(1, option(args, "runs", "20").toInt());
        const QDir dir(option(args, "dir", QDir::temp().filePath("morva-bench")));
        QDir().mkpath(dir.path());
        // Set process-wide through data::formats before any window is created.
        data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        data::formats().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));

        QString placa;
        const QString arquivo = preparaArquivo(dir, gaugings, n, placa);
        db::Database banco;
        abreBanco(banco, arquivo);
        // Its own read-only connection to the same file, beside the engine's.
        Bare bare(arquivo);
        // The span the bare side reads: from inicioPadrao(ate) through the reference day.
        const QDate ate = kAgora.date(), de = morva::gauging::inicioPadrao(ate);

        QSize tamanho;
        qsizetype pontos = 0;
        abreJanela(placa, tamanho, pontos); // fonts, styles, the statement's translation: once a process
        // The bare side warms up once as well, at the window's chart size.
        bare.desenha(placa, de, ate, tamanho);
        std::vector<double> abrir, pintar, total, nu;
        int pontosBare = 0;
        // Each run opens the window, then times the bare side on the same size and span.
        for (int i = 0; i < runs; ++i) {
            const Medida m = abreJanela(placa, tamanho, pontos);
            abrir.push_back(m.abrir);
            pintar.push_back(m.pintar);
            total.push_back(m.total);
            const double t0 = cpuMs();
            pontosBare = bare.desenha(placa, de, ate, tamanho);
            // One figure for the bare side, reading and painting together, set against the
            // window's total.
            nu.push_back(cpuMs() - t0);
        }
        banco.close();

        // pontos is the window's count and pontosBare the bare side's, both from the last run; a
        // difference shows the two reads disagree.
        std::printf("chart: plate %s, %lld gaugings from %s to %s (bare: %d), in %lld gaugings;\n"
                    "chart %d x %d; processor time of the process, ms; median (min-max) of %d runs after one to warm up\n\n",
                    qPrintable(placa), qlonglong(pontos), qPrintable(de.toString(Qt::ISODate)),
                    qPrintable(ate.toString(Qt::ISODate)), pontosBare, qlonglong(gaugings), tamanho.width(),
                    tamanho.height(), runs);
        const auto linha = [](const char* nome, const Faixa& f) {
            std::printf("%-46s %8.1f  (%.1f-%.1f)\n", nome, f.mediana, f.menor, f.maior);
        };
        linha("window created: read and chart built", resume(abrir));
        linha("window shown and painted", resume(pintar));
        const Faixa janela = resume(total), feito = resume(nu);
        linha("window opened and painted", janela);
        linha("bare: SQLite by hand, QChartView painted", feito);
        // Ratio of the medians; above 1 the window is slower than the bare side.
        std::printf("%-46s %8.2fx\n", "ratio", janela.mediana / feito.mediana);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench chart: %s\n", e.what());
        return 1;
    }
}
