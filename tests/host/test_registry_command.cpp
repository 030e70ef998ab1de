// morva-host registry, as a separate process: what the module's load registered, as the
// operator sees it.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestRegistryCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // status is -1 when the run timed out; otherwise it is the exit code.
    struct Result {
        int status;
        QString out, err;
    };
    Result registry(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each run gets a configuration path that is never created, plus the SOAP namespace
        // variable whose value the last interface line is expected to show.
        env.insert("MORVA_CONFIG", m_dir.filePath("none.ini"));
        env.insert("MORVA_SOAP_PAMCARD_NAMESPACE", "http://pamcard.test");
        p.setProcessEnvironment(env);
        p.start(QDir(qEnvironmentVariable("MORVA_BIN_DIR")).filePath("morva-host"), QStringList {"registry"} + args);
        // A run longer than 60 s is killed and waited for, then reported as -1 with "timed out" as
        // its error text.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return {-1, {}, "timed out"};
        }
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void linesPerKind_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("lines");
        // Expected line counts for each kind, with or without --unit; the unit without types must
        // print nothing at all.
        QTest::newRow("interfaces") << QStringList {"--kind", "interfaces"} << 15;
        QTest::newRow("operations") << QStringList {"--kind", "operations"} << 201;
        QTest::newRow("classes") << QStringList {"--kind", "classes"} << 1101;
        QTest::newRow("types") << QStringList {"--kind", "types"} << 460;
        QTest::newRow("boleto") << QStringList {"--kind", "boleto"} << 95;
        QTest::newRow("one unit's classes") << QStringList {"--kind", "classes", "--unit", "WSMDFe"} << 94;
        QTest::newRow("a unit without types") << QStringList {"--kind", "types", "--unit", "WSIntegracaoSafeTrace"} << 0;
    }

    void linesPerKind()
    {
        QFETCH(QStringList, args);
        QFETCH(int, lines);
        const Result r = registry(args);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // SkipEmptyParts drops the empty piece after the final newline, so output with no lines
        // counts as 0 rather than 1.
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), lines);
    }

    void entriesInRegistrationOrder()
    {
        const Result r = registry({"--kind", "interfaces"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // Lines are tab-separated fields. Fixing the first and last interface lines fixes the
        // order in which entries were registered.
        QCOMPARE(lines.first(), QString("WS_CEP\tISDMCep\turn:U_SDM-ISDMCep\tutf-8\turn:U_SDM-ISDMCep#%operationName%\tno"));
        // An empty encoding and an empty default SOAP action stay empty.
        QCOMPARE(lines.last(), QString("WS_PamCard\tWSTransacional\thttp://pamcard.test\t\t\tyes"));
    }

    void oneUnitAsJson()
    {
        const Result r = registry({"--unit", "WS_PamCard", "--json"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Section sizes for a single unit, then fields of the first item and of the second
        // parameter read by name.
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(json["interfaces"].toArray().size(), 1);
        QCOMPARE(json["operations"].toArray().size(), 1);
        QCOMPARE(json["parameters"].toArray().size(), 2);
        QCOMPARE(json["classes"].toArray().size(), 2);
        QCOMPARE(json["types"].toArray().size(), 1);
        QCOMPARE(json["boleto"].toArray().size(), 0);
        const QJsonObject item = json["items"].toArray().at(0).toObject();
        QCOMPARE(item["class"].toString(), QString("requestTO"));
        QCOMPARE(item["property"].toString(), QString("fields"));
        QCOMPARE(item["externalName"].toString(), QString("[ArrayItemName=\"fields\"]"));
        const QJsonObject result = json["parameters"].toArray().at(1).toObject();
        QCOMPARE(result["parameter"].toString(), QString("return"));
        QCOMPARE(result["flags"].toInt(), 8);
    }

    void boletoMapAsBuilt()
    {
        const Result r = registry({"--kind", "boleto", "--unit", "UDeDadosParaJSON"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 95);
        QCOMPARE(lines.first(), QString("CamposTitulo\tLOCAL_PAGAMENTO\tLOCAL_PAGAMENTO\tTituloLocalPagamento\ttpString"));
        // Exactly 26 CamposTitulo lines have an empty second field: the pattern matches the kind
        // followed directly by two tabs.
        QCOMPARE(lines.filter(QRegularExpression("^CamposTitulo\t\t")).size(), 26);
        QCOMPARE(lines.last(), QString("CamposConvenio\tConvenioNossoNumeroBanco\t\t\ttpBoolean"));
    }

    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown kind") << QStringList {"--kind", "methods"};
        QTest::newRow("unknown unit") << QStringList {"--unit", "WS_Nothing"};
        QTest::newRow("positional") << QStringList {"classes"};
    }

    void wrongArguments()
    {
        QFETCH(QStringList, args);
        const Result r = registry(args);
        // An unknown kind, an unknown unit and a positional argument are all usage errors: exit 2
        // with nothing on stdout.
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRegistryCommand)
#include "test_registry_command.moc"
