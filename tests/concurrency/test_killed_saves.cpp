// A workstation killed (SIGKILL) at random points while it saves 100 gaugings, restarted each
// time: the database holds each gauging whole or not at all, every save logged as committed
// is there, and the database opens cleanly (the file passes `morva-host check`; the server
// takes new connections and the table reads).
#include "tests/concurrency/support_workers.h"

#ifdef MORVA_SERVER_LANE
#include "tests/support/support_server.h"
#endif

#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <csignal>

using namespace concurrency;

class TestKilledSaves : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedWhileSaving();
};

namespace {

constexpr int kSaves = 100;
constexpr int kKills = 6;


} // namespace

void TestKilledSaves::initTestCase()
{
#ifdef MORVA_SERVER_LANE
    testserver::requireCluster();
#endif
}

void TestKilledSaves::killedWhileSaving()
{
    Workbench bench(1, 0);
    QRandomGenerator random(15);
    QList<int> points;
    for (int i = 0; i < kKills; ++i)
        points << 1 + int(random.bounded(kSaves - 1));
    std::sort(points.begin(), points.end());

    int run = 0;
    int killed = 0;
    for (;;) {
        const int done = bench.committedSoFar(1);
        const int left = kSaves - done;
        if (left <= 0)
            break;
        const int inserts = (left + 1) / 2, changes = left * 3 / 10;
        auto worker = bench.start(bench.arguments(1, inserts, changes, left - inserts - changes,
                                                  qint64(run++) * 1000 + 1));
        while (!points.isEmpty() && points.first() <= done)
            points.removeFirst();
        if (points.isEmpty()) {
            QVERIFY(worker->waitForFinished(-1));
            QVERIFY2(worker->exitCode() == 0, worker->readAllStandardError().constData());
            continue;
        }
        // Wait for the kill point, then a little more, so the kill lands anywhere in a save.
        const int point = points.takeFirst();
        while (bench.committedSoFar(1) < point && worker->state() == QProcess::Running)
            QThread::usleep(200);
        QThread::usleep(random.bounded(3000));
        if (worker->state() == QProcess::Running) {
            ::kill(pid_t(worker->processId()), SIGKILL);
            ++killed;
        }
        QVERIFY(worker->waitForFinished(-1));
    }
    QVERIFY(killed >= kKills / 2);
    const QList<LoggedSave> log = readLog(bench.logOf(1));
    QVERIFY(committedCount(log) >= kSaves);
    qInfo("%d kills, %d saves begun, %d of them in doubt", killed, int(log.size()),
          int(log.size()) - committedCount(log));

    const QStringList problems = bench.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
#ifndef MORVA_SERVER_LANE
    QString output;
    QVERIFY2(runHost({"check", "--database", bench.target()}, &output) == 0, qPrintable(output));
    QVERIFY2(output.contains(": ok"), qPrintable(output));
#endif
}

QTEST_GUILESS_MAIN(TestKilledSaves)
#include "test_killed_saves.moc"
