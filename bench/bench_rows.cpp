// morva-bench rows: the register's every row, as `morva-host list --all` prints it (the gauging
// query of one company with "Todas", read forward only, every value of its 47 columns written
// as CSV), beside a bare loop: one hand-written SQLite statement for the same 47 values (plain
// joins, SQLite's own functions, the equipment's description as a join instead of a routine),
// prepared once, stepped to the end, its columns written as CSV straight from SQLite's buffers.
// Both sides write to /dev/null; a first run of each, to warm up, writes to files that must be
// the same byte for byte. Then alternately; medians with the fastest and slowest run, processor
// time of the process and wall clock.
//
//   morva-bench rows [--dir DIR] [--gaugings N] [--runs N] [--company N] [--now "YYYY-MM-DD HH:MM:SS"]
#include "bench/bench_app.h"
#include "bench/demo_file.h"
#include "bench/suites.h"
#include "suite/sql_vocabulary.h"

#include "cli/cli.h"
#include "gauging_core/afericao_consulta.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/update_sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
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
};

template <class F>
Run timed(F&& body)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuMs();
    body();
    return {cpuMs() - cpu, double(wall.nsecsElapsed()) / 1e6};
}

std::FILE* openOut(const QString& path)
{
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path.toStdString());
    return f;
}

// The engine's side: list --all's own reading and writing.
class Engine {
public:
    Engine(const QString& file, int company, const QDateTime& now) : m_company(company)
    {
        m_database.setDatabaseName(morva::sql::kDataBase);
        m_database.setParams({"SERVER NAME=" + file, "USER NAME=MORVA"});
        m_database.open();
        db::Session::defaultSession().pinClock(m_database.handle(), now);
        morva::sql::openSession(morva::sql::kDataBase, company, false);
        m_query.setDatabaseName(morva::sql::kDataBase);
        morva::gauging::configuraMainTable(m_query, m_update);
        m_query.setUniDirectional(true);
    }

    void write(std::FILE* out)
    {
        morva::gauging::preparaLista(m_query, double(m_company), 0, QString());
        m_query.open();
        morva::cli::writeCsv(m_query, out);
        m_query.close();
    }

private:
    int m_company;
    db::Database m_database;
    db::Query m_query;
    db::UpdateSQL m_update;
};

// A number in a text as Oracle writes it (no zero before the decimal point) with the decimal
// comma of the suite's sessions.
#define NUMBER(n) \
    "CASE WHEN " n " IS NULL THEN NULL WHEN " n " > -1 AND " n " < 1 AND " n " <> 0 THEN CASE WHEN " n " < 0 THEN '-' ELSE '' END || " \
    "replace(substr(printf('%.15g', abs(" n ")), 2), '.', ',') ELSE replace(printf('%.15g', " n "), '.', ',') END"

