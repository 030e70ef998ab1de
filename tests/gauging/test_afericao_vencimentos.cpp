// The vehicles counted by the urgency of their next gauging, on the demo data of each store: the
// counts must be what the register's picture column shows for the latest gauging of each
// vehicle, and the urgency clause must keep the list to exactly those vehicles.
#include "tests/support/support_lanes.h"

#include "database/demo/demo.h"
#include "gauging_core/afericao_consulta.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/update_sql.h"
#include "suite/sql_vocabulary.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using morva::gauging::Contagem;
using morva::gauging::Urgencia;

namespace {

// The demo's handcrafted cases are dated relative to this day.
const QDate kReferencia(2024, 6, 14);

struct Linha {
    qint64 id;
    int equipamento;
    int icone;
};

} // namespace

class TestAfericaoVencimentos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void contagemIgualAColuna_data();
    void contagemIgualAColuna();
    void casosDoDemo_data();
    void casosDoDemo();
    void filtroGuardaOsVeiculos_data();
    void filtroGuardaOsVeiculos();
    void vencimentosSaoOsVermelhosEAmarelos_data();
    void vencimentosSaoOsVermelhosEAmarelos();

private:
    void abre(const QString& lane);
    QList<Linha> lista(int empresa, int ultimaPlaca, std::optional<Urgencia> urgencia = std::nullopt);

    QTemporaryDir m_dir;
    QString m_arquivo;
    bool m_servidorPronto = false;
    std::unique_ptr<db::Database> m_banco;
};

void TestAfericaoVencimentos::initTestCase()
{
    qputenv("MORVA_CONFIG", QFile::encodeName(m_dir.filePath("none.ini")));
    m_arquivo = m_dir.filePath("demo.db");
    morva::demo::Options o;
    o.gaugings = 400;
    o.referenceDate = kReferencia;
    morva::demo::createDemo(m_arquivo, o);
}

void TestAfericaoVencimentos::cleanup() { m_banco.reset(); }

void TestAfericaoVencimentos::abre(const QString& lane)
{
    QString alvo = m_arquivo;
    if (lane == QLatin1String("postgres")) {
        alvo = lanes::serverAddress();
        if (!m_servidorPronto) {
            morva::demo::Options o;
            o.gaugings = 400;
            o.referenceDate = kReferencia;
            morva::demo::createDemo(alvo, o, morva::demo::Existing::Replace);
            m_servidorPronto = true;
        }
        lanes::ensureLogin("MORVA");
    }
    m_banco = std::make_unique<db::Database>();
    m_banco->setDatabaseName(morva::sql::kDataBase);
    m_banco->setDriverName(QStringLiteral("ORACLE"));
    m_banco->setParams({"SERVER NAME=" + alvo, "USER NAME=MORVA", "PASSWORD="});
    m_banco->open();
    db::Session::defaultSession().pinClock(m_banco->handle(), QDateTime(kReferencia, QTime(10, 0)));
}

QList<Linha> TestAfericaoVencimentos::lista(int empresa, int ultimaPlaca, std::optional<Urgencia> urgencia)
{
    db::Query q;
    db::UpdateSQL upd;
    q.setDatabaseName(morva::sql::kDataBase);
    morva::gauging::configuraMainTable(q, upd);
    morva::gauging::preparaLista(q, empresa, ultimaPlaca, QString(), urgencia);
    q.open();
    QList<Linha> l;
    for (; !q.eof(); q.next())
        l << Linha{q.fieldByName("ID_EQUIPAMENTO_CTL_TEMPERATURA").asInteger(),
                   int(q.fieldByName("CODIGO_EQUIPAMENTO").asInteger()),
                   int(q.fieldByName("STATUS_ICONE_ACAO").asInteger())};
    return l;
}

void TestAfericaoVencimentos::contagemIgualAColuna_data()
{
    QTest::addColumn<QString>("lane");
    QTest::addColumn<int>("empresa");
    for (const QString& lane : lanes::names())
        for (int empresa = 1; empresa <= 4; ++empresa)
            QTest::newRow(qPrintable(QStringLiteral("%1, company %2").arg(lane).arg(empresa))) << lane << empresa;
}

// Whatever the bands, intervals and dates of a company, the count of each colour is the number
// of vehicles whose latest gauging the picture column shows in it.
void TestAfericaoVencimentos::contagemIgualAColuna()
{
    QFETCH(QString, lane);
    QFETCH(int, empresa);
    LANE_REQUIRE(lane);
    abre(lane);
    Contagem coluna;
    for (const Linha& l : lista(empresa, 1))
        (l.icone == 3 ? coluna.vencidas : l.icone == 2 ? coluna.aVencer : coluna.emDia)++;
    db::Query consulta;
    consulta.setDatabaseName(morva::sql::kDataBase);
    const Contagem contada = morva::gauging::contaUrgencias(consulta, empresa);
    QCOMPARE(contada.vencidas, coluna.vencidas);
    QCOMPARE(contada.aVencer, coluna.aVencer);
    QCOMPARE(contada.emDia, coluna.emDia);
    QVERIFY(contada.vencidas + contada.aVencer + contada.emDia > 0);
}

