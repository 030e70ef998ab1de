// morva-bench failover: the pause a person sees when the server goes away under an open
// register. On a throwaway primary with a synchronous standby (scripts/pg_pair.sh), each round
// times, through the engine:
//   restart:  from the primary's restart to the register's next Locate succeeding;
//   failover: from the primary's stop (the standby then promoted) to the first save that
//             succeeds on the new primary.
//
//   morva-bench failover --script scripts/pg_pair.sh [--rounds N]
#include "bench/suites.h"

#include "database/demo/demo.h"
#include "platform/db/store.h"
#include "platform/db/types.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

const char* const kLocate = "select count(*) from morva_fro.equipamento_ctl_temperatura where codigo_empresa = 1";
const char* const kSave = "update morva_fro.equipamento_ctl_temperatura set observacao = observacao"
                          " where id_equipamento_ctl_temperatura = 1";

class Pair {
public:
    Pair(QString script, QString file) : m_script(std::move(script)), m_file(std::move(file))
    {
        run("start");
        QFile f(m_file);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("no PostgreSQL 15 with orafce: the pair did not start");
        m_address = QString::fromUtf8(f.readAll()).trimmed();
    }
    ~Pair() { QProcess::execute("bash", {m_script, "stop", m_file}); }
    const QString& address() const { return m_address; }
    void run(const char* command) const
    {
        if (QProcess::execute("bash", {m_script, command, m_file}) != 0)
            throw std::runtime_error(std::string("pg_pair.sh ") + command + " failed");
    }

private:
    QString m_script, m_file, m_address;
};

// Milliseconds from the start of what happens to the server until the action succeeds.
double pause(const std::function<void()>& happens, const std::function<void()>& action)
{
    QElapsedTimer clock;
    clock.start();
    happens();
    for (;;) {
        try {
            action();
            return double(clock.nsecsElapsed()) / 1e6;
        } catch (const db::Error&) {
            if (clock.elapsed() > 60000)
                throw;
            QThread::msleep(10);
        }
    }
}

void step(db::StoreConnection& c, const char* sql)
{
    auto st = c.prepare(QString::fromLatin1(sql));
    st->step();
}

void report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-9s median %7.0f ms   min %7.0f   max %7.0f   (%zu rounds)\n", what, ms[ms.size() / 2], ms.front(),
                ms.back(), ms.size());
}

} // namespace

int benchFailover(int argc, char** argv)
{
    QString script;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--script") && more)
            script = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds") && more)
            rounds = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: morva-bench failover --script scripts/pg_pair.sh [--rounds N]\n");
            return 2;
        }
    }
    if (script.isEmpty() || rounds < 1) {
        std::fprintf(stderr, "morva-bench failover: --script names scripts/pg_pair.sh, --rounds at least 1\n");
        return 2;
    }
    try {
        QTemporaryDir dir;
        std::vector<double> restart, failover;
        for (int r = 0; r < rounds; ++r) {
            const Pair pair(script, dir.filePath("pair.address"));
            morva::demo::Options demo;
            demo.gaugings = 200;
            morva::demo::createDemo(pair.address(), demo, morva::demo::Existing::Replace);
            auto c = db::openStore({"SERVER NAME=" + pair.address(), "USER NAME=POSTGRES", "PASSWORD="});
            step(*c, kLocate);
            restart.push_back(pause([&] { pair.run("restart"); }, [&] { step(*c, kLocate); }));
            failover.push_back(pause([&] { pair.run("fail"); }, [&] {
                c->begin();
                try {
                    step(*c, kSave);
                    c->commit();
                } catch (...) {
                    c->rollback();
                    throw;
                }
            }));
        }
        report("restart", restart);
        report("failover", failover);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-bench failover: %s\n", e.what());
        return 1;
    }
}
