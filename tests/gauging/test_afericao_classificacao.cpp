// Classification of one gauging against the company's bands, read back the way the
// certificate and the detail screen read it.
#include "tests/gauging/support_afericao.h"

#include <QtTest>
#include <memory>

// Registers Faixas so the data functions can declare a column of it.
Q_DECLARE_METATYPE(teste::Faixas)

namespace {
// Every pair of limits is swapped relative to kFaixasPadrao.
const teste::Faixas kInvertidas{7, 0, -12, -25, -15, -20};
// Chilled and MI are in the default order, while ME is swapped, so the two frozen bands run in
// opposite directions.
const teste::Faixas kOrdensOpostas{0, 7, -25, -12, -15, -20};
// An ME band of -40..-30 that does not overlap MI's -25..-12, so a temperature can pass ME alone.
const teste::Faixas kMeSeparada{0, 7, -25, -12, -40, -30};
// Every limit is null.
const teste::Faixas kSemLimites{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};

// The text expected for a failed band with a whole-number variation.
QVariant variacao(int n)
{
    return QStringLiteral("Variação: %1 Cº").arg(n);
}
} // namespace

class TestAfericaoClassificacao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void classificacao_data();
    void classificacao();
    void descricoes_data();
    void descricoes();
    void colunasDoRegistro();

private:
    // Empties the gauging table, sets company 1's bands, and stores a single gauging with id 1 at
    // the given temperature; it then reads it back for company 1 with no plate filter. The base is
    // created once in initTestCase, so each data row depends on this clearing step.
    QVariantMap classifica(const teste::Faixas& faixas, const QVariant& temperatura);
    std::unique_ptr<teste::Base> m_base;
};

void TestAfericaoClassificacao::initTestCase()
{
    m_base = std::make_unique<teste::Base>();
    m_base->cadastroBasico();
}

QVariantMap TestAfericaoClassificacao::classifica(const teste::Faixas& faixas,
                                                 const QVariant& temperatura)
{
    m_base->exec("delete from morva_fro.equipamento_ctl_temperatura");
    m_base->faixas(1, faixas);
    teste::Afericao a;
    a.id = 1;
    a.temperaturaVeiculo = temperatura;
    m_base->afericao(a);
    return m_base->umaAfericao(1, 0, 1);
}

void TestAfericaoClassificacao::classificacao_data()
{
    QTest::addColumn<teste::Faixas>("faixas");
    QTest::addColumn<QVariant>("t");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QString>("resfriado");
    QTest::addColumn<QString>("mi");
    QTest::addColumn<QString>("me");
    QTest::addColumn<QVariant>("varResfriado");
    QTest::addColumn<QVariant>("varMi");
    QTest::addColumn<QVariant>("varMe");

    // A null expected variation means the band passed.
    const QString A = QStringLiteral("Aprovado"), R = QStringLiteral("Reprovado");
    const QVariant n;
    const teste::Faixas& p = teste::kFaixasPadrao;
    // 5 lies inside 0..7, so only the chilled band passes. The expected frozen variations are -17
    // and -20, each band's upper limit minus 5 (-12 - 5 and -15 - 5). An approved result has icon
    // 2 and a failure has icon 0.
    QTest::newRow("chilled") << p << QVariant(5) << "Aprovado Resfriado - MI" << 2 << A << R << R
                             << n << variacao(-17) << variacao(-20);
    QTest::newRow("both frozen") << p << QVariant(-18) << "Aprovado Congelado - MI/ME" << 2
                                 << A << A << A << variacao(-18) << n << n;
    QTest::newRow("frozen MI") << p << QVariant(-13) << "Aprovado Congelado - MI" << 2
                               << A << A << R << variacao(-13) << n << variacao(-2);
    QTest::newRow("too cold") << p << QVariant(-30) << "Reprovado" << 0 << R << R << R
                              << variacao(-30) << variacao(5) << variacao(10);
    QTest::newRow("too warm") << p << QVariant(10) << "Reprovado" << 0 << R << R << R
                              << variacao(3) << variacao(-22) << variacao(-25);
    QTest::newRow("frozen ME only") << kMeSeparada << QVariant(-35) << "Aprovado Congelado - ME"
                                    << 2 << R << R << A << variacao(-35) << variacao(10) << n;
    // Swapped limits classify alike; the variations read _ini as the lower limit.
    QTest::newRow("swapped chilled") << kInvertidas << QVariant(5) << "Aprovado Resfriado - MI"
                                     << 2 << A << R << R << variacao(-2) << variacao(-30)
                                     << variacao(-25);
    QTest::newRow("swapped both frozen") << kInvertidas << QVariant(-18)
                                         << "Aprovado Congelado - MI/ME" << 2 << A << A << A
                                         << variacao(-25) << variacao(6) << variacao(3);
    QTest::newRow("swapped frozen MI") << kInvertidas << QVariant(-13)
                                       << "Aprovado Congelado - MI" << 2 << A << A << R
                                       << variacao(-20) << variacao(1) << variacao(-7);
    QTest::newRow("swapped too cold") << kInvertidas << QVariant(-30) << "Reprovado" << 0
                                      << R << R << R << variacao(-37) << variacao(18)
                                      << variacao(15);
    // The combined result reads both frozen bands in the same direction.
    QTest::newRow("opposite orders") << kOrdensOpostas << QVariant(-18)
                                     << "Aprovado Congelado - MI" << 2 << A << A << A
                                     << variacao(-18) << n << variacao(3);
    // The limits count as inside the band: 7 and 0 pass chilled, -25 passes MI, and -20 passes
    // both frozen bands.
    QTest::newRow("on chilled upper") << p << QVariant(7) << "Aprovado Resfriado - MI" << 2
                                      << A << R << R << n << variacao(-19) << variacao(-22);
    QTest::newRow("on chilled lower") << p << QVariant(0) << "Aprovado Resfriado - MI" << 2
                                      << A << R << R << variacao(0) << variacao(-12)
                                      << variacao(-15);
    QTest::newRow("on MI lower") << p << QVariant(-25) << "Aprovado Congelado - MI" << 2
                                 << A << A << R << variacao(-25) << variacao(0) << variacao(5);
    QTest::newRow("on ME lower") << p << QVariant(-20) << "Aprovado Congelado - MI/ME" << 2
                                 << A << A << A << variacao(-20) << n << variacao(0);
    // With no temperature, or with no limits at all, every band fails and no variation is given.
    QTest::newRow("no temperature") << p << QVariant() << "Reprovado" << 0 << R << R << R
                                    << n << n << n;
    QTest::newRow("no limits") << kSemLimites << QVariant(5) << "Reprovado" << 0 << R << R << R
                               << n << n << n;
    // Numbers inside texts render as the database renders them.
    QTest::newRow("fraction") << p << QVariant(7.5) << "Reprovado" << 0 << R << R << R
                              << QVariant("Variação: .5 Cº") << QVariant("Variação: -19.5 Cº")
                              << QVariant("Variação: -22.5 Cº");
}

