// morva-host due on a demo database: the vehicles whose latest gauging the register paints red or
// amber, and the exit status a scheduled job reads (3 when one is overdue, 0 when none is).
#include "support_host.h"

#include "database/demo/demo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kAgora = QStringLiteral("2024-06-14 10:00:00"); // the demo's reference day

// A column of CSV rows by its header's name.
QStringList coluna(const QList<QStringList>& csv, const QString& nome)
{
    QStringList l;
    const int i = csv.value(0).indexOf(nome);
    for (const QStringList& r : csv.mid(1))
        l << r.value(i);
    return l;
}

} // namespace

class TestDueCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void osVermelhosEAmarelos_data();
    void osVermelhosEAmarelos();
    void situacaoDeSaida_data();
    void situacaoDeSaida();
    void dentroDeDias();
    void formatos();
    void opcoesErradas_data();
    void opcoesErradas();

private:
    HostResult host(const QStringList& args, const QString& banco = {});
    QTemporaryDir m_dir;
    QString m_banco, m_config;
};

void TestDueCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_config = m_dir.filePath("none.ini");
    m_banco = m_dir.filePath("demo.db");
    morva::demo::Options o;
    o.gaugings = 400;
    morva::demo::createDemo(m_banco, o);
}

HostResult TestDueCommand::host(const QStringList& args, const QString& banco)
{
    return runHost(QStringList{"due", "--database", banco.isEmpty() ? m_banco : banco, "--now", kAgora} + args,
                   m_config);
}

void TestDueCommand::osVermelhosEAmarelos_data()
{
    QTest::addColumn<int>("empresa");
    QTest::newRow("company 1, every colour") << 1;
    QTest::newRow("company 2, bands swapped, 7 days") << 2;
    QTest::newRow("company 3, 0 days") << 3;
    QTest::newRow("company 4, no interval") << 4;
}

// Exactly the vehicles whose latest gauging the register (list --latest) paints red or amber,
// each with that gauging's date and result; 3 since every company of the demo has a red one.
void TestDueCommand::osVermelhosEAmarelos()
{
    QFETCH(int, empresa);
    const HostResult lista = runHost({"list", "--database", m_banco, "--now", kAgora, "--company",
                                      QString::number(empresa)},
                                     m_config);
    QCOMPARE(lista.status, 0);
    const QList<QStringList> registro = readCsv(lista.out);
    QMap<QString, QStringList> esperados; // vehicle -> date, result, colour
    const QStringList veiculos = coluna(registro, "CODIGO_EQUIPAMENTO");
    const QStringList icones = coluna(registro, "STATUS_ICONE_ACAO");
    for (int i = 0; i < veiculos.size(); ++i)
        if (icones[i] == "2" || icones[i] == "3")
            esperados.insert(veiculos[i], {coluna(registro, "DATA_CONFERENCIA")[i], coluna(registro, "STATUS")[i], icones[i]});
    QVERIFY(!esperados.isEmpty());

    const HostResult r = host({"--company", QString::number(empresa), "--csv"});
    QCOMPARE(r.status, 3);
    const QList<QStringList> csv = readCsv(r.out);
    QMap<QString, QStringList> vistos;
    const QStringList v = coluna(csv, "CODIGO_EQUIPAMENTO");
    for (int i = 0; i < v.size(); ++i)
        vistos.insert(v[i], {coluna(csv, "DATA_CONFERENCIA")[i], coluna(csv, "STATUS")[i], coluna(csv, "STATUS_ICONE_ACAO")[i]});
    QCOMPARE(vistos, esperados);
}

void TestDueCommand::situacaoDeSaida_data()
{
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("placas");
    // Company 2 given 1,000 days: its gaugings of the last two years are all in order...
    const QString longo = "update morva_ven.parametros set quantidade_dias_inspecao = 1000 where codigo_empresa = 2";
    QTest::newRow("nothing due") << longo << 0 << QStringList{};
    // ...one gauging 900 days back is due soon (90 %), which is no failure...
    const QString ambar = "update morva_fro.equipamento_ctl_temperatura set data_conferencia = "
                          "to_date('2021-12-27', 'yyyy-mm-dd') where id_equipamento_ctl_temperatura = 21";
    QTest::newRow("due soon only") << longo + ";" + ambar << 0 << QStringList{"KPZ-0020"};
    // ...and one 1,000 days back is overdue (100 %).
    const QString vermelho = "update morva_fro.equipamento_ctl_temperatura set data_conferencia = "
                             "to_date('2021-09-18', 'yyyy-mm-dd') where id_equipamento_ctl_temperatura = 23";
    QTest::newRow("one overdue") << longo + ";" + ambar + ";" + vermelho << 3 << QStringList{"JPA0A23", "KPZ-0020"};
}