// The same 47 values from SQLite's own tables and functions, in the register's order; a number
// inside a text with the decimal comma, as the suite's sessions write it.
const char* const kBareSql = R"(
WITH x AS (
SELECT c.*, e.razao_social, p.quantidade_dias_inspecao,
 date(c.data_conferencia, '+' || p.quantidade_dias_inspecao || ' days') || ' 00:00:00' data_proxima_acao,
 CASE WHEN p.quantidade_dias_inspecao = 0 THEN 3
  WHEN (julianday(date(?2)) - julianday(date(c.data_conferencia))) * 100.0 / p.quantidade_dias_inspecao < 80 THEN 1
  WHEN (julianday(date(?2)) - julianday(date(c.data_conferencia))) * 100.0 / p.quantidade_dias_inspecao BETWEEN 80 AND 99 THEN 2
  ELSE 3 END status_icone_acao,
 f.codigo_funcionario, f.nome nome_funcionario, t.razao_social razao_transportadora, eq.numero_placa placa,
 substr(nullif(ifnull(eq.numero_placa, '') ||
   CASE WHEN ifnull(eq.marca, '') || ifnull(eq.modelo, '') = '' THEN ''
        ELSE CASE WHEN ifnull(eq.numero_placa, '') = '' THEN '' ELSE ' - ' END ||
             trim(ifnull(eq.marca, '') || ' ' || ifnull(eq.modelo, '')) END, ''), 1, 30) descricao_equipamento,
 p.temperatura_resfriado_ini ri, p.temperatura_resfriado_fim rf, p.temperatura_congelado_mi_ini ii,
 p.temperatura_congelado_mi_fim i_f, p.temperatura_congelado_me_ini ei, p.temperatura_congelado_me_fim ef,
 c.temperatura_veiculo BETWEEN min(p.temperatura_resfriado_ini, p.temperatura_resfriado_fim)
   AND max(p.temperatura_resfriado_ini, p.temperatura_resfriado_fim) r_ok,
 c.temperatura_veiculo BETWEEN min(p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim)
   AND max(p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim) mi_ok,
 c.temperatura_veiculo BETWEEN min(p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim)
   AND max(p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim) me_ok
 FROM morva_fro__equipamento_ctl_temperatura c
 JOIN morva_fis__empresa e ON e.codigo_empresa = c.codigo_empresa
 JOIN morva_ven__parametros p ON p.codigo_empresa = e.codigo_empresa
 JOIN morva_fro__equipamento eq ON eq.codigo_equipamento = c.codigo_equipamento
 JOIN morva_ven__transportadora t ON t.sequencial_transportadora = c.sequencial_transportadora
 LEFT JOIN morva_rh__funcionario f ON f.codigo_funcionario = c.codigo_motorista
 WHERE c.codigo_empresa = ?1
), y AS (
SELECT x.*,
 'Temperatura esperada de ' || replace(ri, '.', ',') || ' à ' || replace(rf, '.', ',') || ' Cº' dr,
 'Temperatura esperada de ' || replace(ii, '.', ',') || ' à ' || replace(i_f, '.', ',') || ' Cº' dmi,
 'Temperatura esperada de ' || replace(ei, '.', ',') || ' à ' || replace(ef, '.', ',') || ' Cº' dme,
  CASE WHEN temperatura_veiculo <= ri THEN CASE WHEN ri >= 0 THEN temperatura_veiculo - ri ELSE ri - temperatura_veiculo END
      WHEN temperatura_veiculo > rf THEN CASE WHEN rf >= 0 THEN temperatura_veiculo - rf ELSE rf - temperatura_veiculo END END nr,
 CASE WHEN temperatura_veiculo <= ii THEN CASE WHEN ii >= 0 THEN temperatura_veiculo - ii ELSE ii - temperatura_veiculo END
      WHEN temperatura_veiculo > i_f THEN CASE WHEN i_f >= 0 THEN temperatura_veiculo - i_f ELSE i_f - temperatura_veiculo END END nmi,
 CASE WHEN temperatura_veiculo <= ei THEN CASE WHEN ei >= 0 THEN temperatura_veiculo - ei ELSE ei - temperatura_veiculo END
      WHEN temperatura_veiculo > ef THEN CASE WHEN ef >= 0 THEN temperatura_veiculo - ef ELSE ef - temperatura_veiculo END END nme
 FROM x), z AS (
SELECT y.*, 'Variação: ' || )" NUMBER("nr") R"( || ' Cº' vr, 'Variação: ' || )" NUMBER("nmi") R"( || ' Cº' vmi,
 'Variação: ' || )" NUMBER("nme") R"( || ' Cº' vme
 FROM y)
