// The criteria filter below its dialog: clause markers, literal rules, the statement it builds,
// and the run on the real engine (trial, parameters, sort section).
#include "framework/clause_markers.h"
#include "framework/criteria_filter.h"
#include "framework/criteria_rows.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "suite/sql_vocabulary.h"
#include "tests/framework/support_cadastro.h"

#include <QTest>

using namespace morva::framework;

namespace {

// The two clause markers, exactly as statements carry them. The tests compare whole lines against
// these strings.
const QString kW = QStringLiteral("/* Clausula WHERE */");
const QString kO = QStringLiteral("/* Clausula ORDER BY */");

// PLACA and NOME text, ID a number, DATA a date.
std::optional<ClasseCampo> classe(const QString& nome)
{
    // This is the classifier handed to montaFiltro. A"B also counts as text, so that a name
    // containing a double quote can be tested. Any other name gives nullopt, which makes
    // montaFiltro refuse the criterion (see the unknown field row).
    if (nome == "PLACA" || nome == "NOME" || nome == "A\"B")
        return ClasseCampo::Texto;
    if (nome == "ID")
        return ClasseCampo::Numero;
    if (nome == "DATA")
        return ClasseCampo::Data;
    return std::nullopt;
}

// Builds a Criterio in the order connector, field, operator, first value, second value. The
// connector defaults to E.
Criterio c(const QString& campo, const QString& op, const QString& v1 = {}, const QString& v2 = {},
           const QString& con = "E")
{
    return Criterio{con, campo, op, v1, v2};
}

// A base statement already wrapped in SELECT * FROM ( ... ) with no markers; most build rows start
// from it.
const QStringList kBase{"SELECT * FROM (", "select 1 id from dual", ")"};

} // namespace

// Lets QList<Criterio> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Criterio>)

