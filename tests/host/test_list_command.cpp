// morva-host list on a demo database: the register as the browse screen reads it, as CSV and as
// a spreadsheet (--xlsx).
#include "support_host.h"

#include "database/demo/demo.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one host run. status stays -1 when the run timed out or ended by a crash; otherwise
// it is the exit code.
struct Saida {
    int status = -1;
    QString out, err;
};

} // namespace

class TestListCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lista_data();
    void lista();
    void ultimaDoVeiculo();
    void placa();
    void semPermissao();
    void opcoesErradas_data();
    void opcoesErradas();
    void planilha_data();
    void planilha();
    void planilhaQueNaoSeGrava();

private:
    Saida roda(const QStringList& args);
    QList<QStringList> registro(const QStringList& args);
    QTemporaryDir m_dir;
    QString m_banco;
};

void TestListCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // One 400-gauging demo database, built in-process before any case and shared by all of them.
    // No case writes to it.
    m_banco = m_dir.filePath("demo.db");
    morva::demo::Options o;
    o.gaugings = 400;
    morva::demo::createDemo(m_banco, o);
}

Saida TestListCommand::roda(const QStringList& args)
{
    QProcess p;
    // MORVA_BIN_DIR must name the folder that holds the built host program; when it is unset the
    // path becomes just /morva-host.
    p.start(qEnvironmentVariable("MORVA_BIN_DIR") + "/morva-host", args);
    Saida s;
    // After 60 s without finishing, the result keeps status -1 and empty output.
    if (!p.waitForFinished(60000))
        return s;
    // Reporting -1 for a crash lets the checks for 0, 1 or 2 tell a crash apart from a real exit
    // code.
    s.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Rows of a successful list, header first.
QList<QStringList> TestListCommand::registro(const QStringList& args)
{
    // --now pins the clock, so the listing does not depend on when the test runs.
    const Saida s = roda(QStringList{"list", "--database", m_banco, "--now", "2024-03-20 10:00:00"}
                         + args);
    if (s.status != 0)
        qWarning() << s.err;
    // A failed run gives an empty list, which each caller's size check then catches.
    return s.status == 0 ? readCsv(s.out) : QList<QStringList>();
}

void TestListCommand::lista_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("latest by default") << QStringList{"--company", "1"};
    QTest::newRow("latest") << QStringList{"--company", "1", "--latest"};
    QTest::newRow("all") << QStringList{"--company", "1", "--all"};
    QTest::newRow("all, zero interval") << QStringList{"--company", "3", "--all"};
    QTest::newRow("all, swapped bands") << QStringList{"--company", "2", "--all"};
}

void TestListCommand::lista()
{
    QFETCH(QStringList, args);
    const QList<QStringList> l = registro(args);
    // At least the header and one data row.
    QVERIFY(l.size() > 1);
    const QStringList cabecalho = l[0];
    QCOMPARE(cabecalho.value(0), QString("ID_EQUIPAMENTO_CTL_TEMPERATURA"));
    for (const char* c : {"STATUS", "STATUS_ICONE_ACAO", "P_NOME_MOTORISTA", "HORA_FINALIZACAO",
                          "DESCRICAO_TEMP_CONGELADO_ME"})
        QVERIFY2(cabecalho.contains(c), c);
    // Every row must belong to the company asked for; in each lista_data row, args[1] is the value
    // given after --company.
    const int empresa = cabecalho.indexOf("CODIGO_EMPRESA");
    // 1e300 starts above any key, so the first row passes. Each later key must be strictly below
    // the one before, which also rules out a key listed twice.
    double anterior = 1e300;
    for (int i = 1; i < l.size(); ++i) {
        QCOMPARE(l[i].size(), cabecalho.size());
        QCOMPARE(l[i][empresa], args[1]);
        const double id = l[i][0].toDouble();
        QVERIFY(id < anterior); // newest first
        anterior = id;
    }
}

// --latest keeps, per vehicle, the gauging with the highest key over every company.
void TestListCommand::ultimaDoVeiculo()
{
    // The highest key per vehicle, taken straight from the table with the sql command and no
    // company filter. It serves as the yardstick for --latest.
    const Saida maximos = roda({"sql", "--database", m_banco,
                                "select codigo_equipamento, max(id_equipamento_ctl_temperatura) "
                                "from morva_fro.equipamento_ctl_temperatura group by codigo_equipamento"});
    QCOMPARE(maximos.status, 0);
    QHash<QString, QString> ultima;
    // mid(1) skips the CSV header.
    for (const QStringList& r : readCsv(maximos.out).mid(1))
        ultima.insert(r[0], r[1]);

    const QList<QStringList> todas = registro({"--company", "1", "--all"});
    const QList<QStringList> l = registro({"--company", "1"});
    QVERIFY(l.size() > 1);
    // Fewer rows than --all shows that the filter dropped something here, so the checks below do
    // not pass trivially.
    QVERIFY(l.size() < todas.size());
    const int equipamento = l[0].indexOf("CODIGO_EQUIPAMENTO");
    QSet<QString> vistos;
    for (const QStringList& r : l.mid(1)) {
        // No vehicle may appear twice, and each listed row must be its vehicle's highest key
        // overall.
        QVERIFY(!vistos.contains(r[equipamento]));
        vistos.insert(r[equipamento]);
        QCOMPARE(r[0], ultima.value(r[equipamento]));
    }
    // A vehicle whose highest key lies in another company drops out of company 1's list. For
    // example, keys 10 (company 1) and 12 (company 2) leave that vehicle with no row, so only
    // company 1 rows that are their vehicle's maximum are counted.
    int esperadas = 0;
    for (const QStringList& r : todas.mid(1))
        esperadas += ultima.value(r[equipamento]) == r[0];
    QCOMPARE(l.size() - 1, esperadas);
}