SELECT id_equipamento_ctl_temperatura, codigo_empresa, codigo_equipamento, tipo_equipamento, data_conferencia,
 sequencial_transportadora, codigo_motorista, nome_motorista, odometro_horimetro, marca_equipamento_frio,
 data_hora_finalizacao, temperatura_veiculo, temperatura_termometro, observacao, desvio, razao_social,
 quantidade_dias_inspecao, data_proxima_acao,
 CASE WHEN r_ok THEN 'Aprovado Resfriado - MI' WHEN mi_ok AND me_ok THEN 'Aprovado Congelado - MI/ME'
      WHEN mi_ok THEN 'Aprovado Congelado - MI' WHEN me_ok THEN 'Aprovado Congelado - ME' ELSE 'Reprovado' END,
 status_icone_acao, codigo_funcionario, razao_transportadora, placa, descricao_equipamento,
 CASE tipo_equipamento WHEN 1 THEN 'Carreta' WHEN 2 THEN 'Truk' ELSE 'Outros' END,
 CASE WHEN r_ok OR mi_ok OR me_ok THEN 2 ELSE 0 END,
 dr, dmi, dme, ri, rf, ii, i_f, ei, ef,
 CASE WHEN r_ok OR mi_ok THEN 'Aprovado' ELSE 'Reprovado' END,
 CASE WHEN mi_ok THEN 'Aprovado' ELSE 'Reprovado' END,
 CASE WHEN me_ok THEN 'Aprovado' ELSE 'Reprovado' END,
 nullif(ifnull(codigo_funcionario, '') || ' - ' || ifnull(ifnull(nome_motorista, nome_funcionario), ''), ' - '),
 nullif(ifnull(sequencial_transportadora, '') || ' - ' || ifnull(razao_transportadora, ''), ' - '),
 substr(data_hora_finalizacao, 12, 8),
 vr, vmi, vme,
 dr || '  ' || CASE WHEN r_ok OR mi_ok THEN '' ELSE ifnull(vr, '') END,
 dmi || '  ' || CASE WHEN mi_ok THEN '' ELSE ifnull(vmi, '') END,
 dme || '  ' || CASE WHEN me_ok THEN '' ELSE ifnull(vme, '') END
FROM z ORDER BY id_equipamento_ctl_temperatura DESC)";

// The bare side: the statement prepared once; each run steps it and writes every column.
class Bare {
public:
    Bare(const QString& file, int company, const QDateTime& now)
        : m_now(now.toString("yyyy-MM-dd HH:mm:ss").toUtf8()), m_company(company)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
        if (sqlite3_prepare_v2(m_db, kBareSql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~Bare()
    {
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
    }

    void write(std::FILE* out, const QByteArray& header)
    {
        std::fwrite(header.constData(), 1, size_t(header.size()), out);
        sqlite3_reset(m_st);
        sqlite3_bind_int(m_st, 1, m_company);
        sqlite3_bind_text(m_st, 2, m_now.constData(), -1, SQLITE_STATIC);
        const int columns = sqlite3_column_count(m_st);
        std::string line;
        char number[64];
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            line.clear();
            for (int i = 0; i < columns; ++i) {
                if (i)
                    line += ',';
                switch (sqlite3_column_type(m_st, i)) {
                case SQLITE_NULL:
                    break;
                case SQLITE_INTEGER:
                    line.append(number, std::to_chars(number, number + sizeof number, sqlite3_column_int64(m_st, i)).ptr);
                    break;
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(m_st, i);
                    if (v == 0)
                        line += '0';
                    else
                        line.append(number, std::to_chars(number, number + sizeof number, v, std::chars_format::fixed).ptr);
                    break;
                }
                default: {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
                    const std::size_t n = std::size_t(sqlite3_column_bytes(m_st, i));
                    if (!std::memchr(t, ',', n) && !std::memchr(t, '"', n) && !std::memchr(t, '\n', n)
                        && !std::memchr(t, '\r', n)) {
                        line.append(t, n);
                        break;
                    }
                    line += '"';
                    for (std::size_t k = 0; k < n; ++k) {
                        if (t[k] == '"')
                            line += '"';
                        line += t[k];
                    }
                    line += '"';
                }
                }
            }
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), out);
        }
    }

private:
    QByteArray m_now;
    int m_company;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
};

