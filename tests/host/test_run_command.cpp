// morva-host run, as a separate process: how it fails when the module library cannot be used.
// (The module path itself is exercised through the loader of tests/module.)
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>

class TestRunCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    struct Result {
        int status;
        QString err;
    };
    Result run(const QString& program, const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MORVA_CONFIG", m_dir.filePath("none.ini"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return {-1, "timed out"};
        }
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
    static QString binary(const QString& name)
    {
        return QDir(qEnvironmentVariable("MORVA_BIN_DIR")).filePath(name);
    }

    // A real shared library that has none of the module's exports: QtTest's own.
    static QString foreignLibrary()
    {
        Dl_info info{};
        void (*anyFunction)(int) = &QTest::qSleep;
        return dladdr(reinterpret_cast<void*>(anyFunction), &info) ? QString::fromLocal8Bit(info.dli_fname)
                                                                   : QString();
    }

private slots:
    void initTestCase()
    {
        m_db = m_dir.filePath("demo.db");
        const Result r = run(binary("morva-host"), {"init-demo", "--database", m_db, "--gaugings", "10"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
    }

    void unusableLibrary_data()
    {
        QTest::addColumn<QString>("libraryStandIn"); // path copied as the module library; empty: none
        QTest::addColumn<QString>("message");
        QTest::newRow("no library") << "" << "cannot load the module library";
        QTest::newRow("library without the exports") << foreignLibrary() << "has no export DBSync";
    }
    void unusableLibrary()
    {
        QFETCH(QString, libraryStandIn);
        QFETCH(QString, message);
        // A host installed in a folder of its own, with the engine it needs beside it.
        QTemporaryDir folder;
        QVERIFY(QFile::copy(binary("morva-host"), folder.filePath("morva-host")));
        QVERIFY(QFile::copy(binary("libmorva_db.so"), folder.filePath("libmorva_db.so")));
        if (!libraryStandIn.isEmpty())
            QVERIFY(QFile::copy(libraryStandIn, folder.filePath("libmorva_afericao.so")));

        const Result r = run(folder.filePath("morva-host"), {"run", "--database", m_db});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("language out of range") << QStringList{"--language", "4"};
        QTest::newRow("company not a number") << QStringList{"--company", "x"};
        QTest::newRow("unknown option") << QStringList{"--modal"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Result r = run(binary("morva-host"), QStringList{"run", "--database", m_db} + args);
        QCOMPARE(r.status, 2);
    }
};

QTEST_MAIN(TestRunCommand)
#include "test_run_command.moc"