void TestAfericaoVencimentos::casosDoDemo_data()
{
    QTest::addColumn<QString>("lane");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QList<int>>("vermelhos");
    QTest::addColumn<QList<int>>("amarelos");
    QTest::addColumn<QList<int>>("verdes");
    // The handcrafted vehicles (codes up to 30) as the demo's cases make them on the reference
    // day: company 1 over 10 days (8 days amber, 10 red, no date red; vehicle 9's latest is in
    // company 2 and vehicle 14's has no carrier, so neither counts here), company 2 over 7 days
    // (6 of 7 amber), company 3 over 0 days and company 4 without an interval (all red).
    for (const QString& lane : lanes::names()) {
        QTest::newRow(qPrintable(lane + ", company 1"))
            << lane << 1 << QList<int>{3, 6, 17} << QList<int>{2, 8}
            << QList<int>{1, 4, 5, 10, 11, 12, 13, 15, 16, 18, 19};
        QTest::newRow(qPrintable(lane + ", company 2"))
            << lane << 2 << QList<int>{23} << QList<int>{20} << QList<int>{9, 22, 24};
        QTest::newRow(qPrintable(lane + ", company 3, no interval of days"))
            << lane << 3 << QList<int>{25, 26, 27} << QList<int>{} << QList<int>{};
        QTest::newRow(qPrintable(lane + ", company 4, interval missing"))
            << lane << 4 << QList<int>{28, 29, 30} << QList<int>{} << QList<int>{};
    }
}

// Each vehicle is in the count of its colour once, with its latest gauging only.
void TestAfericaoVencimentos::casosDoDemo()
{
    QFETCH(QString, lane);
    QFETCH(int, empresa);
    QFETCH(QList<int>, vermelhos);
    QFETCH(QList<int>, amarelos);
    QFETCH(QList<int>, verdes);
    LANE_REQUIRE(lane);
    abre(lane);
    const QMap<Urgencia, QList<int>> esperados{
        {Urgencia::Vencida, vermelhos}, {Urgencia::AVencer, amarelos}, {Urgencia::EmDia, verdes}};
    for (auto it = esperados.begin(); it != esperados.end(); ++it) {
        QList<int> vistos;
        for (const Linha& l : lista(empresa, 1, it.key()))
            if (l.equipamento <= 30)
                vistos << l.equipamento;
        std::sort(vistos.begin(), vistos.end());
        QCOMPARE(vistos, it.value());
    }
}

void TestAfericaoVencimentos::filtroGuardaOsVeiculos_data()
{
    QTest::addColumn<QString>("lane");
    QTest::addColumn<int>("ultimaPlaca");
    QTest::addColumn<int>("urgencia");
    for (const QString& lane : lanes::names())
        for (int ultima : {1, 0})
            for (int u : {3, 2, 1})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, urgency %3")
                                             .arg(lane, ultima ? "latest" : "all")
                                             .arg(u)))
                    << lane << ultima << u;
}

// The clause keeps the rows of the vehicles whose latest gauging has the urgency: in "all", every
// gauging of those vehicles, older ones of another colour included; in "latest", the very rows
// the picture column shows in that colour.
void TestAfericaoVencimentos::filtroGuardaOsVeiculos()
{
    QFETCH(QString, lane);
    QFETCH(int, ultimaPlaca);
    QFETCH(int, urgencia);
    LANE_REQUIRE(lane);
    abre(lane);
    QSet<int> veiculos;
    for (const Linha& l : lista(1, 1))
        if (l.icone == urgencia)
            veiculos << l.equipamento;
    QVERIFY(!veiculos.isEmpty());
    QList<qint64> esperadas;
    for (const Linha& l : lista(1, ultimaPlaca))
        if (veiculos.contains(l.equipamento))
            esperadas << l.id;
    QList<qint64> vistas;
    for (const Linha& l : lista(1, ultimaPlaca, Urgencia(urgencia)))
        vistas << l.id;
    QCOMPARE(vistas, esperadas);

    // The certificate's copy of a kept list still finds its gauging.
    db::Query mainTable, copia;
    db::UpdateSQL upd;
    mainTable.setDatabaseName(morva::sql::kDataBase);
    copia.setDatabaseName(morva::sql::kDataBase);
    morva::gauging::configuraMainTable(mainTable, upd);
    morva::gauging::preparaLista(mainTable, 1, ultimaPlaca, QString(), Urgencia(urgencia));
    morva::gauging::preparaAfericao(copia, mainTable, 1, ultimaPlaca, vistas.first());
    copia.open();
    QCOMPARE(copia.recordCount(), 1);
}

void TestAfericaoVencimentos::vencimentosSaoOsVermelhosEAmarelos_data()
{
    QTest::addColumn<QString>("lane");
    QTest::addColumn<int>("empresa");
    for (const QString& lane : lanes::names())
        for (int empresa : {1, 2, 3})
            QTest::newRow(qPrintable(QStringLiteral("%1, company %2").arg(lane).arg(empresa))) << lane << empresa;
}

// The due list is the red and amber vehicles, red first, each with its latest gauging.
void TestAfericaoVencimentos::vencimentosSaoOsVermelhosEAmarelos()
{
    QFETCH(QString, lane);
    QFETCH(int, empresa);
    LANE_REQUIRE(lane);
    abre(lane);
    QMap<int, Linha> urgentes;
    for (const Linha& l : lista(empresa, 1))
        if (l.icone >= 2)
            urgentes.insert(l.equipamento, l);
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    morva::gauging::preparaVencimentos(q, empresa, std::nullopt);
    q.open();
    QMap<int, int> vistos;
    int anterior = 3;
    for (; !q.eof(); q.next()) {
        const int icone = int(q.fieldByName("STATUS_ICONE_ACAO").asInteger());
        QVERIFY(icone <= anterior);
        anterior = icone;
        vistos.insert(int(q.fieldByName("CODIGO_EQUIPAMENTO").asInteger()), icone);
    }
    QCOMPARE(vistos.keys(), urgentes.keys());
    for (auto it = urgentes.begin(); it != urgentes.end(); ++it)
        QCOMPARE(vistos.value(it.key()), it.value().icone);
}

QTEST_GUILESS_MAIN(TestAfericaoVencimentos)
#include "test_afericao_vencimentos.moc"
