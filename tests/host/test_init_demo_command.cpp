// morva-host init-demo as a separate process: a database that exists is replaced whole or not
// at all, and no file that is not its own is touched.
#include "support_host.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Counts the gauging rows of a demo database. Every check that the old file survived, or that the
// new one arrived, compares this count with the --gaugings given to the run that wrote the file.
const char* const kGaugings = "SELECT count(*) FROM morva_fro__equipamento_ctl_temperatura";

// Sums the sizes of the *.part files lying directly in a folder, and gives zero when there are
// none. The tests read a growing sum as a replacement being written, and zero as nothing left
// behind.
qint64 partBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList({"*.part"}, QDir::Files))
        bytes += f.size();
    return bytes;
}

// Lists which SQLite side files exist beside a database: rollback journal, write-ahead log and
// shared-memory index. An empty result means no side file is left that SQLite could roll into the
// database on its next open.
QStringList companionsOf(const QString& path)
{
    QStringList found;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (QFile::exists(path + suffix))
            found << path + suffix;
    return found;
}

} // namespace

class TestInitDemoCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of a configuration file in the temporary folder that nothing here creates. It is handed
    // to every run of the host, so initTestCase must set it before any case runs.
    QString m_config;
    // Counts the folders handed out, so each case gets its own case1, case2, ... folder and never
    // sees another case's .part or side files.
    int m_folders = 0;

    HostResult host(const QStringList& args) const { return runHost(args, m_config); }

    // A new empty folder for one case.
    QString folder()
    {
        // The pre-increment makes the first call give case1; mkpath also creates the temporary
        // folder's subpath if needed.
        const QString path = m_dir.filePath(QString("case%1").arg(++m_folders));
        QDir().mkpath(path);
        return path;
    }

    // The database a case replaces: 40 gaugings.
    bool createOld(const QString& path) const
    {
        // Writes the 40-gauging database that a case then replaces. On failure it logs the host's
        // stderr as a warning, so the caller's failed QVERIFY has its reason in the test log.
        const HostResult r = host({"init-demo", "--database", path, "--gaugings", "40"});
        if (r.status != 0)
            qWarning("%s", qPrintable(r.err));
        return r.status == 0;
    }

