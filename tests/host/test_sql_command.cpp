// morva-host init-demo and sql, run as a separate process.
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

// Runs morva-host as a child process against one demo database that initTestCase builds once; the
// cases that insert rows (eachStatementCommitsOnItsOwn, fourProcessesTakeSequenceValuesAtOnce)
// work on copies of it, so their rows never reach the database the other cases read.
class TestSqlCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the shared demo database; QtTest runs initTestCase before every other slot, so it is
    // set by the time any case uses it.
    QString m_db;

    // Exit code of the child plus everything it wrote to standard output and standard error, both
    // decoded as UTF-8.
    struct Result {
        int status;
        QString out, err;
    };
    // MORVA_CONFIG points at a file in the temporary folder that is never written, and
    // MORVA_USER_NAME is removed, so nothing in the caller's own settings or environment reaches
    // the child; MORVA_BIN_DIR must name the folder holding the built morva-host. A run that
    // outlasts 60 s yields status -1 and "timed out", which no case expects, so the comparison
    // that follows fails.
    Result host(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MORVA_CONFIG", m_dir.filePath("none.ini"));
        env.remove("MORVA_USER_NAME");
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("MORVA_BIN_DIR") + "/morva-host", args);
        if (!p.waitForFinished(60000))
            return {-1, {}, "timed out"};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Prefixes "sql --database <shared file>", so a case passes only statements and options;
    // options such as --param may come after the statements, as parametersAreValuesNeverSql does.
    Result sql(const QStringList& args) const { return host(QStringList{"sql", "--database", m_db} + args); }