class TestCriteriaFilter : public QObject {
    Q_OBJECT
private slots:
    void markers_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("orderBy");
        // markerLine returns -1 when the marker is absent.
        QTest::newRow("none") << QStringList{"select 1", "from dual"} << -1 << -1;
        QTest::newRow("both") << QStringList{"select", kW, "where x", kO, "order"} << 1 << 3;
        QTest::newRow("last counts") << QStringList{"a", kW, "b", "c " + kW + " d"} << 3 << -1;
        QTest::newRow("line 0 is absent") << QStringList{kW + " select", kO, "x"} << -1 << 1;
    }
    void markers()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, where);
        QFETCH(int, orderBy);
        QCOMPARE(morva::sql::markerLine(lines, kW), where);
        QCOMPARE(morva::sql::markerLine(lines, kO), orderBy);
    }

    void sorting()
    {
        const QStringList plain{"select a from t"};
        // A statement with no markers gets both markers and an ORDER BY line with the quoted
        // column appended.
        const QStringList once = sortedStatement(plain, "A");
        QCOMPARE(once, (QStringList{"select a from t", kW, kO, "ORDER BY \"A\""}));
        // Sorting again replaces only the last two lines.
        QCOMPARE(sortedStatement(once, "B\"C", "DESC"),
                 (QStringList{"select a from t", kW, kO, "ORDER BY \"B\"\"C\" DESC"}));
        // The WHERE marker anywhere, even on line 0, counts as present for the browse sort.
        QCOMPARE(sortedStatement({kW + " select a from t"}, "A"),
                 (QStringList{kW + " select a from t", kO, "ORDER BY \"A\""}));
        // The detail sort adds the WHERE marker whenever no sort section was found.
        QCOMPARE(sortedDetailStatement({"select a", kW}, "A"),
                 (QStringList{"select a", kW, kW, kO, "ORDER BY \"A\""}));
        // When a sort section exists, only its ORDER BY line is replaced and no marker is added.
        QCOMPARE(sortedDetailStatement({"select a", kW, kO, "ORDER BY \"B\""}, "A"),
                 (QStringList{"select a", kW, kO, "ORDER BY \"A\""}));
    }

    void literals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("text") << "T" << "ABC" << "'ABC'";
        QTest::newRow("text quote") << "T" << "O'Brien" << "'O''Brien'";
        // Text is kept whole and each single quote is doubled, so injected quotes stay inside one
        // literal.
        QTest::newRow("text injection") << "T" << "x' OR '1'='1" << "'x'' OR ''1''=''1'";
        QTest::newRow("number") << "N" << "-12.50" << "-12.50";
        QTest::newRow("number plus") << "N" << "+7" << "+7";
        // A number may have only an optional sign, digits, and a point followed by digits.
        // Exponents, commas, a trailing point and any extra token are refused.
        QTest::newRow("number exponent") << "N" << "1e3" << "";
        QTest::newRow("number comma") << "N" << "1,5" << "";
        QTest::newRow("number trailing point") << "N" << "5." << "";
        QTest::newRow("number injection") << "N" << "1 OR 1=1" << "";
        QTest::newRow("number comment") << "N" << "1--" << "";
        // Dates are read as day/month/year and written zero-padded inside TO_DATE, so 5/3/2024
        // gives 05/03/2024. An impossible day or year-first order is refused.
        QTest::newRow("date") << "D" << "5/3/2024" << "TO_DATE('05/03/2024', 'DD-MM-YYYY')";
        QTest::newRow("date invalid") << "D" << "31/02/2024" << "";
        QTest::newRow("date iso") << "D" << "2024-03-05" << "";
        // An IN list loses its outer whitespace, keeps the spacing between items as typed, and is
        // wrapped in parentheses.
        QTest::newRow("in numbers") << "I" << " 1, -2 ,3.5 " << "(1, -2 ,3.5)";
        // Commas inside quoted items don't split them, and doubled quotes are kept as typed.
        QTest::newRow("in texts") << "I" << "'a,b', 'O''B'" << "('a,b', 'O''B')";
        // A list is refused for a lone quote, an unterminated string, any word, a parenthesis, a
        // comment or a semicolon. It is also refused for an empty item, whether between commas,
        // after a trailing comma, or as the whole list.
        QTest::newRow("in single quote inside") << "I" << "'O'B'" << "";
        QTest::newRow("in unterminated") << "I" << "'abc" << "";
        QTest::newRow("in subquery") << "I" << "select 1 from dual" << "";
        QTest::newRow("in closing paren") << "I" << "1) OR (1=1" << "";
        QTest::newRow("in empty item") << "I" << "1,,2" << "";
        QTest::newRow("in trailing comma") << "I" << "1," << "";
        QTest::newRow("in empty") << "I" << "" << "";
        QTest::newRow("in comment") << "I" << "1 /* x */" << "";
        QTest::newRow("in semicolon") << "I" << "1; drop table t" << "";
    }
    void literals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        std::optional<QString> got;
        if (kind == "T")
            got = literalTexto(value);
        else if (kind == "N")
            got = literalNumero(value);
        else if (kind == "D")
            got = literalData(value);
        else
            got = listaDentro(value);
        // A refused value gives nullopt, which is compared as an empty string to match the empty
        // expected column.
        QCOMPARE(got.value_or(QString()), expected);
    }

    void operators()
    {
        // There are 12 operator words, with CONTENDO first. operadorSql gives an empty string for
        // a word not in the list.
        QCOMPARE(palavrasOperador().size(), 12);
        QCOMPARE(palavrasOperador().first(), "CONTENDO");
        QCOMPARE(operadorSql("MAIOR IGUAL"), ">=");
        QCOMPARE(operadorSql("NULO"), "IS NULL");
        QCOMPARE(operadorSql("LIKE"), "");
    }

    void build_data()
    {
        QTest::addColumn<QStringList>("statement");
        QTest::addColumn<QList<Criterio>>("criteria");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("trialEnd");

        // The first criterion's connector is dropped and its value trimmed. The WHERE line and the
        // criterion lines follow the marker, and the trial adds AND 1 = 0 as a last line.
        QTest::newRow("one text criterion, connector ignored")
            << kBase << QList<Criterio>{c("PLACA", "IGUAL", "  ABC ", {}, "OU")}
            << int(FiltroMontado::Ok) << kBase + QStringList{kW, "WHERE ", "  \"PLACA\" = 'ABC'"}
            << "AND 1 = 0";
        // The old filter between the markers is replaced while the sort section stays. Each later
        // line starts with AND or OR from its connector. The % goes at the end for INICIADO, at
        // the start for FINALIZADO and on both sides for CONTENDO; the typed wildcards in A_% are
        // kept, which gives A_%%.
        QTest::newRow("replaces filter, keeps sort")
            << kBase + QStringList{kW, "WHERE ", "  \"ID\" = 1", kO, "ORDER BY \"ID\""}
            << QList<Criterio>{c("ID", "MAIOR", "2"), c("NOME", "INICIADO", "A_%"),
                               c("NOME", "FINALIZADO", "z", {}, "OU"),
                               c("NOME", "CONTENDO", "m")}
            << int(FiltroMontado::Ok)
            << kBase + QStringList{kW, "WHERE ", "  \"ID\" > 2", "AND  \"NOME\" LIKE 'A_%%'",
                                   "OR  \"NOME\" LIKE '%z'", "AND  \"NOME\" LIKE '%m%'", kO,
                                   "ORDER BY \"ID\""}
            << "AND 1 = 0";
        // With no criteria the marker and filter lines go away. Since there is no WHERE to extend,
        // the trial ends with its own WHERE 1 = 0.
        QTest::newRow("no criteria removes the filter")
            << kBase + QStringList{kW, "WHERE ", "  \"ID\" = 1", kO, "ORDER BY \"ID\""}
            << QList<Criterio>{} << int(FiltroMontado::Ok)
            << kBase + QStringList{kO, "ORDER BY \"ID\""} << "WHERE 1 = 0";
        // NULO ignores its value, DENTRO goes through the list rules, and a quote inside a field
        // name is doubled within the double quotes.
        QTest::newRow("between dates, null, in, quoted name")
            << kBase
            << QList<Criterio>{c("DATA", "ENTRE", "1/1/2024", "31/12/2024"), c("ID", "NULO", "x"),
                               c("ID", "DENTRO", "1,2"), c("A\"B", "DIFERENTE", "q")}
            << int(FiltroMontado::Ok)
            << kBase + QStringList{kW, "WHERE ",
                                   "  \"DATA\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND "
                                   "TO_DATE('31/12/2024', 'DD-MM-YYYY')",
                                   "AND  \"ID\" IS NULL ", "AND  \"ID\" IN (1,2)",
                                   "AND  \"A\"\"B\" <> 'q'"}
            << "AND 1 = 0";
        // A bad date in either BETWEEN value gives DataInvalida, not Invalido.
        QTest::newRow("invalid second date")
            << kBase << QList<Criterio>{c("DATA", "ENTRE", "1/1/2024", "32/12/2024")}
            << int(FiltroMontado::DataInvalida) << QStringList{} << "";
        QTest::newRow("number not plain")
            << kBase << QList<Criterio>{c("ID", "IGUAL", "1 OR 1=1")}
            << int(FiltroMontado::Invalido) << QStringList{} << "";
        // Also refused: LIKE operators on a number field, a field the classifier doesn't know, an
        // operator word outside the list, a connector such as X on a later line, and a value
        // containing a clause marker.
        QTest::newRow("like on a number")
            << kBase << QList<Criterio>{c("ID", "INICIADO", "1")} << int(FiltroMontado::Invalido)
            << QStringList{} << "";
        QTest::newRow("unknown field")
            << kBase << QList<Criterio>{c("X", "IGUAL", "1")} << int(FiltroMontado::Invalido)
            << QStringList{} << "";
        QTest::newRow("unknown operator")
            << kBase << QList<Criterio>{c("ID", "LIKE", "1")} << int(FiltroMontado::Invalido)
            << QStringList{} << "";
        QTest::newRow("bad connector")
            << kBase << QList<Criterio>{c("ID", "IGUAL", "1"), c("ID", "IGUAL", "2", {}, "X")}
            << int(FiltroMontado::Invalido) << QStringList{} << "";
        QTest::newRow("value carrying a marker")
            << kBase << QList<Criterio>{c("NOME", "IGUAL", "a " + kO)}
            << int(FiltroMontado::Invalido) << QStringList{} << "";
        QTest::newRow("markers on line 0 are absent")
            << QStringList{kW + " " + kO + " select 1 id from dual"}
            << QList<Criterio>{c("ID", "IGUAL", "1")} << int(FiltroMontado::Ok)
            << QStringList{kW + " " + kO + " select 1 id from dual", kW, "WHERE ", "  \"ID\" = 1"}
            << "AND 1 = 0";
    }
    void build()
    {
        QFETCH(QStringList, statement);
        QFETCH(QList<Criterio>, criteria);
        QFETCH(int, outcome);
        QFETCH(QStringList, expected);
        QFETCH(QString, trialEnd);
        // The anonymous classe function serves as the field classifier.
        const FiltroMontado m = montaFiltro(statement, criteria, classe);
        QCOMPARE(int(m.situacao), outcome);
        if (outcome != FiltroMontado::Ok)
            return;
        QCOMPARE(m.comando, expected);
        // The trial is the built statement cut before its ORDER BY marker (or the whole statement
        // when there is none), plus one ending line.
        QCOMPARE(m.teste.last(), trialEnd);
        const int sort = morva::sql::markerLine(m.comando, kO);
        QCOMPARE(m.teste.mid(0, m.teste.size() - 1),
                 sort < 0 ? m.comando : m.comando.mid(0, sort));
    }

    // On the engine: the trial run, the quote found as typed, parameters kept by position, two
    // runs keeping the sort section, and a rejected statement leaving the query as it was.
    void onTheEngine()
    {
        // Three employees have situation A. BRUNO has situation D and no admission date.
        teste::BaseCadastro base;
        base.funcionario(1, "ANA", QDate(2020, 1, 10));
        base.funcionario(2, "O'BRIEN", QDate(2021, 6, 1));
        base.funcionario(3, "BRUNO", {}, "D");
        base.funcionario(4, "CARLA", QDate(2023, 3, 5));

        db::Query tabela, teste;
        tabela.setDatabaseName(morva::sql::kDataBase);
        teste.setDatabaseName(morva::sql::kDataBase);
        const QStringList comando{"SELECT * FROM (",
                                  "select codigo_funcionario codigo, nome, data_admissao admissao",
                                  "  from morva_rh.funcionario where situacao = :situacao",
                                  ")", kW, kO, "ORDER BY \"CODIGO\" DESC"};
        tabela.setSql(comando);
        // This is the base statement's own parameter; the later check shows it keeps its value
        // when the filter rebuilds the statement.
        tabela.paramByName("situacao").setValue("A");
        tabela.open();
        QCOMPARE(tabela.recordCount(), 3);

        const auto codigos = [&tabela] {
            QList<qint64> r;
            for (tabela.first(); !tabela.eof(); tabela.next())
                r << tabela.field(0).asInteger();
            return r;
        };

        // O'BRIEN is typed with its quote as is, and the filter doubles the quote.
        QCOMPARE(aplicaFiltro(tabela, {c("NOME", "IGUAL", "O'BRIEN")}, teste),
                 ResultadoFiltro::Aplicado);
        QCOMPARE(codigos(), QList<qint64>{2});
        QCOMPARE(tabela.params()[0].value().toString(), "A");

        // ADMISSAO in 2020–2021, OR CODIGO in 3 or 4, matches 1, 2 and 4 among the situation A
        // rows; 3 is excluded by the base WHERE. The DESC sort then gives 4, 2, 1.
        QCOMPARE(aplicaFiltro(tabela, {c("ADMISSAO", "ENTRE", "1/1/2020", "31/12/2021"),
                                       c("CODIGO", "DENTRO", "3, 4", {}, "OU")},
                              teste),
                 ResultadoFiltro::Aplicado);
        QCOMPARE(codigos(), (QList<qint64>{4, 2, 1}));
        QCOMPARE(tabela.sql().mid(tabela.sql().size() - 2), (QStringList{kO, "ORDER BY \"CODIGO\" DESC"}));
        // Filtering again replaces the earlier filter instead of adding a second WHERE marker.
        QCOMPARE(tabela.sql().count(kW), 1);

        // Refused by the rules, or by the date rule: the query keeps its statement and rows.
        const QStringList antes = tabela.sql();
        // A concatenation is not a literal, so the list is refused. "hoje" is not a day/month/year
        // date.
        QCOMPARE(aplicaFiltro(tabela, {c("CODIGO", "DENTRO", "'1'||'2'")}, teste),
                 ResultadoFiltro::Invalido);
        QCOMPARE(aplicaFiltro(tabela, {c("ADMISSAO", "IGUAL", "hoje")}, teste),
                 ResultadoFiltro::DataInvalida);
        QCOMPARE(tabela.sql(), antes);
        QVERIFY(tabela.active());
        QCOMPARE(codigos(), (QList<qint64>{4, 2, 1}));

        // Valid by the rules, refused by the trial: a base section that cannot take a WHERE.
        db::Query ordenada;
        ordenada.setDatabaseName(morva::sql::kDataBase);
        // With no markers, the filter goes after a statement that already has its own WHERE. The
        // trial fails on the engine, so the statement keeps its single line and the query stays
        // open.
        ordenada.setSql({"select nome from morva_rh.funcionario where situacao = 'A'"});
        ordenada.open();
        QCOMPARE(aplicaFiltro(ordenada, {c("NOME", "IGUAL", "ANA")}, teste), ResultadoFiltro::Invalido);
        QCOMPARE(ordenada.sql().size(), 1);
        QVERIFY(ordenada.active());

        // No criteria: back to the base rows.
        QCOMPARE(aplicaFiltro(tabela, {}, teste), ResultadoFiltro::Aplicado);
        QCOMPARE(codigos(), (QList<qint64>{4, 2, 1}));
        // Clearing the filter removes the WHERE marker as well, as in the matching build row.
        QCOMPARE(tabela.sql().count(kW), 0);
    }

    // The in-memory criteria row set: rows appended and copied by position, never written.
    void criteriaRows()
    {
        teste::BaseCadastro base;
        db::Query a, b;
        db::UpdateSQL ua, ub;
        // Both row sets get the same criteria layout and update object.
        configuraCriterios(a, ua);
        configuraCriterios(b, ub);
        a.open();
        QVERIFY(a.isEmpty());
        a.append();
        a.fieldByName("CONECTOR").setValue("E");
        a.fieldByName("CAMPO").setValue("NOME");
        a.fieldByName("OPERADOR").setValue("IGUAL");
        a.fieldByName("VALOR1").setValue("x");
        a.post();
        a.append();
        a.fieldByName("CAMPO").setValue("CODIGO");
        a.fieldByName("OPERADOR").setValue("NULO");
        // The second row leaves CONECTOR and both values unset.
        a.post();
        copiaCriterios(a, b);
        const QList<Criterio> lidos = leCriterios(b);
        QCOMPARE(lidos.size(), 2);
        QCOMPARE(lidos[0].valor1, "x");
        QCOMPARE(lidos[1].operador, "NULO");
        b.applyUpdates(); // the comment statements write nothing
        b.commitUpdates();
        // Copying two rows into a, which already holds two, still gives two, so the copy replaces
        // the target's rows.
        copiaCriterios(b, a);
        QCOMPARE(leCriterios(a).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCriteriaFilter)
#include "test_criteria_filter.moc"