void TestListCommand::placa()
{
    const QList<QStringList> todas = registro({"--company", "1", "--all"});
    QVERIFY(todas.size() > 1);
    const int placa = todas[0].indexOf("PLACA");
    // The first row's plate, so the filter is sure to match at least one row.
    const QString escolhida = todas[1][placa];
    int esperadas = 0;
    for (const QStringList& r : todas.mid(1))
        esperadas += r[placa] == escolhida;

    const QList<QStringList> l = registro({"--company", "1", "--all", "--plate", escolhida});
    QCOMPARE(l.size() - 1, esperadas);
    for (const QStringList& r : l.mid(1))
        QCOMPARE(r[placa], escolhida);
    // Compared as typed: surrounding blanks find nothing.
    QCOMPARE(registro({"--company", "1", "--all", "--plate", " " + escolhida}).size(), 1);
}

void TestListCommand::semPermissao()
{
    // CONSULTA may see companies 1 and 3 only.
    const Saida s = roda({"list", "--database", m_banco, "--company", "2", "--user", "CONSULTA"});
    // A refusal exits 1 with nothing on stdout. The same user succeeds on company 1, so the
    // refusal depends on the company, not on the user alone.
    QCOMPARE(s.status, 1);
    QVERIFY(s.out.isEmpty());
    QVERIFY2(s.err.contains("may not work with company 2"), qPrintable(s.err));
    const Saida ok = roda({"list", "--database", m_banco, "--company", "1", "--user", "CONSULTA"});
    QCOMPARE(ok.status, 0);
}

void TestListCommand::opcoesErradas_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no company") << QStringList{};
    QTest::newRow("latest and all") << QStringList{"--company", "1", "--latest", "--all"};
    QTest::newRow("company not a number") << QStringList{"--company", "um"};
    QTest::newRow("xlsx without a file") << QStringList{"--company", "1", "--xlsx"};
    QTest::newRow("xlsx with an empty name") << QStringList{"--company", "1", "--xlsx", ""};
}

void TestListCommand::opcoesErradas()
{
    QFETCH(QStringList, args);
    const Saida s = roda(QStringList{"list", "--database", m_banco} + args);
    // Every row is a usage error: exit 2, kept apart from the 1 used for refusals and failed
    // writes, with nothing on stdout.
    QCOMPARE(s.status, 2);
    QVERIFY(s.out.isEmpty());
}

void TestListCommand::planilha_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("latest") << QStringList{"--company", "1"};
    QTest::newRow("all") << QStringList{"--company", "1", "--all"};
    QTest::newRow("all, zero interval") << QStringList{"--company", "3", "--all"};
    QTest::newRow("all, swapped bands") << QStringList{"--company", "2", "--all"};
    QTest::newRow("no such plate: the header alone") << QStringList{"--company", "1", "--plate", "NAO-0000"};
}

// The spreadsheet holds what the CSV lists, row by row and cell by cell, in the grid's columns.
void TestListCommand::planilha()
{
    QFETCH(QStringList, args);
    const QList<QStringList> csv = registro(args);
    QVERIFY(!csv.isEmpty());
    // One path is reused by every row. It is removed first so that a file left by an earlier row
    // cannot pass for this row's output.
    const QString arquivo = m_dir.filePath("lista.xlsx");
    QFile::remove(arquivo);
    const Saida s = roda(QStringList{"list", "--database", m_banco, "--now", "2024-03-20 10:00:00",
                                     "--xlsx", arquivo} + args);
    QVERIFY2(s.status == 0, qPrintable(s.err));
    // With --xlsx the rows go to the file and stdout stays empty, even for the row with only a
    // header.
    QVERIFY(s.out.isEmpty());
    // compareSpreadsheetWithCsv returns an empty string when the two agree; otherwise its text
    // becomes the failure message.
    const QString diferenca = compareSpreadsheetWithCsv(arquivo, csv);
    QVERIFY2(diferenca.isEmpty(), qPrintable(diferenca));
}

void TestListCommand::planilhaQueNaoSeGrava()
{
    // A path under folders that do not exist cannot be written. The host must exit 1, name the
    // file in its error, and leave nothing at that path.
    const QString arquivo = m_dir.filePath("nao/existe/lista.xlsx");
    const Saida s = roda({"list", "--database", m_banco, "--company", "1", "--xlsx", arquivo});
    QCOMPARE(s.status, 1);
    QVERIFY(s.out.isEmpty());
    QVERIFY2(s.err.contains("Cannot write the spreadsheet") && s.err.contains("lista.xlsx"), qPrintable(s.err));
    QVERIFY(!QFile::exists(arquivo));
}

QTEST_GUILESS_MAIN(TestListCommand)
#include "test_list_command.moc"
