// Several workstations saving gaugings on one database at once, through the register's cached
// updates: every committed save is there, no key is given twice, no gauging mixes two saves.
// Two writers on one SQLite file (they wait for each other's write lock), four on one
// PostgreSQL database in the server lane.
#include "tests/concurrency/support_workers.h"

#ifdef MORVA_SERVER_LANE
#include "tests/support/support_server.h"
#endif

#include <QThread>
#include <QtTest>
#include <sqlite3.h>

using namespace concurrency;

class TestConcurrentSaves : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writersAtOnce();
#ifndef MORVA_SERVER_LANE
    void lockHeldPastTheTimeout();
#endif
};

namespace {

#ifdef MORVA_SERVER_LANE
constexpr int kWriters = 4;
#else
constexpr int kWriters = 2;
#endif
constexpr int kInserts = 1000, kChanges = 1000, kDeletes = 500;


} // namespace

void TestConcurrentSaves::initTestCase()
{
#ifdef MORVA_SERVER_LANE
    testserver::requireCluster();
#endif
}

void TestConcurrentSaves::writersAtOnce()
{
    Workbench bench(kWriters, 8);
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 1; w <= kWriters; ++w)
        workers.push_back(bench.start(bench.arguments(w, kInserts, kChanges, kDeletes)));
    for (int w = 1; w <= kWriters; ++w) {
        QProcess& p = *workers[size_t(w - 1)];
        QVERIFY(p.waitForFinished(-1));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(QStringLiteral("worker %1: %2").arg(w).arg(QString::fromUtf8(p.readAllStandardError()))));
        const QList<LoggedSave> log = readLog(bench.logOf(w));
        QCOMPARE(committedCount(log), log.size());
        QCOMPARE(std::count_if(log.begin(), log.end(), [](const LoggedSave& s) { return s.op == 'I'; }),
                 kInserts);
    }
    const QStringList problems = bench.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 20).join('\n')));
}

#ifndef MORVA_SERVER_LANE
// Another program keeps the write lock past the busy timeout: the writer gives up with the
// database's message, and whatever it committed before is kept.
void TestConcurrentSaves::lockHeldPastTheTimeout()
{
    Workbench bench(1, 0);
    auto worker = bench.start(bench.arguments(1, 10, 1'000'000, 0));
    while (bench.committedSoFar(1) < 20 && worker->state() == QProcess::Running)
        QThread::msleep(5);
    QCOMPARE(worker->state(), QProcess::Running);

    sqlite3* holder = nullptr;
    QCOMPARE(sqlite3_open(bench.target().toUtf8().constData(), &holder), SQLITE_OK);
    sqlite3_busy_timeout(holder, 30000);
    QCOMPARE(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const bool ended = worker->waitForFinished(120000);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    QVERIFY(ended);

    QCOMPARE(worker->exitCode(), 1);
    const QString message = QString::fromUtf8(worker->readAllStandardError());
    QVERIFY2(message.contains("ORA-00054: resource busy"), qPrintable(message));
    const QStringList problems = bench.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QString output;
    QCOMPARE(runHost({"check", "--database", bench.target()}, &output), 0);
}
#endif

QTEST_GUILESS_MAIN(TestConcurrentSaves)
#include "test_concurrent_saves.moc"
