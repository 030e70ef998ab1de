// morva-bench register: opening the gauging register and reading its first screenful (50 rows)
// through the browse query, against the best hand-written SQLite query that returns the same
// rows. Each measurement runs in a child process of its own so that peak memories stay apart.
// Then the counts of vehicles by urgency that every Locate makes beside the list, warm, against
// that Locate (the browse query reopened and its 50 rows read) in the same process, and against
// a hand-written SQLite count prepared once in its own.
//
// With --locate: the Locate with a plate instead (the newest gauging's plate, its latest
// gauging), the engine's browse query against a hand-written query that reads the plate's
// index, both prepared and warm in one process, taken in turn; medians and spread.
//
//   morva-bench register [--dir DIR] [--sizes 10000,100000,1000000] [--runs N] [--company N]
//                        [--locate] [--now "YYYY-MM-DD HH:MM:SS"]   (SYSDATE; the demo's day shows every colour)
#include "bench/bench_app.h"
#include "bench/demo_file.h"
#include "bench/register_sql.h"
#include "bench/suites.h"
#include "suite/sql_vocabulary.h"

#include "gauging_core/afericao_consulta.h"
#include "gauging_core/afericao_sql.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/update_sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

using morva::bench::median;

constexpr int kLinhas = 50;
// Warm repetitions of the counts and of the Locate beside them, in one process; the median.
constexpr int kVezesQuentes = 9;

