// morva-host on a PostgreSQL database: init-demo into an empty database, refused a second time
// and redone with --force; list gives what it gives on a file made with the same seed and
// reference date, and its spreadsheet (--xlsx) holds that list; the listing's PDF is the
// file's; a wrong password fails with Oracle's message and never shows the password.
#include "support_host.h"

#include "tests/support/pdf_text.h"
#include "tests/support/support_server.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kDemo = {"--gaugings", "300", "--seed", "3", "--reference-date", "2024-06-14"};

} // namespace

class TestServerCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_config;
    QString m_address;
    QString m_file;

    HostResult host(const QStringList& args, const QList<std::pair<QString, QString>>& env = {}) const
    {
        QProcess p;
        QProcessEnvironment e = hostEnvironment(m_config);
        for (const auto& [name, value] : env)
            e.insert(name, value);
        p.setProcessEnvironment(e);
        p.start(hostProgram(), args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return {-1, {}, "timed out"};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        testserver::requireCluster();
        m_config = m_dir.filePath("none.ini");
        m_address = testserver::address() + " user=tester";
        m_file = m_dir.filePath("demo.db");
        QCOMPARE(host(QStringList{"init-demo", "--database", m_file} + kDemo).status, 0);
        // The database is new and empty.
        const HostResult r = host(QStringList{"init-demo", "--database", m_address} + kDemo);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.endsWith(": 300 gaugings\n") && r.out.startsWith("database morva_test_"), qPrintable(r.out));
        QVERIFY(!r.out.contains("user=tester"));
    }

    void list_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("latest") << QStringList{"--company", "1"};
        QTest::newRow("all") << QStringList{"--company", "1", "--all"};
        QTest::newRow("all, swapped bands") << QStringList{"--company", "2", "--all"};
        QTest::newRow("all, zero interval") << QStringList{"--company", "3", "--all"};
        QTest::newRow("plate") << QStringList{"--company", "1", "--all", "--plate", "ABC-1234"};
        QTest::newRow("limited user") << QStringList{"--company", "3", "--all", "--user", "CONSULTA"};
    }
    void list()
    {
        QFETCH(QStringList, args);
        const QStringList common = QStringList{"list", "--now", "2024-06-14 12:00:00"} + args;
        // One block each: other tests on the cluster make the login morva too, and a block whose
        // second role exists already would take the first one back with it.
        for (const char* role : {"consulta", "morva"})
            testserver::admin(QString("DO $$ BEGIN CREATE ROLE %1 LOGIN; "
                                      "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
                                  .arg(role));
        const HostResult file = host(common + QStringList{"--database", m_file});
        const HostResult server = host(common + QStringList{"--database", m_address});
        QVERIFY2(file.status == 0, qPrintable(file.err));
        QVERIFY2(server.status == 0, qPrintable(server.err));
        QVERIFY(file.out.count('\n') > 2);
        QCOMPARE(server.out, file.out);

        // The spreadsheet of the server's list is that list, cell by cell.
        const QString planilha = m_dir.filePath("server.xlsx");
        QFile::remove(planilha);
        const HostResult xlsx = host(common + QStringList{"--database", m_address, "--xlsx", planilha});
        QVERIFY2(xlsx.status == 0, qPrintable(xlsx.err));
        const QString difference = compareSpreadsheetWithCsv(planilha, readCsv(server.out));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The listing reads the grid's statement again through a second cursor of its own while the
    // grid's first page is still open on the same connection: the same pages as on the file.
    void listing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("latest") << QStringList{"--company", "1"};
        QTest::newRow("all") << QStringList{"--company", "1", "--all"};
        QTest::newRow("all, another company") << QStringList{"--company", "2", "--all"};
    }
    void listing()
    {
        QFETCH(QStringList, args);
        testserver::admin("DO $$ BEGIN CREATE ROLE morva LOGIN; "
                          "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
        const auto texto = [&](const QString& database, const QString& pdf) {
            const HostResult r = host(QStringList{"listing", "--now", "2024-06-14 12:00:00", "--database", database,
                                                  "--pdf", pdf} + args);
            if (r.status != 0)
                return "failed: " + r.err;
            // The emission time is each run's own.
            QStringList linhas = teste::pdfText(pdf).split('\n');
            linhas.removeIf([](const QString& l) { return l.contains(QStringLiteral("Emissão:")); });
            return linhas.join('\n');
        };
        const QString file = texto(m_file, m_dir.filePath("file.pdf"));
        const QString server = texto(m_address, m_dir.filePath("server.pdf"));
        QVERIFY2(file.count('\n') > 20, qPrintable(file));
        QCOMPARE(server, file);
    }

    void due_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("amber and red") << QStringList{"--company", "1", "--csv"};
        QTest::newRow("within 4 days") << QStringList{"--company", "1", "--within", "4", "--csv"};
        QTest::newRow("0 days, text") << QStringList{"--company", "3"};
    }
    // The same vehicles, dates, days and exit status as on a file with the same rows.
    void due()
    {
        QFETCH(QStringList, args);
        const QStringList common = QStringList{"due", "--now", "2024-06-14 12:00:00"} + args;
        testserver::admin("DO $$ BEGIN CREATE ROLE morva LOGIN; "
                          "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
        const HostResult file = host(common + QStringList{"--database", m_file});
        const HostResult server = host(common + QStringList{"--database", m_address});
        QCOMPARE(file.status, 3);
        QVERIFY2(server.status == 3, qPrintable(server.err));
        QVERIFY(file.out.count('\n') > 2);
        QCOMPARE(server.out, file.out);
    }

    void refusedUnlessForced()
    {
        const HostResult again = host(QStringList{"init-demo", "--database", m_address} + kDemo);
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains("already holds the suite's schemas") && again.err.contains("--force"),
                 qPrintable(again.err));
        const HostResult forced = host(QStringList{"init-demo", "--database", m_address, "--force"} + kDemo);
        QVERIFY2(forced.status == 0, qPrintable(forced.err));
        const HostResult count = host({"sql", "--database", m_address, "--user", "tester",
                                       "SELECT count(*) n FROM MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA"});
        QCOMPARE(count.out, QString("N\n300\n"));
    }

    void wrongPassword_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("variable");
        const QString address = testserver::address() + " user=morva_password_test";
        QTest::newRow("list, the settings' password")
            << QStringList{"list", "--database", address, "--company", "1", "--user", "morva_password_test"}
            << "MORVA_PASSWORD";
        QTest::newRow("sql, the settings' password")
            << QStringList{"sql", "--database", address, "--user", "morva_password_test", "SELECT 1 FROM dual"}
            << "MORVA_PASSWORD";
        QTest::newRow("init-demo, the address's login") << QStringList{"init-demo", "--database", address} << "PGPASSWORD";
    }
    void wrongPassword()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, variable);
        // Only this role's logins need a password on the test cluster; its own is of no concern here.
        testserver::admin("DO $$ BEGIN CREATE ROLE morva_password_test LOGIN PASSWORD 'outra-senha-77'; "
                          "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
        const QString secret = "Errada-s3nha-91";
        const HostResult r = host(args, {{variable, secret}});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("ORA-01017: invalid username/password; logon denied"), qPrintable(r.err));
        QVERIFY(!r.err.contains(secret) && !r.out.contains(secret));
    }

    void checkSaysWhatItChecks()
    {
        const HostResult r = host({"check", "--database", m_address});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("does not check a PostgreSQL database"), qPrintable(r.err));
        QVERIFY(!r.err.contains(m_address));
    }
};

QTEST_GUILESS_MAIN(TestServerCommands)
#include "test_server_commands.moc"