private slots:
    // Points every run at a configuration file that is never written, so a configuration on the
    // machine running the tests cannot steer the host.
    void initTestCase() { m_config = m_dir.filePath("none.ini"); }

    // One row per signal. SIGKILL cannot be caught. SIGTERM and SIGINT can be, and for them the
    // test further down expects the .part file to be gone after the kill.
    void killedReplacementLeavesTheOldFileWhole_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    }
    void killedReplacementLeavesTheOldFileWhole()
    {
        QFETCH(int, signal);
        const QString dir = folder();
        const QString path = dir + "/demo.db";
        QVERIFY(createOld(path));
        QProcess p;
        p.setProcessEnvironment(hostEnvironment(m_config));
        // Ten million gaugings make the replacement last long enough for the wait below to catch
        // it part way, once the .part file passes 4 MB (the wait gives up after 60 s).
        p.start(hostProgram(), {"init-demo", "--database", path, "--force", "--gaugings", "10000000"});
        // Killed while the new file is being written.
        QTRY_VERIFY_WITH_TIMEOUT(partBytes(dir) > 4 * 1024 * 1024, 60000);
        ::kill(pid_t(p.processId()), signal);
        QVERIFY(p.waitForFinished());
        // QProcess reports CrashExit only for a process ended by a signal. A handler for SIGTERM
        // or SIGINT that cleans up must therefore still end by the signal rather than by a normal
        // exit.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        // The interrupted replacement must leave the old file with its 40 gaugings, passing
        // SQLite's integrity check, and with no journal or log beside it.
        QCOMPARE(fileScalar(path, kGaugings), QVariant(qint64(40)));
        QCOMPARE(fileScalar(path, "PRAGMA integrity_check"), QVariant("ok"));
        QCOMPARE(companionsOf(path), QStringList());
        // Only a signal that cannot be caught leaves the partial file behind.
        if (signal != SIGKILL)
            QCOMPARE(partBytes(dir), 0);
        // What a killed run left behind does not stand in the way of the next one.
        const HostResult r = host({"init-demo", "--database", path, "--force", "--gaugings", "50"});
        // A .part file left by SIGKILL must not stop the next --force run: that run succeeds and
        // the file ends with 50 gaugings.
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(fileScalar(path, kGaugings), QVariant(qint64(50)));
    }

    // Each row leaves a crash image with either a rollback journal or a write-ahead log beside it.
    // It then either keeps the database file or removes it, so that only the side files remain.
    void staleCompanionsAreNotRolledIntoTheNewFile_data()
    {
        QTest::addColumn<bool>("writeAheadLog");
        QTest::addColumn<bool>("databaseKept"); // else only the companions are left
        QTest::newRow("journal beside the old database") << false << true;
        QTest::newRow("journal without its database") << false << false;
        QTest::newRow("write-ahead log beside the old database") << true << true;
        QTest::newRow("write-ahead log without its database") << true << false;
    }
    void staleCompanionsAreNotRolledIntoTheNewFile()
    {
        QFETCH(bool, writeAheadLog);
        QFETCH(bool, databaseKept);
        const QString dir = folder();
        const QString writer = dir + "/writer.db";
        const QString path = dir + "/demo.db";
        // The 2000-gauging writer gives the crash image content unlike the 40 gaugings written
        // next. Anything rolled from its side files into the new file would show in the count or
        // in the integrity check.
        QVERIFY(host({"init-demo", "--database", writer, "--gaugings", "2000"}).status == 0);
        // The next line requires copyCrashImage to have left side files beside path; without them
        // the case would not test stale companions at all.
        QVERIFY(copyCrashImage(writer, path, writeAheadLog));
        QVERIFY(!companionsOf(path).isEmpty());
        // With the database removed, the run below has no --force. The stale side files alone must
        // not count as an existing database that needs replacing.
        if (!databaseKept)
            QVERIFY(QFile::remove(path));

        const HostResult r = host(QStringList{"init-demo", "--database", path, "--gaugings", "40"} +
                                  (databaseKept ? QStringList{"--force"} : QStringList{}));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // After the run no side file may remain, and the file holds exactly the 40 gaugings this
        // run asked for.
        QCOMPARE(companionsOf(path), QStringList());
        QCOMPARE(fileScalar(path, kGaugings), QVariant(qint64(40)));
        QCOMPARE(fileScalar(path, "PRAGMA integrity_check"), QVariant("ok"));
    }

    // Both for a new database and for a replacement with --force, a demo.db.part file that the
    // host did not write must survive its run.
    void anotherFilesPartIsKept_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("new database") << false;
        QTest::newRow("replacing with --force") << true;
    }
    void anotherFilesPartIsKept()
    {
        QFETCH(bool, replace);
        const QString path = folder() + "/demo.db";
        if (replace)
            QVERIFY(createOld(path));
        QFile part(path + ".part");
        QVERIFY(part.open(QIODevice::WriteOnly));
        // Four bytes the host would not write, so any rewrite or truncation of the file shows in
        // the comparison below.
        part.write("mine");
        part.close();

        const HostResult r = host(QStringList{"init-demo", "--database", path} +
                                  (replace ? QStringList{"--force"} : QStringList{}));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(part.open(QIODevice::ReadOnly));
        // The run succeeded, yet the existing .part file must read back byte for byte as it was
        // written.
        QCOMPARE(part.readAll(), QByteArray("mine"));
    }

    // Three ways to hold the old file open: an SQLite connection that has read from it, one inside
    // BEGIN IMMEDIATE with an uncommitted delete, and a plain read-only descriptor that takes no
    // SQLite lock.
    void fileInUseIsNotReplaced_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("idle connection") << "idle";
        QTest::newRow("connection inside a write transaction") << "writing";
        QTest::newRow("any program reading it") << "reading";
    }
    void fileInUseIsNotReplaced()
    {
        QFETCH(QString, holder);
        const QString dir = folder();
        const QString path = dir + "/demo.db";
        QVERIFY(createOld(path));
        sqlite3* db = nullptr;
        int fd = -1;
        // A bare open() holds no SQLite lock, so this row checks that the refusal is not based on
        // SQLite locking alone.
        if (holder == "reading") {
            fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            QVERIFY(fd >= 0);
        } else {
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            const char* sql = holder == "writing" ? "BEGIN IMMEDIATE; DELETE FROM morva__usuario_direito"
                                                  : "SELECT count(*) FROM sqlite_master";
            QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        }

        HostResult r = host({"init-demo", "--database", path, "--force", "--gaugings", "50"});
        // The outcome is stored before the check because the holders must be released first.
        // QVERIFY returns from the test on failure and would otherwise leave the connection and
        // descriptor open.
        const bool refused = r.status == 1 && r.err.contains("in use by another program");
        // In the reading row db is still nullptr, and sqlite3_close on nullptr does nothing.
        sqlite3_close(db); // rolls back
        if (fd >= 0)
            ::close(fd);
        QVERIFY2(refused, qPrintable(QString("%1: %2").arg(r.status).arg(r.err)));
        // A refused run leaves the old 40 gaugings and no .part bytes behind.
        QCOMPARE(fileScalar(path, kGaugings), QVariant(qint64(40)));
        QCOMPARE(partBytes(dir), 0);

        // Once the holder is gone, the same command succeeds. This shows the refusal came from the
        // holder and not from the file itself.
        r = host({"init-demo", "--database", path, "--force", "--gaugings", "50"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(fileScalar(path, kGaugings), QVariant(qint64(50)));
    }

    void replacementKeepsTheFilesPermissions()
    {
        const QString path = folder() + "/demo.db";
        QVERIFY(createOld(path));
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        // Owner read-write plus group read; after --force the replacement must carry the same
        // bits, not the defaults of a newly created file.
        QVERIFY(QFile::setPermissions(path, permissions));
        const HostResult r = host({"init-demo", "--database", path, "--force"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // ReadUser and WriteUser are masked out because QFile reports them for the current user,
        // who owns the file here. They would add bits that the set above never had.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), permissions);
    }

    // The same run with stdout on a pipe and on a pseudo-terminal: progress text is expected only
    // on the terminal.
    void progressShowsOnATerminalOnly_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::newRow("pipe") << false;
        QTest::newRow("terminal") << true;
    }
    void progressShowsOnATerminalOnly()
    {
        QFETCH(bool, terminal);
        const QString path = folder() + "/demo.db";
        const QStringList args{"init-demo", "--database", path, "--gaugings", "5000"};
        // The summary every run prints last, for example "<path>: 5000 gaugings".
        const QString summary = path + ": 5000 gaugings";
        if (!terminal) {
            const HostResult r = host(args);
            // Through a pipe, stdout holds the summary line alone, with no progress text before
            // it.
            QCOMPARE(r.out, summary + "\n");
            return;
        }
        // Opens a pseudo-terminal whose slave side becomes the child's stdout, so the host sees a
        // terminal while the test reads what it shows from the master side.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        QProcess p;
        p.setProcessEnvironment(hostEnvironment(m_config));
        p.setStandardOutputFile(QString::fromLocal8Bit(::ptsname(master)));
        p.start(hostProgram(), args);
        QByteArray out;
        // The master is non-blocking, so read returns -1 once nothing is waiting and the loop ends
        // instead of hanging.
        const auto drain = [&] {
            char buf[4096];
            for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;)
                out.append(buf, n);
        };
        // The master is drained about every 20 ms while the child runs, so the terminal's buffer
        // cannot fill up and stall the child's writes.
        while (!p.waitForFinished(20))
            drain();
        // A final drain collects what was written between the last read and the child's exit.
        drain();
        ::close(master);
        QCOMPARE(p.exitCode(), 0);
        const QString shown = QString::fromUtf8(out);
        // On a terminal, output must show progress in the form "... of 5000 gaugings (" and the
        // index-building stage. The "\r\n" expected next comes from the terminal turning the
        // summary's newline into carriage return plus newline.
        QVERIFY2(shown.contains("of 5000 gaugings (") && shown.contains("building the indexes"), qPrintable(shown));
        // The progress line is wiped before the summary.
        QVERIFY2(shown.endsWith("\r" + summary + "\r\n"), qPrintable(shown));
    }
};

QTEST_GUILESS_MAIN(TestInitDemoCommand)
#include "test_init_demo_command.moc"
