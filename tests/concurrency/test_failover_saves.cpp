// Four workstations saving gaugings while the primary stops and its synchronous standby is
// promoted: afterwards every save that reported success is on the new primary, none twice and
// none half; a save caught by the failover (or one waiting longer than the reconnection's
// attempts for the promotion) fails, its worker stops with the message, and it may be there
// whole or not at all.
#include "tests/concurrency/support_workers.h"
#include "tests/support/support_pair.h"

#include <QThread>
#include <QtTest>

using namespace concurrency;

constexpr int kWriters = 4;

class TestFailoverSaves : public QObject {
    Q_OBJECT
private slots:
    void failoverWhileSaving()
    {
        const testpair::Pair pair;
        Workbench bench(kWriters, 4, pair.address());
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int w = 1; w <= kWriters; ++w)
            workers.push_back(bench.start(bench.arguments(w, 150, 100, 20)));
        while (bench.committedSoFar(1) < 30 && workers[0]->state() == QProcess::Running)
            QThread::msleep(5);
        pair.fail();
        int stopped = 0;
        for (int w = 1; w <= kWriters; ++w) {
            QProcess& p = *workers[size_t(w - 1)];
            QVERIFY(p.waitForFinished(-1));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            // A save in flight fails and stops its worker; the others carry on to the end.
            if (p.exitCode() != 0) {
                ++stopped;
                const QString message = QString::fromUtf8(p.readAllStandardError());
                QVERIFY2(message.contains("ORA-03113") || message.contains("ORA-03114") || message.contains("ORA-12541"),
                         qPrintable(message));
            }
        }
        int committed = 0;
        for (int w = 1; w <= kWriters; ++w)
            committed += committedCount(readLog(bench.logOf(w)));
        qInfo("%d saves committed, %d workers stopped by the failover", committed, stopped);
        const QStringList problems = bench.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 20).join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestFailoverSaves)
#include "test_failover_saves.moc"