private slots:
    void initTestCase()
    {
        // Neither "new" nor "folder" exists yet, so the QFile::exists check below also proves that
        // init-demo creates the missing parent folders.
        m_db = m_dir.filePath("new/folder/demo.db");
        const Result r = host({"init-demo", "--database", m_db, "--gaugings", "50"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(QFile::exists(m_db));
    }

    // A file that is already there is refused with status 1 and left byte for byte as it was
    // ("mine"); only --force replaces it, here with a 40-gauging demo.
    void initDemoRefusesToOverwrite()
    {
        const QString path = m_dir.filePath("keep.db");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
        f.close();
        Result r = host({"init-demo", "--database", path});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("already exists"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("mine"));
        f.close();

        r = host({"init-demo", "--database", path, "--force", "--gaugings", "40", "--seed", "3"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = host({"sql", "--database", path, "select count(*) n from morva_fro.equipamento_ctl_temperatura"});
        // The unquoted alias n comes back as the upper-case header N, followed by one row holding
        // the count.
        QCOMPARE(r.out, QString("N\n40\n"));
    }

    // The database x.db never exists. A missing database gives status 1 (see
    // missingDatabaseIsNotCreated), so the status 2 that usageErrors expects shows that these
    // arguments are refused before any database is used.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("init-demo without --database") << QStringList{"init-demo"};
        QTest::newRow("gaugings not a number") << QStringList{"init-demo", "--database", "x.db", "--gaugings", "many"};
        QTest::newRow("sql without a statement") << QStringList{"sql", "--database", "x.db"};
        // --now takes the "yyyy-MM-dd hh:mm:ss" form used elsewhere; a day/month/year date is
        // refused.
        QTest::newRow("sql with a malformed --now") << QStringList{"sql", "--database", "x.db", "--now", "14/06/2024", "select 1 from dual"};
        // A --param needs name=value; "x" has no '='.
        QTest::newRow("sql with a malformed --param") << QStringList{"sql", "--database", "x.db", "--param", "x", "select 1 from dual"};
        QTest::newRow("unknown option") << QStringList{"sql", "--database", "x.db", "--verbose", "select 1 from dual"};
        // outro is named by no placeholder, and that is a usage error even though the later
        // --param a=1 covers :a.
        QTest::newRow("sql with a --param no statement uses")
            << QStringList{"sql", "--database", "x.db", "--param", "outro=1", "select :a from dual", "--param", "a=1"};
        // Parameter names are compared without case, so a and A are the same name given twice.
        QTest::newRow("sql with a --param given twice")
            << QStringList{"sql", "--database", "x.db", "--param", "a=1", "--param", "A=2", "select :a from dual"};
    }
    // Every usage error exits with 2, writes a message prefixed "morva-host: " to standard error
    // and writes nothing to standard output.
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Result r = host(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.startsWith("morva-host: "));
        QVERIFY(r.out.isEmpty());
    }

    void csv_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        // A null becomes an empty field, and a whole number of 12 digits is printed as it is,
        // without an exponent.
        QTest::newRow("numbers and null") << "select 10 a, 3.5 b, -0.25 c, null d, 123456789012 e from dual"
                                          << "A,B,C,D,E\n10,3.5,-0.25,,123456789012\n";
        // Each number is printed in the shortest form that reads back as the same value: 1/8
        // becomes 0.125, 2.675 stays 2.675 and 0.0000001 becomes 1e-07.
        QTest::newRow("shortest exact form") << "select 1/8 x, 2.675 y, 0.0000001 z from dual" << "X,Y,Z\n0.125,2.675,1e-07\n";
        // A quoted alias keeps its case and accents, while the unquoted codigo is upper-cased to
        // CODIGO.
        QTest::newRow("quoted alias keeps its case") << "select 1 \"Código\", 2 codigo from dual" << "Código,CODIGO\n1,2\n";
        // Row 4's observation holds a line break, a comma and double quotes, so the whole field is
        // wrapped in quotes and each inner quote is doubled.
        QTest::newRow("comma, quote and line break are quoted")
            << "select observacao from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = 4"
            << "OBSERVACAO\n\"Baú higienizado.\nLacre 4521, conferido na saída; \"\"ok\"\" do encarregado.\"\n";
        // Dates print as "yyyy-MM-dd hh:mm:ss"; a date with no time of day shows 00:00:00.
        QTest::newRow("date-times")
            << "select data_conferencia, data_hora_finalizacao from morva_fro.equipamento_ctl_temperatura "
               "where id_equipamento_ctl_temperatura = 4"
            << "DATA_CONFERENCIA,DATA_HORA_FINALIZACAO\n2024-06-14 00:00:00,2024-06-14 07:22:28\n";
        // A query with no rows still prints its header line.
        QTest::newRow("no rows") << "select dummy from dual where 1 = 0" << "DUMMY\n";
        // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992; it, its
        // negative and the 64-bit maximum must all print exactly.
        QTest::newRow("whole numbers past 2^53 exactly")
            << "select 9007199254740993 a, 9223372036854775807 b, -9007199254740993 c from dual"
            << "A,B,C\n9007199254740993,9223372036854775807,-9007199254740993\n";
        // A leading "--" comment line does not stop the statement being run as a query; dual's
        // single dummy value is X.
        QTest::newRow("statement opening with a comment line") << "-- the one row\nselect dummy from dual" << "DUMMY\nX\n";
        // A statement that is not a query prints "<n> rows". Here 3 rows match codigo_equipamento
        // <= 3, even though marca = marca leaves their values unchanged.
        QTest::newRow("update counts rows")
            << "update morva_fro.equipamento set marca = marca where codigo_equipamento <= 3" << "3 rows\n";
    }
    // The whole standard output must equal the expected text exactly, trailing newline included.
    void csv()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        const Result r = sql({statement});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out, expected);
    }

    void blocksAreSeparatedByOneEmptyLine()
    {
        const Result r = sql({"select 1 a from dual", "update dual set dummy = 'X'", "select 2 b from dual"});
        // Blocks are A/1, then "1 rows" (dual has one row), then B/2, with one empty line between
        // two blocks and none after the last.
        QCOMPARE(r.out, QString("A\n1\n\n1 rows\n\nB\n2\n"));
    }

    void parametersAreValuesNeverSql()
    {
        // The :placa placeholder is bound by name from the --param that follows the statement.
        Result r = sql({"select numero_placa from morva_fro.equipamento where numero_placa = :placa", "--param",
                        "placa=ABC-1234"});
        QCOMPARE(r.out, QString("NUMERO_PLACA\nABC-1234\n"));
        // The quotes in the value are compared as part of a plate, so no plate matches and the
        // count is 0 rather than every row.
        r = sql({"select count(*) n from morva_fro.equipamento where numero_placa = :placa", "--param",
                 "placa=x' or '1'='1"});
        QCOMPARE(r.out, QString("N\n0\n"));
        // A parameter given no value is an error, never a silent null.
        r = sql({"select nvl(:ausente, 'nulo') v from dual"});
        QCOMPARE(r.status, 1);
        // The missing value fails the run with status 1, and standard error begins with the
        // ORA-01008 code.
        QVERIFY2(r.err.startsWith("ORA-01008"), qPrintable(r.err));
    }

    void nowPinsTheServerClock()
    {
        // --now fixes sysdate for the run: D is exactly the given time, and trunc(sysdate) - 1 is
        // the previous midnight, 2024-06-13 00:00:00.
        const Result r = sql({"--now", "2024-06-14 23:59:58", "select sysdate d, trunc(sysdate) - 1 o from dual"});
        QCOMPARE(r.out, QString("D,O\n2024-06-14 23:59:58,2024-06-13 00:00:00\n"));
    }

    // The statements run in order. The first insert of key 900 is committed, the second repeats
    // 900 and fails with ORA-00001, and the run stops there, so 901 is never inserted.
    void eachStatementCommitsOnItsOwn()
    {
        const QString path = m_dir.filePath("commit.db");
        QVERIFY(QFile::copy(m_db, path));
        Result r = host({"sql", "--database", path,
                         "insert into morva_rh.funcionario (codigo_funcionario, nome) values (900, 'Nova Pessoa')",
                         "insert into morva_rh.funcionario (codigo_funcionario, nome) values (900, 'Repetida')",
                         "insert into morva_rh.funcionario (codigo_funcionario, nome) values (901, 'Nunca')"});
        QCOMPARE(r.status, 1);
        // Output ends after the first block and its separating empty line, because nothing runs
        // after the failing statement.
        QCOMPARE(r.out, QString("1 rows\n\n"));
        QVERIFY2(r.err.startsWith("ORA-00001"), qPrintable(r.err));
        r = host({"sql", "--database", path, "select nome from morva_rh.funcionario where codigo_funcionario >= 900"});
        // Only the first insert's row survives, so it was committed before the failure.
        QCOMPARE(r.out, QString("NOME\nNova Pessoa\n"));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        // Each failing statement must put this ORA code at the very start of standard error.
        QTest::newRow("missing table") << "select * from morva.nada" << "ORA-00942";
        QTest::newRow("missing parent") << "update morva_fro.equipamento set codigo_proprietario = 999 where codigo_equipamento = 1"
                                        << "ORA-02291";
        QTest::newRow("child rows") << "delete morva_fro.equipamento where codigo_equipamento = 1" << "ORA-02292";
        QTest::newRow("not null") << "insert into morva_rh.funcionario (codigo_funcionario) values (950)" << "ORA-01400";
        QTest::newRow("too long")
            << "update morva_fro.equipamento set numero_placa = 'ABCDEFGHIJK' where codigo_equipamento = 1" << "ORA-12899";
        QTest::newRow("check") << "update morva_rh.funcionario set situacao = 'X' where codigo_funcionario = 101" << "ORA-02290";
        // After the code and the fixed text, the message repeats the statement exactly as it was
        // passed.
        QTest::newRow("syntax error names the statement as written")
            << "select dummy from dual where dummy = :p = = 1"
            << "ORA-00900: invalid SQL statement: syntax error in select dummy from dual where dummy = :p = = 1";
        // 1e308 * 10 is past the range of a double, and it must be reported as an error instead of
        // printing an infinity.
        QTest::newRow("overflow") << "select 1e308 * 10 x from dual" << "ORA-01426";
        // Each addend is in range, but their sum is not; aggregates are checked for overflow as
        // well.
        QTest::newRow("sum past the range")
            << "select sum(x) s from (select 1e308 x from dual union all select 1e308 from dual)" << "ORA-01426";
        QTest::newRow("date text into a date column")
            << "update morva_fro.equipamento_ctl_temperatura set data_conferencia = 'garbage'" << "ORA-01858";
        QTest::newRow("number into a date column")
            << "update morva_fro.equipamento_ctl_temperatura set data_conferencia = 20240614" << "ORA-00932";
    }
    // Statement errors exit with 1, keeping them apart from the usage errors' 2.
    void errors()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        const Result r = sql({statement});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    }

    // Each process waits its turn for the write lock instead of failing at once; every value
    // is taken once and every row kept.
    void fourProcessesTakeSequenceValuesAtOnce()
    {
        // A copy, so the 60 rows this case inserts never reach the shared database.
        const QString path = m_dir.filePath("sequence.db");
        QVERIFY(QFile::copy(m_db, path));
        // Each pair takes two values: one printed by the select and one stored by the insert as
        // 1000000 plus the value.
        const QString next = "morva_fro.sq_equipamento_ctl_temperatura.nextval";
        QStringList args{"sql", "--database", path};
        for (int k = 0; k < 15; ++k)
            args << "select " + next + " n from dual"
                 << "insert into morva_rh.funcionario (codigo_funcionario, nome) values (1000000 + " + next + ", 'P')";
        std::vector<std::unique_ptr<QProcess>> processes;
        // All four processes are started before any is waited on, so they run at the same time and
        // compete for the same file.
        for (int p = 0; p < 4; ++p) {
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The same settings file as host() gives, so defaults apply here too.
            env.insert("MORVA_CONFIG", m_dir.filePath("none.ini"));
            process->setProcessEnvironment(env);
            process->start(qEnvironmentVariable("MORVA_BIN_DIR") + "/morva-host", args);
            processes.push_back(std::move(process));
        }
        // Collects every printed sequence value, skipping the empty separator lines, the N headers
        // and the "1 rows" lines of the inserts.
        QStringList taken;
        for (auto& process : processes) {
            QVERIFY(process->waitForFinished(120000));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
            for (const QString& line : QString::fromUtf8(process->readAllStandardOutput()).split('\n'))
                if (!line.isEmpty() && line != "N" && !line.endsWith(" rows"))
                    taken << line;
        }
        // 4 processes times 15 selects give 60 printed values.
        QCOMPARE(taken.size(), 60);
        // All 60 are distinct, so no value was handed to two processes.
        QCOMPARE(QSet<QString>(taken.begin(), taken.end()).size(), 60);
        // n = 60 shows that every insert was kept. s counts inserted codes whose value minus
        // 1000000 was also printed; 0 shows that the printed and stored values never overlap, so
        // all 120 values taken are different.
        const Result r = host({"sql", "--database", path,
                               "select count(*) n, sum(case when codigo_funcionario - 1000000 in (" + taken.join(',') +
                                   ") then 1 else 0 end) s from morva_rh.funcionario where codigo_funcionario > 1000000"});
        QCOMPARE(r.out, QString("N,S\n60,0\n"));
    }

    // sql only opens a database that already exists: a path that is absent gives status 1 and is
    // still absent afterwards, unlike the path given to init-demo.
    void missingDatabaseIsNotCreated()
    {
        const QString path = m_dir.filePath("absent.db");
        const Result r = host({"sql", "--database", path, "select 1 from dual"});
        QCOMPARE(r.status, 1);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestSqlCommand)
#include "test_sql_command.moc"
