// morva-host's command line as people expect it: --help per command, --version, and exit status
// 0 on success, 1 on a failure, 2 on a wrong command line.
#include "support_host.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Every run gets a settings file that does not exist, as in the other host tests, so only the
// arguments decide the outcome.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    HostResult host(const QStringList& args) const { return runHost(args, m_dir.filePath("none.ini")); }

private slots:
    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("morva-host --help") << QStringList{"--help"} << "usage: morva-host COMMAND [OPTIONS]";
        // One row per listed command, each tagged "<command> --help". Its usage line must start
        // with that command's name and a space.
        for (const char* command : {"run", "init-demo", "sql", "list", "certificate", "check"})
            QTest::addRow("%s --help", command) << QStringList{command, "--help"}
                                                << QString("usage: morva-host %1 ").arg(command);
        // --help still wins after other options, and x.db need not exist for that.
        QTest::newRow("--help after other options")
            << QStringList{"sql", "--database", "x.db", "--help"} << "usage: morva-host sql ";
    }
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, firstLine);
        const HostResult r = host(args);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(firstLine), qPrintable(r.out));
        // Help is a success, so it goes to stdout and leaves stderr empty.
        QCOMPARE(r.err, QString());
    }

    void version()
    {
        const HostResult r = host({"--version"});
        QCOMPARE(r.status, 0);
        // The anchors allow exactly one line: the name and three dot-separated numbers.
        QVERIFY2(QRegularExpression("^morva-host \\d+\\.\\d+\\.\\d+\\n$").match(r.out).hasMatch(), qPrintable(r.out));
    }

    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // part of what stderr says
        QTest::newRow("no command") << QStringList{} << 2 << "usage: morva-host";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
        QTest::newRow("unknown option") << QStringList{"check", "--database", "x.db", "--deep"} << 2 << "unknown option --deep";
        QTest::newRow("gaugings above what the generator is for")
            << QStringList{"init-demo", "--database", "x.db", "--gaugings", "1000000000000"} << 2 << "between 0 and 10000000";
        QTest::newRow("negative gaugings")
            << QStringList{"init-demo", "--database", "x.db", "--gaugings", "-1"} << 2 << "between 0 and 10000000";
        QTest::newRow("reference date whose history starts before year 1")
            << QStringList{"init-demo", "--database", "x.db", "--reference-date", "0005-06-01"} << 2 << "reference date";
        // 4294967296 is one past the largest 32-bit unsigned value, so the seed is refused rather
        // than wrapped.
        QTest::newRow("seed beyond 32 bits")
            << QStringList{"init-demo", "--database", "x.db", "--seed", "4294967296"} << 2 << "--seed";
        // A missing file is a failure, status 1, not a wrong command line. The sql command must
        // not create the file.
        QTest::newRow("sql on a missing file")
            << QStringList{"sql", "--database", "missing.db", "select 1 from dual"} << 1 << "not found";
        QTest::newRow("check on a missing file") << QStringList{"check", "--database", "missing.db"} << 1 << "not found";
    }
    void exitStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const HostResult r = host(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Every wrong command line reports on stderr starting with the program's name or its usage
        // text.
        if (status == 2)
            QVERIFY2(r.err.startsWith("morva-host: ") || r.err.startsWith("usage: "), qPrintable(r.err));
        // No failure or wrong command line prints anything on stdout.
        QCOMPARE(r.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
