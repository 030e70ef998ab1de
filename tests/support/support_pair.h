#pragma once
// A throwaway PostgreSQL primary with a synchronous streaming standby of the test's own
// (scripts/pg_pair.sh): for a server that restarts, fails over or goes away. Without PostgreSQL
// 15 the process ends as skipped.
#include <QString>
#include <QTemporaryDir>

namespace testpair {

class Pair {
public:
    Pair();    // started; the process exits as skipped when it cannot be
    ~Pair();   // both servers stopped and their folder removed
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    // Both hosts, the read-write one wanted.
    QString address() const { return m_address; }
    // The primary restarts.
    void restart() const { run("restart"); }
    // The primary stops at once and the standby is promoted.
    void fail() const { run("fail"); }
    // Whichever runs stops.
    void down() const { run("down"); }

private:
    void run(const char* command) const;

    QTemporaryDir m_dir;
    QString m_file;
    QString m_address;
};

} // namespace testpair
