// Which gaugings the register lists, in which order, and how urgent each one is.
#include "tests/gauging/support_afericao.h"

#include "gauging_core/afericao_sql.h"
#include "platform/db/query.h"
#include "suite/sql_vocabulary.h"

#include <QtTest>
#include <memory>

namespace {
// Checks the SQL behind the register: which gaugings lista returns for a company, a
// latest-per-vehicle flag and a plate, how STATUS_ICONE_ACAO and DATA_PROXIMA_ACAO follow from the
// inspection interval and the check date, and the rows given by empresaSql and parametrosSql.
// initTestCase builds a single base shared by every slot. urgencia rewrites only company 3's
// gaugings and interval, so the other slots keep their data. chaves reduces a result to its ids,
// comma-joined in the order returned, so each expectation pins down both which rows come back and
// in what order.
QString chaves(const QList<QVariantMap>& linhas)
{
    QStringList l;
    for (const QVariantMap& r : linhas)
        l << r.value("ID_EQUIPAMENTO_CTL_TEMPERATURA").toString();
    return l.join(',');
}
} // namespace

class TestAfericaoLista : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void linhas_data();
    void linhas();
    void urgencia_data();
    void urgencia();
    void empresas();
    void parametros();

private:
    std::unique_ptr<teste::Base> m_base;
};

void TestAfericaoLista::initTestCase()
{
    m_base = std::make_unique<teste::Base>();
    m_base->cadastroBasico();
    // Company 2 gets its own six band limits; parametros reads them back in this same order
    // (chilled start and end, then the two frozen bands).
    m_base->empresa(2, QStringLiteral("Gelo Sul"), {2, 8, -22, -10, -18, -14}, 30);
    m_base->empresa(3, QStringLiteral("Alfa Frios"));
    m_base->empresa(11, QStringLiteral("Zeta Carnes"));
    // Company 5 is built with the default bands and a false flag, and empresas expects it to be
    // missing from the company list.
    m_base->empresa(5, QStringLiteral("Sem Permissão"), teste::kFaixasPadrao, 10, false);
    // Company 6 is inserted without any parameters row; lista returns nothing for it and
    // empresaSql leaves it out.
    m_base->exec("insert into morva_fis.empresa (codigo_empresa, razao_social) "
                 "values (6, 'Sem Parâmetros')");
    m_base->equipamento(2, QStringLiteral("XYZ 9876"));
    m_base->equipamento(3, QStringLiteral("DEF-5555"));
    // Vehicle 9 is used only by urgencia, so its gaugings never appear in the lists checked by
    // linhas.
    m_base->equipamento(9, QStringLiteral("URG-0001"));

    // Only these fields are set, and each gauging gets a vehicle temperature of -13; everything
    // else keeps the defaults of teste::Afericao.
    auto afericao = [&](qint64 id, int empresa, int equipamento, QVariant transportadora,
                        QVariant motorista) {
        teste::Afericao a;
        a.id = id;
        a.empresa = empresa;
        a.equipamento = equipamento;
        a.transportadora = transportadora;
        a.motorista = motorista;
        a.temperaturaVeiculo = -13;
        m_base->afericao(a);
    };
    afericao(1, 1, 1, 1, 1);
    afericao(2, 1, 2, 1, 1);
    // A gauging without a driver is still listed: it appears in the expected "6,3,2,1".
    afericao(3, 1, 1, 1, QVariant());
    afericao(4, 2, 2, 1, 1);           // the latest of vehicle 2 belongs to company 2
    afericao(5, 1, 3, QVariant(), 1);  // without a carrier
    afericao(6, 1, 3, 1, 77);          // a driver who is not an employee
}

void TestAfericaoLista::linhas_data()
{
    QTest::addColumn<int>("empresa");
    QTest::addColumn<int>("ultima");
    QTest::addColumn<QString>("placa");
    QTest::addColumn<QString>("esperadas");

    // Of company 1's gaugings, 4 belongs to company 2 and 5 has no carrier, so only four ids
    // remain, highest first.
    QTest::newRow("all, newest first") << 1 << 0 << "" << "6,3,2,1";
    // Worked through: vehicle 1's latest is 3 (over 1), vehicle 2's latest is 4 of company 2 so
    // nothing of vehicle 2 is shown, and vehicle 3's latest is 6.
    QTest::newRow("latest per vehicle") << 1 << 1 << "" << "6,3";
    QTest::newRow("latest of another company") << 2 << 1 << "" << "4";
    QTest::newRow("all of another company") << 2 << 0 << "" << "4";
    QTest::newRow("plate") << 1 << 0 << "ABC-1234" << "3,1";
    QTest::newRow("plate, latest") << 1 << 1 << "ABC-1234" << "3";
    // XYZ 9876 is vehicle 2, whose latest gauging is company 2's, so company 1's latest-only list
    // is empty.
    QTest::newRow("plate of a vehicle shown elsewhere") << 1 << 1 << "XYZ 9876" << "";
    // The plate is matched exactly, with no trimming and no case folding, yet a plate made only of
    // blanks (next row but one) is treated as no filter.
    QTest::newRow("plate with blanks") << 1 << 0 << " ABC-1234" << "";
    QTest::newRow("plate in other case") << 1 << 0 << "abc-1234" << "";
    QTest::newRow("blank plate is no filter") << 1 << 0 << "   " << "6,3,2,1";
    QTest::newRow("company without parameters") << 6 << 0 << "" << "";
}

void TestAfericaoLista::linhas()
{
    QFETCH(int, empresa);
    QFETCH(int, ultima);
    QFETCH(QString, placa);
    // QTEST compares the joined ids with the esperadas column of the current row.
    QTEST(chaves(m_base->lista(empresa, ultima, placa)), "esperadas");
}