void TestDueCommand::situacaoDeSaida()
{
    QFETCH(QString, mudanca);
    QFETCH(int, status);
    QFETCH(QStringList, placas);
    const QString copia = m_dir.filePath(QStringLiteral("exit-%1.db").arg(QTest::currentDataTag()).replace(' ', '-'));
    QFile::remove(copia);
    QVERIFY(QFile::copy(m_banco, copia));
    const HostResult sql = runHost(QStringList{"sql", "--database", copia} + mudanca.split(';'), m_config);
    QVERIFY2(sql.status == 0, qPrintable(sql.err));
    const HostResult r = host({"--company", "2", "--csv"}, copia);
    QCOMPARE(r.status, status);
    QCOMPARE(coluna(readCsv(r.out), "PLACA"), placas); // overdue first
}

// --within: every red vehicle, and every vehicle due no more than that many days ahead,
// whatever its colour.
void TestDueCommand::dentroDeDias()
{
    const QList<QStringList> todos = readCsv(runHost({"list", "--database", m_banco, "--now", kAgora, "--company", "1"},
                                                     m_config).out);
    const QDate hoje = QDate(2024, 6, 14);
    QSet<QString> esperados;
    const QStringList veiculos = coluna(todos, "CODIGO_EQUIPAMENTO");
    for (int i = 0; i < veiculos.size(); ++i) {
        const QDate vence = QDate::fromString(coluna(todos, "DATA_PROXIMA_ACAO")[i].left(10), "yyyy-MM-dd");
        if (coluna(todos, "STATUS_ICONE_ACAO")[i] == "3" || (vence.isValid() && hoje.daysTo(vence) <= 4))
            esperados << veiculos[i];
    }
    const HostResult r = host({"--company", "1", "--within", "4", "--csv"});
    QCOMPARE(r.status, 3);
    const QStringList vistos = coluna(readCsv(r.out), "CODIGO_EQUIPAMENTO");
    QCOMPARE(QSet<QString>(vistos.begin(), vistos.end()), esperados);
    // Green vehicles due within 4 days are there (vehicle 5 is due in 3), amber ones further off are not.
    QVERIFY(esperados.contains("5"));
    QVERIFY(vistos.size() > readCsv(host({"--company", "1", "--within", "0", "--csv"}).out).size() - 1);
}

// The same rows as text for a person (with a summary) and as JSON.
void TestDueCommand::formatos()
{
    const QList<QStringList> csv = readCsv(host({"--company", "1", "--csv"}).out);
    const QStringList placas = coluna(csv, "PLACA");
    const QStringList cores = coluna(csv, "STATUS_ICONE_ACAO");

    const HostResult texto = host({"--company", "1"});
    QCOMPARE(texto.status, 3);
    const QStringList linhas = texto.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), placas.size() + 2);
    QVERIFY2(linhas.first().contains("plate") && linhas.first().contains("days late"), qPrintable(linhas.first()));
    for (int i = 0; i < placas.size(); ++i) {
        QVERIFY(linhas[i + 1].startsWith(cores[i] == "3" ? "overdue " : "due soon "));
        QVERIFY(linhas[i + 1].contains(placas[i]));
    }
    QCOMPARE(linhas.last(), QStringLiteral("company 1: %1 overdue, %2 due soon").arg(cores.count("3")).arg(cores.count("2")));

    const HostResult json = host({"--company", "1", "--json"});
    QCOMPARE(json.status, 3);
    const QJsonArray a = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(a.size(), placas.size());
    for (int i = 0; i < a.size(); ++i) {
        const QJsonObject o = a[i].toObject();
        QCOMPARE(o["plate"].toString(), placas[i]);
        QCOMPARE(o["urgency"].toString(), QString(cores[i] == "3" ? "overdue" : "due soon"));
        QCOMPARE(o["last_result"].toString(), coluna(csv, "STATUS")[i]);
        QCOMPARE(o["due"].toString(), coluna(csv, "DATA_PROXIMA_ACAO")[i].left(10));
        QCOMPARE(o["days_late"].isNull(), coluna(csv, "DIAS_ATRASO")[i].isEmpty());
    }
}

void TestDueCommand::opcoesErradas_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no company") << QStringList{};
    QTest::newRow("company not a number") << QStringList{"--company", "um"};
    QTest::newRow("csv and json") << QStringList{"--company", "1", "--csv", "--json"};
    QTest::newRow("negative days") << QStringList{"--company", "1", "--within", "-1"};
    QTest::newRow("days not a number") << QStringList{"--company", "1", "--within", "week"};
    QTest::newRow("a positional argument") << QStringList{"--company", "1", "overdue"};
}

void TestDueCommand::opcoesErradas()
{
    QFETCH(QStringList, args);
    const HostResult r = host(args);
    QCOMPARE(r.status, 2);
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestDueCommand)
#include "test_due_command.moc"
