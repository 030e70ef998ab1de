// morva-host audit as a program: what --verify answers and exits with, before and after the
// file is edited behind the engine's back, and one gauging's history in each form.
#include "support_host.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestAuditCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the demo database shared by every slot. initTestCase creates and edits it, and the
    // later slots read it or copy it, so they depend on those edits having run first.
    QString m_db;

    // Every run gets a settings path inside the temporary directory that is never created, so
    // morva-host always starts with no settings file and the default user.
    HostResult host(const QStringList& args) const { return runHost(args, m_dir.filePath("none.ini")); }

private slots:
    void initTestCase()
    {
        m_db = m_dir.filePath("demo.db");
        QCOMPARE(host({"init-demo", "--database", m_db, "--gaugings", "50"}).status, 0);
        // A single sql run makes two updates of gauging 5 and deletes gauging 6. These give the
        // three audit entries that --verify counts and that the history checks read. The
        // observation holds a comma and double quotes so the CSV form has to quote and double
        // them.
        const HostResult r = host({"sql", "--database", m_db,
                                   "update morva_fro.equipamento_ctl_temperatura set temperatura_veiculo = -17.5,"
                                   " observacao = 'porta, \"traseira\"' where id_equipamento_ctl_temperatura = 5",
                                   "update morva_fro.equipamento_ctl_temperatura set temperatura_veiculo = -16"
                                   " where id_equipamento_ctl_temperatura = 5",
                                   "delete from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = 6"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
    }

    void historyOfOneGauging()
    {
        const HostResult text = host({"audit", "--database", m_db, "--id", "5"});
        QVERIFY2(text.status == 0, qPrintable(text.err));
        const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
        // The first update changes two columns, giving its header plus 2 lines. The second changes
        // one column, giving its header plus 1 line. That makes 3 + 2 = 5 lines, and lines[3] is
        // the second header.
        QCOMPARE(lines.size(), 5); // two entries, each with what it changed
        QVERIFY2(lines[0].contains("  update  morva-host sql  #1"), qPrintable(lines[0]));
        QCOMPARE(lines[1].trimmed(), QString("observacao: (null) -> porta, \"traseira\""));
        // -18 is the temperature the demo wrote for gauging 5, shown as the value before the first
        // update.
        QCOMPARE(lines[2].trimmed(), QString("temperatura_veiculo: -18 -> -17.5"));
        QCOMPARE(lines[4].trimmed(), QString("temperatura_veiculo: -17.5 -> -16"));

        const HostResult csv = host({"audit", "--database", m_db, "--id", "5", "--csv"});
        const QList<QStringList> rows = readCsv(csv.out);
        // A header row plus one row per changed column (2 + 1) gives 4 rows.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].value(7), QString("campo"));
        // From column 6 on, a row holds the operation, the field, the old value and the new one.
        // The null that the text form shows as "(null)" is an empty field here.
        QCOMPARE(rows[1].mid(6), (QStringList {"U", "observacao", "", "porta, \"traseira\""}));

        const HostResult json = host({"audit", "--database", m_db, "--id", "6", "--json"});
        const QJsonArray entries = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].toObject().value("operacao").toString(), QString("D"));
        // The delete entry records more than three columns of the removed row, not just one
        // changed field.
        QVERIFY(entries[0].toObject().value("changes").toArray().size() > 3);
    }

    void verifyAnswersAndExits()
    {
        const QString copy = m_dir.filePath("tampered.db");
        // The checks run on a copy, so the tampering at the end of this slot leaves m_db as
        // initTestCase left it.
        QVERIFY(QFile::copy(m_db, copy));
        HostResult r = host({"audit", "--database", copy, "--verify"});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.split('\n');
        QCOMPARE(lines.value(0), QString("all 3 entries hold"));
        QVERIFY2(QRegularExpression("^anchor: 3:[0-9a-f]{64}$").match(lines.value(1)).hasMatch(), qPrintable(r.out));
        // mid(8) drops the 8 characters of "anchor: ", leaving "3:" followed by the 64 hex digits,
        // the form --anchor takes.
        const QString anchor = lines.value(1).mid(8);

        r = host({"audit", "--database", copy, "--verify", "--anchor", anchor});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.section('\n', 0, 1), QString("all 3 entries hold\nentry 3 is the one anchored"));
        // Same entry number but a different hash, so verification fails with exit status 1 and the
        // chain-rewritten message.
        r = host({"audit", "--database", copy, "--verify", "--anchor", "3:" + QString(64, 'a')});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, QString("morva-host audit: the history is broken at entry 3: entry 3 is not the one anchored: "
                                "the chain was written again from it or from an entry before it\n"));

        // This goes through raw SQLite, behind the engine's back. The trigger is dropped first,
        // and only then does the UPDATE of entry 2 go through, so the stored row no longer matches
        // what was written.
        QVERIFY(fileExec(copy, "DROP TRIGGER morva_fro__historico_afericao_sem_alteracao;"
                               "UPDATE morva_fro__historico_afericao SET usuario = 'OUTRO' WHERE sequencia = 2"));
        r = host({"audit", "--database", copy, "--verify"});
        QCOMPARE(r.status, 1);
        // The edit sits at entry 2, so the break is reported there and not at the last entry.
        QCOMPARE(r.err, QString("morva-host audit: the history is broken at entry 2: entry 2 was changed after it was written\n"));
    }

    void wrongCommandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("neither") << QStringList {};
        QTest::newRow("both") << QStringList {"--verify", "--id", "5"};
        QTest::newRow("csv and json") << QStringList {"--id", "5", "--csv", "--json"};
        QTest::newRow("anchor without verify") << QStringList {"--id", "5", "--anchor", "3:" + QString(64, 'a')};
        QTest::newRow("anchor without hash") << QStringList {"--verify", "--anchor", "3"};
        QTest::newRow("anchor short hash") << QStringList {"--verify", "--anchor", "3:abc"};
    }
    void wrongCommandLines()
    {
        QFETCH(QStringList, args);
        // Each row's options follow "audit --database m_db", so only the option combination
        // varies. Every one of them must be refused as a wrong command line with status 2.
        QCOMPARE(host(QStringList {"audit", "--database", m_db} + args).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestAuditCommand)
#include "test_audit_command.moc"