QString option(const QStringList& args, const QString& name, const QString& fallback)
{
    const int i = args.indexOf("--" + name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

QString spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return QStringLiteral("%1 [%2, %3]").arg(morva::bench::median(v), 0, 'f', 0).arg(v.front(), 0, 'f', 0).arg(v.back(), 0, 'f', 0);
}

QByteArray firstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readLine();
}

} // namespace

int benchRows(int argc, char** argv)
{
    int argcApp = 1;
    QCoreApplication app(argcApp, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        const QDir dir(option(args, "dir", QDir::temp().filePath("morva-bench")));
        const qint64 gaugings = option(args, "gaugings", "1000000").toLongLong();
        const int runs = option(args, "runs", "5").toInt();
        const int company = option(args, "company", "1").toInt();
        const QDateTime now = QDateTime::fromString(option(args, "now", "2024-06-14 10:00:00"), "yyyy-MM-dd HH:mm:ss");
        if (!now.isValid())
            throw std::runtime_error("--now takes \"YYYY-MM-DD HH:MM:SS\"");
        const QString file = benchDatabase(dir, gaugings);

        Engine engine(file, company, now);
        Bare bare(file, company, now);
        QTemporaryDir out;
        const QString engineCsv = out.filePath("engine.csv"), bareCsv = out.filePath("bare.csv");
        {
            std::FILE* f = openOut(engineCsv);
            engine.write(f);
            std::fclose(f);
        }
        const QByteArray header = firstLine(engineCsv);
        {
            std::FILE* f = openOut(bareCsv);
            bare.write(f, header);
            std::fclose(f);
        }
        QFile a(engineCsv), b(bareCsv);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        const QByteArray ea = a.readAll(), ba = b.readAll();
        const qint64 rows = ea.count('\n') - 1;
        if (ea != ba) {
            const QList<QByteArray> la = ea.split('\n'), lb = ba.split('\n');
            for (int i = 0; i < std::max(la.size(), lb.size()); ++i)
                if (la.value(i) != lb.value(i)) {
                    std::fprintf(stderr, "the two sides differ at line %d:\n  engine %s\n  bare   %s\n", i + 1,
                                 la.value(i).constData(), lb.value(i).constData());
                    break;
                }
            return 1;
        }

        std::vector<double> ec, ew, bc, bw;
        std::FILE* sink = openOut("/dev/null");
        for (int i = 0; i < runs; ++i) {
            const Run e = timed([&] { engine.write(sink); });
            const Run r = timed([&] { bare.write(sink, header); });
            ec.push_back(e.cpuMs);
            ew.push_back(e.wallMs);
            bc.push_back(r.cpuMs);
            bw.push_back(r.wallMs);
        }
        std::fclose(sink);
        std::printf("rows: company %d, \"Todas\", %lld gaugings: %lld rows of %d columns as CSV (%.1f MB), the same "
                    "bytes on both sides\nmedian [fastest, slowest] of %d runs each, taken in turn, ms\n\n",
                    company, gaugings, rows, int(header.count(',') + 1), double(ea.size()) / 1e6, runs);
        std::printf("%-40s %-26s %-26s\n", "", "processor", "wall");
        std::printf("%-40s %-26s %-26s\n", "engine (list --all)", qPrintable(spread(ec)), qPrintable(spread(ew)));
        std::printf("%-40s %-26s %-26s\n", "bare (hand-written SQLite, CSV)", qPrintable(spread(bc)), qPrintable(spread(bw)));
        std::printf("%-40s %-26.2f %-26.2f\n", "ratio", morva::bench::median(ec) / morva::bench::median(bc),
                    morva::bench::median(ew) / morva::bench::median(bw));
        std::printf("%-40s %-26.2f %-26.2f\n", "engine, microseconds a row", morva::bench::median(ec) * 1e3 / double(rows),
                    morva::bench::median(ew) * 1e3 / double(rows));
        std::printf("%-40s %-26.2f %-26.2f\n", "bare, microseconds a row", morva::bench::median(bc) * 1e3 / double(rows),
                    morva::bench::median(bw) * 1e3 / double(rows));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench rows: %s\n", e.what());
        return 1;
    }
}
