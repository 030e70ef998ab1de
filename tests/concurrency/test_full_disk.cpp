// The embedded store's file on a disk that fills up while a workstation saves: the save fails
// with Oracle's message for it, no gauging is left half, and once there is room again the file
// passes `check` and takes saves. Needs a small tmpfs (mounted as root); skipped where none can
// be mounted.
#include "tests/concurrency/support_workers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>
#include <sqlite3.h>
#include <sys/mount.h>

using namespace concurrency;

class TestFullDisk : public QObject {
    Q_OBJECT

    QTemporaryDir m_mountPoint;
    bool m_mounted = false;

private slots:
    void initTestCase()
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_mountPoint.path()).constData(), "tmpfs", 0, "size=6m") == 0;
        if (!m_mounted)
            QSKIP("no tmpfs can be mounted here (root only)");
    }
    void cleanupTestCase()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_mountPoint.path()).constData());
    }

    void diskFullWhileSaving()
    {
        Workbench bench(1, 0, QDir(m_mountPoint.path()).filePath("gaugings.db"));
        QCOMPARE(bench.run(bench.arguments(1, 20, 0, 0)), 0);
        // Another workstation has the file open (its log and shared memory stay), then the
        // disk fills up.
        sqlite3* open = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(bench.target()).constData(), &open), SQLITE_OK);
        QCOMPARE(sqlite3_exec(open, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
        QFile filler(QDir(m_mountPoint.path()).filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        QString errors;
        QCOMPARE(bench.run(bench.arguments(1, 200, 50, 0, 1000), &errors), 1);
        // A save fails with the disk's message; taking a key fails in the helper's own words
        // for any failure of a sequence.
        QVERIFY2(errors.contains("ORA-01653") || errors.contains("não existe!"), qPrintable(errors));
        QStringList problems = bench.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 20).join('\n')));

        // Room again: the file is sound and saves go on.
        QVERIFY(filler.remove());
        sqlite3_close(open);
        QString output;
        QVERIFY2(runHost({"check", "--database", bench.target()}, &output) == 0, qPrintable(output));
        QCOMPARE(bench.run(bench.arguments(1, 5, 5, 0, 2000), &errors), 0);
        problems = bench.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 20).join('\n')));
    }

    // The disk turns read-only under the file (a remount, a failing disk): a save fails with
    // Oracle's read-only message, nothing is half, and a PDF meant for that disk is refused
    // with the reason.
    void readOnlyDisk()
    {
        QTemporaryDir point;
        const QByteArray where = QFile::encodeName(point.path());
        QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", 0, "size=6m") == 0);
        const auto unmount = qScopeGuard([&] { ::umount(where.constData()); });
        Workbench bench(1, 0, QDir(point.path()).filePath("gaugings.db"));
        QCOMPARE(bench.run(bench.arguments(1, 10, 0, 0)), 0);
        QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0);
        QString errors;
        QCOMPARE(bench.run(bench.arguments(1, 10, 5, 0, 1000), &errors), 1);
        QVERIFY2(errors.contains("ORA-16000") || errors.contains("não existe!"), qPrintable(errors));

        QTemporaryDir elsewhere;
        const QString demo = QDir(elsewhere.path()).filePath("demo.db");
        QString output;
        QCOMPARE(runHost({"init-demo", "--database", demo, "--gaugings", "40"}, &output), 0);
        const QString pdf = QDir(point.path()).filePath("listagem.pdf");
        QCOMPARE(runHost({"listing", "--database", demo, "--company", "1", "--pdf", pdf}, &output), 1);
        QVERIFY2(output.contains("Não foi possível gravar o arquivo " + pdf), qPrintable(output));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT, nullptr) == 0);
        const QStringList problems = bench.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 20).join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_full_disk.moc"