void TestAfericaoClassificacao::classificacao()
{
    QFETCH(teste::Faixas, faixas);
    QFETCH(QVariant, t);
    const QVariantMap r = classifica(faixas, t);
    // An empty map would mean umaAfericao found no row for id 1.
    QVERIFY(!r.isEmpty());
    QTEST(r.value("STATUS").toString(), "status");
    QTEST(r.value("ICONE_RESULTADO").toInt(), "icone");
    QTEST(r.value("STATUS_RESFRIADO").toString(), "resfriado");
    QTEST(r.value("STATUS_CONGELADO_MI").toString(), "mi");
    QTEST(r.value("STATUS_CONGELADO_ME").toString(), "me");
    QTEST(r.value("VARIACAO_TEMP_RESFRIADO"), "varResfriado");
    QTEST(r.value("VARIACAO_TEMP_CONGELADO_MI"), "varMi");
    QTEST(r.value("VARIACAO_TEMP_CONGELADO_ME"), "varMe");
}

void TestAfericaoClassificacao::descricoes_data()
{
    QTest::addColumn<teste::Faixas>("faixas");
    QTest::addColumn<QVariant>("t");
    QTest::addColumn<QString>("resfriado");
    QTest::addColumn<QString>("mi");
    QTest::addColumn<QString>("me");

    const teste::Faixas& p = teste::kFaixasPadrao;
    // The description text is followed by two blanks, with the variation text appended only when
    // the band fails.
    QTest::newRow("approved bands end with two blanks")
        << p << QVariant(-18) << "Temperatura esperada de 0 à 7 Cº  "
        << "Temperatura esperada de -25 à -12 Cº  " << "Temperatura esperada de -20 à -15 Cº  ";
    QTest::newRow("failed bands carry the variation")
        << p << QVariant(-13) << "Temperatura esperada de 0 à 7 Cº  "
        << "Temperatura esperada de -25 à -12 Cº  "
        << "Temperatura esperada de -20 à -15 Cº  Variação: -2 Cº";
    // The limits are printed in the order they are stored, even when swapped.
    QTest::newRow("swapped limits keep their order")
        << kInvertidas << QVariant(-30) << "Temperatura esperada de 7 à 0 Cº  Variação: -37 Cº"
        << "Temperatura esperada de -12 à -25 Cº  Variação: 18 Cº"
        << "Temperatura esperada de -15 à -20 Cº  Variação: 15 Cº";
    QTest::newRow("fractional limit")
        << teste::Faixas{0.5, 7, -25, -12, -20, -15} << QVariant(0)
        << "Temperatura esperada de .5 à 7 Cº  Variação: -.5 Cº"
        << "Temperatura esperada de -25 à -12 Cº  Variação: -12 Cº"
        << "Temperatura esperada de -20 à -15 Cº  Variação: -15 Cº";
    // With no temperature there is no variation to append.
    QTest::newRow("no temperature")
        << p << QVariant() << "Temperatura esperada de 0 à 7 Cº  "
        << "Temperatura esperada de -25 à -12 Cº  " << "Temperatura esperada de -20 à -15 Cº  ";
}