void TestAfericaoLista::urgencia_data()
{
    QTest::addColumn<QVariant>("dias");
    QTest::addColumn<QVariant>("conferencia");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QVariant>("proxima");

    const QDateTime hoje = teste::Base::agora();
    // dia gives a check moment a given number of days back at a chosen hour, and proxima gives
    // midnight of the check day plus the interval.
    auto dia = [&](int atras, QTime hora = QTime(8, 0)) {
        return QVariant(QDateTime(hoje.date().addDays(-atras), hora));
    };
    auto proxima = [&](int atras, int dias) {
        return QVariant(QDateTime(hoje.date().addDays(dias - atras), QTime(0, 0)));
    };
    // Only whole days count: a check today at 23:00 is still 0 % (icon 1), and 8 days back at
    // 23:59:59 is 8 of 10, which is 80 % (icon 2).
    QTest::newRow("today") << QVariant(10) << dia(0, QTime(23, 0)) << 1 << proxima(0, 10);
    QTest::newRow("80 %") << QVariant(10) << dia(8, QTime(23, 59, 59)) << 2 << proxima(8, 10);
    QTest::newRow("100 %") << QVariant(10) << dia(10) << 3 << proxima(10, 10);
    // 6 of 7 days is about 85.7 %, which gives icon 2; 799 of 1000 (79.9 %) stays at icon 1.
    QTest::newRow("6 of 7 days") << QVariant(7) << dia(6) << 2 << proxima(6, 7);
    QTest::newRow("79.9 %") << QVariant(1000) << dia(799) << 1 << proxima(799, 1000);
    QTest::newRow("99 %") << QVariant(100) << dia(99) << 2 << proxima(99, 100);
    // 99 % still gives icon 2, while 199 of 200 (99.5 %) already gives icon 3.
    QTest::newRow("99.5 %") << QVariant(200) << dia(199) << 3 << proxima(199, 200);
    // An interval of 0 gives icon 3 with the next action on the check day itself; a null interval
    // or a null date gives icon 3 with no next date.
    QTest::newRow("zero interval") << QVariant(0) << dia(3) << 3 << proxima(3, 0);
    QTest::newRow("no interval") << QVariant() << dia(3) << 3 << QVariant();
    QTest::newRow("no date") << QVariant(10) << QVariant() << 3 << QVariant();
}

void TestAfericaoLista::urgencia()
{
    QFETCH(QVariant, dias);
    QFETCH(QVariant, conferencia);
    // Each data row starts from a clean company 3, since the base is shared across rows.
    m_base->exec("delete from morva_fro.equipamento_ctl_temperatura where codigo_empresa = 3");
    // The interval may be bound as null, as the "no interval" row does.
    m_base->exec("update morva_ven.parametros set quantidade_dias_inspecao = :d "
                 "where codigo_empresa = 3",
                 {{"d", dias}});
    // A second gauging: an interval of 0 must not fail the whole list.
    for (qint64 id : {100, 101}) {
        teste::Afericao a;
        a.id = id;
        a.empresa = 3;
        a.equipamento = 9;
        a.dataConferencia = conferencia;
        m_base->afericao(a);
    }
    const QList<QVariantMap> l = m_base->lista(3, 0);
    // Both gaugings must come back; with a zero interval the list must not fail.
    QCOMPARE(l.size(), 2);
    // Only the first row is checked, since both rows carry the same data.
    QTEST(l[0].value("STATUS_ICONE_ACAO").toInt(), "icone");
    QTEST(l[0].value("DATA_PROXIMA_ACAO"), "proxima");
}

void TestAfericaoLista::empresas()
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSql(morva::gauging::empresaSql());
    q.open();
    QStringList l;
    // One line per company: the code, the formatted name and the carrier flag, joined with bars.
    for (q.first(); !q.eof(); q.next())
        l << QStringLiteral("%1|%2|%3").arg(q.fieldByName("CODIGO_EMPRESA").asString(),
                                            q.fieldByName("RAZAO_SOCIAL").asString(),
                                            q.fieldByName("VALIDA_CND_TRANSPORTADORA").asString());
    // The companies come in numeric code order (11 after 3), each name prefixed with its code
    // padded to two places, and companies 5 and 6 are absent.
    QCOMPARE(l, QStringList({"1|( 01) Frios do Vale|N", "2|( 02) Gelo Sul|N",
                             "3|( 03) Alfa Frios|N", "11|( 11) Zeta Carnes|N"}));
}

void TestAfericaoLista::parametros()
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSql(morva::gauging::parametrosSql());
    // The company code is bound through setAsFloat even though it is a whole number.
    q.paramByName("codigo_empresa").setAsFloat(2);
    q.open();
    QStringList l;
    // Every field in query order, as name=value; the expected values show whole numbers with no
    // decimals.
    for (int i = 0; i < q.fieldCount(); ++i)
        l << q.field(i).fieldName() + '=' + q.field(i).asString();
    QCOMPARE(l, QStringList({"TEMPERATURA_RESFRIADO_INI=2", "TEMPERATURA_RESFRIADO_FIM=8",
                             "TEMPERATURA_CONGELADO_MI_INI=-22", "TEMPERATURA_CONGELADO_MI_FIM=-10",
                             "TEMPERATURA_CONGELADO_ME_INI=-18", "TEMPERATURA_CONGELADO_ME_FIM=-14"}));
}

QTEST_GUILESS_MAIN(TestAfericaoLista)
#include "test_afericao_lista.moc"
