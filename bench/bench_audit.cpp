// morva-bench audit: what the gaugings' history costs a save. The same saves (an update of every
// column of a gauging, each committed on its own, as the detail screen's autosave commits) on
// two copies of one database, with the history's triggers and without them, through the engine's
// store connection; on the embedded store, or on a server database given by --database (which
// the bench fills, replacing the suite's schemas there).
#include "bench/bench_app.h"
#include "bench/suites.h"

#include "database/demo/demo.h"
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using morva::bench::option;

double processSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Bytes the process handed to write calls so far: the pages a commit writes, which the
// machine's load does not change as it changes the times.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

struct Figures {
    double wall = 0, cpu = 0;
    qint64 written = 0;
};

// N saves over the first gaugings of the file, round robin.
Figures saves(db::StoreConnection& c, int n, int gaugings)
{
    auto update = c.prepare(QStringLiteral(
        "update morva_fro.equipamento_ctl_temperatura set codigo_empresa = ?1, codigo_equipamento = ?2,"
        " tipo_equipamento = 1, data_conferencia = sysdate, sequencial_transportadora = null,"
        " codigo_motorista = null, nome_motorista = 'Motorista', odometro_horimetro = '1234',"
        " marca_equipamento_frio = 'Thermo King', data_hora_finalizacao = sysdate,"
        " temperatura_veiculo = ?3, temperatura_termometro = ?4, observacao = null, desvio = ?5"
        " where id_equipamento_ctl_temperatura = ?6"));
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = processSeconds();
    const qint64 written0 = bytesWritten();
    for (int i = 0; i < n; ++i) {
        const int id = 1 + i % gaugings;
        const double vehicle = -20 + i % 15, thermometer = vehicle - 0.5;
        update->reset();
        update->bind(1, 1);
        update->bind(2, 1 + id % 20);
        update->bind(3, vehicle);
        update->bind(4, thermometer);
        update->bind(5, vehicle - thermometer);
        update->bind(6, id);
        update->step();
    }
    return {double(wall.nsecsElapsed()) / 1e9, processSeconds() - cpu0, bytesWritten() - written0};
}

const char* const kDropSqlite = "DROP TRIGGER morva_fro__historico_afericao_insercao;"
                                " DROP TRIGGER morva_fro__historico_afericao_alteracao;"
                                " DROP TRIGGER morva_fro__historico_afericao_exclusao;";

} // namespace

int benchAudit(int argc, char** argv)
{
    const QStringList args = morva::bench::arguments(argc, argv);
    int argcApp = 1;
    QCoreApplication app(argcApp, argv);
    const int n = option(args, "saves", "100000").toInt();
    const int gaugings = option(args, "gaugings", "1000").toInt();
    const QString address = option(args, "database", QString());
    try {
        morva::demo::Options demo;
        demo.gaugings = gaugings;
        QTemporaryDir dir;
        Figures with, without;
        if (address.isEmpty()) {
            const QString withFile = dir.filePath("with.db"), withoutFile = dir.filePath("without.db");
            morva::demo::createDemo(withFile, demo);
            QFile::copy(withFile, withoutFile);
            {
                sqlite3* raw = nullptr;
                sqlite3_open(QFile::encodeName(withoutFile).constData(), &raw);
                const int rc = sqlite3_exec(raw, kDropSqlite, nullptr, nullptr, nullptr);
                sqlite3_close(raw);
                if (rc != SQLITE_OK)
                    throw std::runtime_error("cannot drop the history's triggers");
            }
            auto a = db::openStore({"SERVER NAME=" + withFile, "USER NAME=MORVA"});
            auto b = db::openStore({"SERVER NAME=" + withoutFile, "USER NAME=MORVA"});
            saves(*a, 200, gaugings); // warm both
            saves(*b, 200, gaugings);
            with = saves(*a, n, gaugings);
            without = saves(*b, n, gaugings);
        } else {
            morva::demo::createDemo(address, demo, morva::demo::Existing::Replace);
            // The address's login, the owner of the schemas it just made: only the owner drops a trigger.
            auto c = db::openStore({"SERVER NAME=" + address, "PASSWORD="});
            saves(*c, 200, gaugings);
            with = saves(*c, n, gaugings);
            db::postgres::execNative(*c, QStringLiteral("DROP TRIGGER historico_afericao ON morva_fro.equipamento_ctl_temperatura"));
            saves(*c, 200, gaugings);
            without = saves(*c, n, gaugings);
        }
        std::printf("audit: %d saves on %s (%d gaugings, each save an update of every column committed on its own)\n\n",
                    n, address.isEmpty() ? "SQLite" : "PostgreSQL", gaugings);
        // The server writes its own files: the bytes are the embedded store's only.
        const bool file = address.isEmpty();
        std::printf("%-28s %12s %12s %14s %16s\n", "", "wall s", "cpu s", "per save, µs", file ? "written a save" : "");
        for (const auto& [name, f] : {std::pair {"with the history", with}, std::pair {"without it", without}}) {
            std::printf("%-28s %12.2f %12.2f %14.1f", name, f.wall, f.cpu, f.wall * 1e6 / n);
            if (file)
                std::printf(" %14.0f B", double(f.written) / n);
            std::printf("\n");
        }
        std::printf("%-28s %12.2fx %11.2fx", "ratio", with.wall / without.wall, with.cpu / without.cpu);
        if (file && without.written)
            std::printf(" %15s %13.2fx", "", double(with.written) / double(without.written));
        std::printf("\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench audit: %s\n", e.what());
        return 1;
    }
}