void TestAfericaoClassificacao::descricoes()
{
    QFETCH(teste::Faixas, faixas);
    QFETCH(QVariant, t);
    const QVariantMap r = classifica(faixas, t);
    QVERIFY(!r.isEmpty());
    QTEST(r.value("DESCRICAO_TEMP_RESFRIADO").toString(), "resfriado");
    QTEST(r.value("DESCRICAO_TEMP_CONGELADO_MI").toString(), "mi");
    QTEST(r.value("DESCRICAO_TEMP_CONGELADO_ME").toString(), "me");
}

void TestAfericaoClassificacao::colunasDoRegistro()
{
    // Starts from an empty table with the default bands; employee 2 is added so that case 2 has a
    // register entry.
    m_base->exec("delete from morva_fro.equipamento_ctl_temperatura");
    m_base->faixas(1, teste::kFaixasPadrao);
    m_base->funcionario(2, QStringLiteral("Maria Souza"));
    struct Caso {
        qint64 id;
        int tipo;
        QVariant motorista, nome;
        const char* nomeEsperado;
        const char* tipoEsperado;
    };
    // Types 1, 2 and 3 expect "Carreta", "Truk" and "Outros". Code 99 has no employee, and the
    // last case has no code at all.
    const Caso casos[] = {
        {1, 1, 1, QVariant(), "1 - João da Silva", "Carreta"},     // name from the register
        {2, 2, 2, QStringLiteral("Maria S."), "2 - Maria S.", "Truk"}, // the stored name wins
        {3, 3, 99, QStringLiteral("Avulso"), " - Avulso", "Outros"},  // not an employee
        {4, 3, QVariant(), QStringLiteral("Sem Código"), " - Sem Código", "Outros"},
    };
    for (const Caso& c : casos) {
        teste::Afericao a;
        a.id = c.id;
        a.tipo = c.tipo;
        a.motorista = c.motorista;
        a.nomeMotorista = c.nome;
        a.temperaturaVeiculo = 5;
        m_base->afericao(a);
    }
    for (const Caso& c : casos) {
        const QVariantMap r = m_base->umaAfericao(1, 0, c.id);
        QCOMPARE(r.value("P_NOME_MOTORISTA").toString(), QString::fromUtf8(c.nomeEsperado));
        QCOMPARE(r.value("DESCRICAO_TIPO_EQUIPAMENTO").toString(), QString(c.tipoEsperado));
        // The employee code comes back null exactly for ids 3 and 4, the cases whose driver code
        // is not in the employee register.
        QCOMPARE(r.value("CODIGO_FUNCIONARIO").isNull(), c.id >= 3);
        QCOMPARE(r.value("P_RAZAO_TRANSPORTADORA").toString(), QString("1 - Transportes Rápidos"));
        QCOMPARE(r.value("HORA_FINALIZACAO").toString(), QString("14:05:09"));
        QCOMPARE(r.value("PLACA").toString(), QString("ABC-1234"));
        QCOMPARE(r.value("RAZAO_SOCIAL").toString(), QString("Frios do Vale"));
        QCOMPARE(r.value("QUANTIDADE_DIAS_INSPECAO").toInt(), 10);
        QCOMPARE(r.value("DESCRICAO_TEMP_RESFRIADO_TEMP").toString(),
                 QString("Temperatura esperada de 0 à 7 Cº"));
        QCOMPARE(r.value("TEMPERATURA_CONGELADO_ME_FIM").toInt(), -15);
        // The equipment description must be non-empty and at most 30 characters.
        QVERIFY(!r.value("DESCRICAO_EQUIPAMENTO").toString().isEmpty());
        QVERIFY(r.value("DESCRICAO_EQUIPAMENTO").toString().size() <= 30);
    }
    // Only the gauging asked for comes back.
    QVERIFY(m_base->umaAfericao(1, 0, 42).isEmpty());
}

// No widgets are used here, so no GUI application is started.
QTEST_GUILESS_MAIN(TestAfericaoClassificacao)
#include "test_afericao_classificacao.moc"