double medianaDe(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Columns compared between the two sides: the key, the classification and the joined names.
const char* const kColunas[] = {
    "ID_EQUIPAMENTO_CTL_TEMPERATURA", "STATUS", "ICONE_RESULTADO", "STATUS_ICONE_ACAO",
    "STATUS_RESFRIADO", "STATUS_CONGELADO_MI", "STATUS_CONGELADO_ME", "PLACA",
    "RAZAO_TRANSPORTADORA", "CODIGO_FUNCIONARIO", "DATA_PROXIMA_ACAO",
};

QString texto(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    if (v.metaType().id() == QMetaType::Double && v.toDouble() == qint64(v.toDouble()))
        return QString::number(qint64(v.toDouble()));
    return v.toString();
}

// A row of a hand-written statement as the compared texts: the given columns, or every one.
QString linhaManual(sqlite3_stmt* st, const std::vector<int>& colunas = {})
{
    QStringList l;
    const int n = colunas.empty() ? sqlite3_column_count(st) : int(colunas.size());
    for (int k = 0; k < n; ++k) {
        const int c = colunas.empty() ? k : colunas[std::size_t(k)];
        if (sqlite3_column_type(st, c) == SQLITE_NULL)
            l << QString();
        else if (sqlite3_column_type(st, c) == SQLITE_FLOAT)
            l << texto(sqlite3_column_double(st, c));
        else
            l << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    }
    return l.join('|');
}

long picoKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The engine's connection to the file, SYSDATE pinned, as the module's host opens it.
std::unique_ptr<db::Database> abreMotor(const QString& banco, const QDateTime& agora)
{
    auto database = std::make_unique<db::Database>();
    database->setDatabaseName(morva::sql::kDataBase);
    database->setDriverName("ORACLE");
    database->setParams({"SERVER NAME=" + banco, "USER NAME=MORVA"});
    database->open();
    db::Session::defaultSession().pinClock(database->handle(), agora);
    return database;
}

// Child: the browse query on the engine. Prints "ms kb" and then the compared columns.
int medeMotor(const QString& banco, int empresa, int ultima, const QDateTime& agora)
{
    const auto database = abreMotor(banco, agora);

    db::Query mainTable;
    db::UpdateSQL upd;
    mainTable.setDatabaseName(morva::sql::kDataBase);
    QStringList linhas;
    // The first opening pays for translating and preparing the text; the warm ones (Locate
    // again) do not: their median.
    bool configurada = false;
    const auto abre = [&] {
        QElapsedTimer relogio;
        relogio.start();
        if (!configurada) // as the screen's creation does, once
            morva::gauging::configuraMainTable(mainTable, upd);
        configurada = true;
        morva::gauging::preparaLista(mainTable, empresa, ultima, QString());
        mainTable.open();
        linhas.clear();
        for (int i = 0; i < kLinhas && !mainTable.eof(); ++i, mainTable.next()) {
            QStringList l;
            for (const char* c : kColunas)
                l << texto(mainTable.fieldByName(c).value());
            linhas << l.join('|');
        }
        const double ms = relogio.nsecsElapsed() / 1e6;
        mainTable.close();
        return ms;
    };
    const double primeira = abre();
    std::vector<double> quentes;
    for (int i = 0; i < kVezesQuentes; ++i)
        quentes.push_back(abre());
    const double ms[2] = {primeira, medianaDe(quentes)};
    // The counts as the register makes them at each Locate, and that Locate, both warm.
    db::Query contagem;
    contagem.setDatabaseName(morva::sql::kDataBase);
    morva::gauging::Contagem c;
    std::vector<double> conta, localiza;
    for (int i = 0; i <= kVezesQuentes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        c = morva::gauging::contaUrgencias(contagem, empresa);
        if (i > 0)
            conta.push_back(relogio.nsecsElapsed() / 1e6);
        relogio.start();
        morva::gauging::preparaLista(mainTable, empresa, 1, QString());
        mainTable.open();
        for (int l = 0; l < kLinhas && !mainTable.eof(); ++l, mainTable.next())
            for (const char* col : kColunas)
                mainTable.fieldByName(col).value();
        mainTable.close();
        localiza.push_back(relogio.nsecsElapsed() / 1e6);
    }
    std::printf("%.3f %ld %.3f\n%s\n", ms[0], picoKb(), ms[1], qPrintable(linhas.join('\n')));
    std::printf("counts %.3f %.3f %d %d %d\n", medianaDe(conta), medianaDe(localiza), c.vencidas, c.aVencer, c.emDia);
    return 0;
}

// The counts by hand: from each vehicle its latest gauging (one step of the vehicle index),
// kept when it is the company's and listable, its urgency as the register's picture column.
QString contagemManual()
{
    const QString p = "(julianday(date(?2)) - julianday(date(ctl.data_conferencia))) * 1.0 "
                      "/ p.quantidade_dias_inspecao * 100";
    return "SELECT u, count(*) FROM (SELECT CASE WHEN p.quantidade_dias_inspecao = 0 THEN 3 WHEN " + p +
           " < 80 THEN 1 WHEN " + p + " BETWEEN 80 AND 99 THEN 2 ELSE 3 END u"
           " FROM morva_fro__equipamento eq1"
           " JOIN morva_fro__equipamento_ctl_temperatura ctl ON ctl.id_equipamento_ctl_temperatura ="
           "  (SELECT max(c2.id_equipamento_ctl_temperatura) FROM morva_fro__equipamento_ctl_temperatura c2"
           "    WHERE c2.codigo_equipamento = eq1.codigo_equipamento)"
           " JOIN morva_fis__empresa e ON e.codigo_empresa = ctl.codigo_empresa"
           " JOIN morva_ven__parametros p ON p.codigo_empresa = e.codigo_empresa"
           " JOIN morva_ven__transportadora t ON t.sequencial_transportadora = ctl.sequencial_transportadora"
           " WHERE ctl.codigo_empresa = ?1) GROUP BY u";
}

// Child: the hand-written query on bare SQLite.
int medeSqlite(const QString& banco, int empresa, int ultima, const QDateTime& agora)
{
    sqlite3* conexao = nullptr;
    if (sqlite3_open_v2(banco.toUtf8().constData(), &conexao, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + banco.toStdString());
    sqlite3_stmt* st = nullptr;
    // Every value the engine's query computes, the compared columns read.
    const QByteArray sql = sqlManualCompleto(ultima, kLinhas).toUtf8();
    static const std::vector<int> comparadas = {0, 18, 25, 19, 35, 36, 37, 22, 21, 20, 17}; // kColunas in it
    const QByteArray hoje = agora.toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    QStringList linhas;
    // The first run prepares the statement, as a program that has just started; the warm ones
    // reset and bind it again.
    const auto roda = [&] {
        QElapsedTimer relogio;
        relogio.start();
        if (!st && sqlite3_prepare_v2(conexao, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(conexao));
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, empresa);
        sqlite3_bind_text(st, 2, hoje.constData(), -1, SQLITE_STATIC);
        linhas.clear();
        for (int i = 0; i < kLinhas && sqlite3_step(st) == SQLITE_ROW; ++i)
            linhas << linhaManual(st, comparadas);
        return relogio.nsecsElapsed() / 1e6;
    };
    const double ms = roda();
    std::vector<double> quentes;
    for (int i = 0; i < kVezesQuentes; ++i)
        quentes.push_back(roda());
    sqlite3_finalize(st);

    // The counts: prepared once, then run warm.
    sqlite3_stmt* conta = nullptr;
    const QByteArray sqlConta = contagemManual().toUtf8();
    if (sqlite3_prepare_v2(conexao, sqlConta.constData(), -1, &conta, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(conexao));
    std::vector<double> vezes;
    int n[4] = {0, 0, 0, 0};
    QElapsedTimer relogio;
    for (int i = 0; i <= kVezesQuentes; ++i) {
        relogio.start();
        sqlite3_reset(conta);
        sqlite3_bind_int(conta, 1, empresa);
        sqlite3_bind_text(conta, 2, hoje.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(conta) == SQLITE_ROW)
            n[std::clamp(sqlite3_column_int(conta, 0), 0, 3)] = sqlite3_column_int(conta, 1);
        if (i > 0)
            vezes.push_back(relogio.nsecsElapsed() / 1e6);
    }
    sqlite3_finalize(conta);
    sqlite3_close(conexao);
    std::printf("%.3f %ld %.3f\n%s\n", ms, picoKb(), medianaDe(quentes), qPrintable(linhas.join('\n')));
    std::printf("counts %.3f 0 %d %d %d\n", medianaDe(vezes), n[3], n[2], n[1]);
    return 0;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One side of the Locate: its rows as the compared columns, and the time each run took.
struct Lado {
    std::vector<double> cpu, wall;
    QStringList linhas;
};

QString espalhamento(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return QStringLiteral("%1 ms (%2 to %3)")
        .arg(median(v), 0, 'f', 3)
        .arg(v.front(), 0, 'f', 3)
        .arg(v.back(), 0, 'f', 3);
}

// The Locate with the newest gauging's plate on the engine (the register's browse query, its
// plate clause switched on, as the Locate button leaves it) and by hand, in turn, warm.
int localiza(const QString& banco, int empresa, int vezes, const QDateTime& agora)
{
    const auto database = abreMotor(banco, agora);

    QString placa;
    {
        db::Query q;
        q.setDatabaseName(morva::sql::kDataBase);
        q.setSqlText("select e.numero_placa from morva_fro.equipamento_ctl_temperatura c, morva_fro.equipamento e"
                     " where c.codigo_equipamento = e.codigo_equipamento and c.codigo_empresa = :e"
                     " and e.numero_placa is not null order by c.id_equipamento_ctl_temperatura desc");
        q.paramByName("e").setAsFloat(empresa);
        q.open();
        placa = q.field(0).asString();
    }

    db::Query mainTable;
    db::UpdateSQL upd;
    mainTable.setDatabaseName(morva::sql::kDataBase);
    morva::gauging::configuraMainTable(mainTable, upd);
    const auto motor = [&](Lado& lado) {
        morva::gauging::preparaLista(mainTable, empresa, 1, placa);
        mainTable.open();
        lado.linhas.clear();
        for (int i = 0; i < kLinhas && !mainTable.eof(); ++i, mainTable.next()) {
            QStringList l;
            for (const char* c : kColunas)
                l << texto(mainTable.fieldByName(c).value());
            lado.linhas << l.join('|');
        }
        mainTable.close();
    };

    sqlite3* conexao = nullptr;
    if (sqlite3_open_v2(banco.toUtf8().constData(), &conexao, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + banco.toStdString());
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = sqlManual(true, kLinhas, true).toUtf8();
    if (sqlite3_prepare_v2(conexao, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(conexao));
    const QByteArray hoje = agora.toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    const QByteArray placaUtf8 = placa.toUtf8();
    const auto manual = [&](Lado& lado) {
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, empresa);
        sqlite3_bind_text(st, 2, hoje.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, placaUtf8.constData(), -1, SQLITE_STATIC);
        lado.linhas.clear();
        while (sqlite3_step(st) == SQLITE_ROW)
            lado.linhas << linhaManual(st);
    };

    Lado m, h;
    const auto mede = [](const auto& corpo, Lado& lado, bool guarda) {
        const double cpu = cpuMs();
        QElapsedTimer relogio;
        relogio.start();
        corpo(lado);
        if (guarda) {
            lado.wall.push_back(relogio.nsecsElapsed() / 1e6);
            lado.cpu.push_back(cpuMs() - cpu);
        }
    };
    // Once each to warm up: translating, preparing, the file's pages in memory.
    mede(motor, m, false);
    mede(manual, h, false);
    for (int i = 0; i < vezes; ++i) {
        mede(motor, m, true);
        mede(manual, h, true);
    }
    sqlite3_finalize(st);
    sqlite3_close(conexao);
    const bool iguais = m.linhas == h.linhas && !m.linhas.isEmpty();
    std::printf("Locate with plate %s (%lld rows), %d runs each, taken in turn; median (least to most)\n",
                qPrintable(placa), qint64(m.linhas.size()), vezes);
    std::printf("  %-22s %-34s %-34s\n", "", "processor", "wall");
    std::printf("  %-22s %-34s %-34s\n", "engine", qPrintable(espalhamento(m.cpu)), qPrintable(espalhamento(m.wall)));
    std::printf("  %-22s %-34s %-34s\n", "hand-written, indexed", qPrintable(espalhamento(h.cpu)),
                qPrintable(espalhamento(h.wall)));
    std::printf("  ratio (medians)        %-34s %-34s\n", qPrintable(QStringLiteral("%1x").arg(median(m.cpu) / median(h.cpu), 0, 'f', 2)),
                qPrintable(QStringLiteral("%1x").arg(median(m.wall) / median(h.wall), 0, 'f', 2)));
    std::printf("  same rows: %s\n", iguais ? "yes" : "NO");
    if (!iguais)
        for (int i = 0; i < std::max(m.linhas.size(), h.linhas.size()); ++i)
            if (m.linhas.value(i) != h.linhas.value(i)) {
                std::printf("  first difference at row %d:\n  engine %s\n  sqlite %s\n", i + 1,
                            qPrintable(m.linhas.value(i)), qPrintable(h.linhas.value(i)));
                break;
            }
    std::fflush(stdout);
    return iguais ? 0 : 1;
}

struct Medida {
    double ms = 0;
    long kb = 0;
    double msDeNovo = 0; // the warm openings in the same process, their median
    QStringList linhas;
    double contaMs = 0, localizaMs = 0; // warm medians in the process
    QString contagem;                   // red amber green
};

Medida mede(const QString& lado, const QString& banco, int empresa, int ultima,
            const QDateTime& agora)
{
    QProcess p;
    p.start(QFileInfo("/proc/self/exe").canonicalFilePath(),
            {"register", "--measure", lado, "--database", banco, "--company",
             QString::number(empresa), "--latest", QString::number(ultima), "--now",
             agora.toString("yyyy-MM-dd HH:mm:ss")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error("measurement failed: " + p.readAllStandardError().toStdString());
    QStringList saida = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList cabeca = saida.takeFirst().split(' ');
    Medida m{cabeca.value(0).toDouble(), cabeca.value(1).toLong(), cabeca.value(2).toDouble(), {}};
    for (const QString& l : saida) {
        if (!l.startsWith("counts ")) {
            m.linhas << l;
            continue;
        }
        const QStringList c = l.split(' ');
        m.contaMs = c.value(1).toDouble();
        m.localizaMs = c.value(2).toDouble();
        m.contagem = c.mid(3).join(' ');
    }
    return m;
}

Medida mediana(const QString& lado, const QString& banco, int empresa, int ultima,
               const QDateTime& agora, int vezes)
{
    std::vector<Medida> m;
    for (int i = 0; i < vezes; ++i)
        m.push_back(mede(lado, banco, empresa, ultima, agora));
    std::sort(m.begin(), m.end(), [](const Medida& a, const Medida& b) { return a.ms < b.ms; });
    Medida r = m[m.size() / 2];
    std::vector<double> conta, localiza;
    for (const Medida& x : m) {
        r.kb = std::max(r.kb, x.kb);
        conta.push_back(x.contaMs);
        localiza.push_back(x.localizaMs);
    }
    r.contaMs = medianaDe(conta);
    r.localizaMs = medianaDe(localiza);
    return r;
}

QString valor(const QStringList& args, const QString& nome, const QString& padrao)
{
    const int i = args.indexOf("--" + nome);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : padrao;
}

} // namespace

int benchRegister(int argc, char** argv)
{
    int argcApp = 1;
    QCoreApplication app(argcApp, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        const int empresa = valor(args, "company", "1").toInt();
        const QString lado = valor(args, "measure", QString());
        if (!lado.isEmpty()) {
            const QString banco = valor(args, "database", QString());
            const int ultima = valor(args, "latest", "1").toInt();
            const QDateTime agora = QDateTime::fromString(valor(args, "now", QString()), "yyyy-MM-dd HH:mm:ss");
            return lado == "engine" ? medeMotor(banco, empresa, ultima, agora)
                                    : medeSqlite(banco, empresa, ultima, agora);
        }

        const QDir pasta(valor(args, "dir", QDir::temp().filePath("morva-bench")));
        const QDateTime agora = args.contains("--now")
                                    ? QDateTime::fromString(valor(args, "now", QString()), "yyyy-MM-dd HH:mm:ss")
                                    : QDateTime::currentDateTime();
        if (!agora.isValid())
            throw std::runtime_error("--now takes \"YYYY-MM-DD HH:MM:SS\"");
        if (args.contains("--locate")) {
            int falhas = 0;
            for (const QString& s : valor(args, "sizes", "1000000").split(',')) {
                std::printf("\n%lld gaugings, company %d\n", s.toLongLong(), empresa);
                falhas += localiza(benchDatabase(pasta, s.toLongLong()), empresa, valor(args, "runs", "21").toInt(), agora);
            }
            return falhas ? 1 : 0;
        }
        const int vezes = valor(args, "runs", "3").toInt();
        std::printf("register: open the browse query and read the first %d rows (company %d),\n"
                    "median of %d runs, each run a process of its own; first = the process's first opening\n"
                    "(translating and preparing, or sqlite3_prepare), warm = the median of %d more in it;\n"
                    "peak = ru_maxrss\n\n",
                    kLinhas, empresa, vezes, kVezesQuentes);
        std::printf("%10s %-8s %11s %11s %7s %11s %11s %7s %11s %11s %s\n", "gaugings", "rows", "engine 1st",
                    "sqlite 1st", "ratio", "engine warm", "sqlite warm", "ratio", "engine MB", "sqlite MB", "same rows");
        struct Contagens {
            qint64 n;
            Medida motor, manual;
        };
        std::vector<Contagens> contagens;
        for (const QString& s : valor(args, "sizes", "10000,100000,1000000").split(',')) {
            const qint64 n = s.toLongLong();
            const QString banco = benchDatabase(pasta, n);
            for (int ultima : {1, 0}) {
                const Medida motor = mediana("engine", banco, empresa, ultima, agora, vezes);
                const Medida manual = mediana("sqlite", banco, empresa, ultima, agora, vezes);
                const bool iguais = motor.linhas == manual.linhas && !motor.linhas.isEmpty();
                std::printf("%10lld %-8s %11.2f %11.2f %6.1fx %11.2f %11.2f %6.1fx %11.1f %11.1f %s (%lld)\n",
                            n, ultima ? "--latest" : "--all", motor.ms, manual.ms, motor.ms / manual.ms,
                            motor.msDeNovo, manual.msDeNovo, motor.msDeNovo / manual.msDeNovo,
                            motor.kb / 1024.0, manual.kb / 1024.0, iguais ? "yes" : "NO",
                            qint64(motor.linhas.size()));
                if (!iguais) {
                    for (int i = 0; i < std::max(motor.linhas.size(), manual.linhas.size()); ++i)
                        if (motor.linhas.value(i) != manual.linhas.value(i)) {
                            std::printf("  first difference at row %d:\n  engine %s\n  sqlite %s\n", i + 1,
                                        qPrintable(motor.linhas.value(i)), qPrintable(manual.linhas.value(i)));
                            break;
                        }
                }
                std::fflush(stdout);
                if (ultima) {
                    contagens.push_back({n, motor, manual});
                }
            }
        }
        std::printf("\ncounts of vehicles by urgency (company %d), warm, median of %d in each process, median of\n"
                    "the processes; Locate = the browse query reopened and its first %d rows read, in the same process\n\n",
                    empresa, kVezesQuentes, kLinhas);
        std::printf("%10s %16s %11s %11s %7s %11s %7s %s\n", "gaugings", "red amber green", "counts ms", "Locate ms",
                    "ratio", "sqlite ms", "ratio", "same counts");
        for (const auto& [n, motor, manual] : contagens)
            std::printf("%10lld %16s %11.2f %11.2f %6.2fx %11.2f %6.2fx %s\n", n, qPrintable(motor.contagem),
                        motor.contaMs, motor.localizaMs, motor.contaMs / motor.localizaMs, manual.contaMs,
                        motor.contaMs / manual.contaMs, motor.contagem == manual.contagem ? "yes" : "NO");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench register: %s\n", e.what());
        return 1;
    }
}
