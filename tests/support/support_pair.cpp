/*
 * Starts and stops a PostgreSQL pair through the bash script named by MORVA_PG_PAIR_SCRIPT. Each
 * command also gets the address file inside the pair's temporary folder.
 */
#include "tests/support/support_pair.h"

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <stdexcept>

namespace testpair {

namespace {

int script(const char* command, const QString& file)
{
    return QProcess::execute("bash", {qEnvironmentVariable("MORVA_PG_PAIR_SCRIPT"), command, file});
}

} // namespace

Pair::Pair() : m_file(m_dir.filePath("pair.address"))
{
    QFile f(m_file);
    // After a failed start, stop clears any half-started server; the process then exits with 77
    // without running destructors.
    if (script("start", m_file) != 0 || !f.open(QIODevice::ReadOnly)) {
        script("stop", m_file);
        std::fprintf(stdout, "standby tests skipped: no PostgreSQL 15 with orafce (scripts/pg_pair.sh)\n");
        std::fflush(stdout);
        std::_Exit(77);
    }
    m_address = QString::fromUtf8(f.readAll()).trimmed();
}

Pair::~Pair() { script("stop", m_file); }

void Pair::run(const char* command) const
{
    if (script(command, m_file) != 0)
        throw std::runtime_error(std::string("pg_pair.sh ") + command + " failed");
}

} // namespace testpair
