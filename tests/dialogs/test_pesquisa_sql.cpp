// The lookup statements without a window: layout, predicates, the search and title-click
// rewrites, the title-click toggle of TF_PesquisaGlobal, and quoting.
#include "dialogs/pesquisa_sql.h"

#include <QTest>

using namespace morva::dialogs;

// Calls the statement builders directly, with no database or window, hence QTEST_APPLESS_MAIN.
class TestPesquisaSql : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void predicado_data();
    void predicado();
    void condition_data();
    void condition();
    void searchTwiceKeepsOneBlockAndTheOrder();
    void typedMarkersAreNotMarkers();
    void titleOrderReplacesTheLast();
    void ordenaPorColuna_data();
    void ordenaPorColuna();
    void ordenaPorColunaFlips();
};

void TestPesquisaSql::layout()
{
    // The caller's statement becomes one line wrapped in SELECT * FROM ( ... ). It is followed by
    // the two marker lines where the search and the order go.
    QCOMPARE(lookupStatement("select 1 a from dual"),
             (QStringList{"SELECT * FROM (", "select 1 a from dual", ")", "/* Clausula WHERE */",
                          "/* Clausula ORDER BY */"}));
    // An order column is trimmed and double-quoted on a last line. A newline inside the statement
    // stays within its one list entry.
    QCOMPARE(lookupStatement("select\n1 a from dual", "  Nome ").mid(1),
             (QStringList{"select\n1 a from dual", ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                          "ORDER BY \"Nome\""}));
    // A double quote inside a column name is doubled.
    QCOMPARE(lookupStatement("x", "a\"b").last(), QStringLiteral("ORDER BY \"a\"\"b\""));
}

void TestPesquisaSql::predicado_data()
{
    // Contendo, Iniciado and Finalizado become LIKE with '%' around, after or before the value.
    // Any other operator text is used as written, even "contendo" in lower case. The value is
    // trimmed, its quotes are doubled, and a space follows the literal.
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("contendo") << "Contendo" << "abc" << "LIKE '%abc%' ";
    QTest::newRow("iniciado") << "Iniciado" << "abc" << "LIKE 'abc%' ";
    QTest::newRow("finalizado") << "Finalizado" << "abc" << "LIKE '%abc' ";
    QTest::newRow("igual") << "=" << "abc" << "= 'abc' ";
    QTest::newRow("diferente") << "<>" << "abc" << "<> 'abc' ";
    QTest::newRow("menor ou igual") << "<=" << "10" << "<= '10' ";
    QTest::newRow("trimmed") << "=" << "  a b \t" << "= 'a b' ";
    QTest::newRow("quote doubled") << "Contendo" << "d'a''b" << "LIKE '%d''a''''b%' ";
    QTest::newRow("empty") << "Contendo" << "" << "LIKE '%%' ";
    QTest::newRow("case-sensitive entry") << "contendo" << "x" << "contendo 'x' ";
    // The quote in the value is doubled, so the semicolon and comment marker stay inside one
    // literal.
    QTest::newRow("comment and semicolon stay inside")
        << "=" << "x'; drop table t; --" << "= 'x''; drop table t; --' ";
}

void TestPesquisaSql::predicado()
{
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    QCOMPARE(morva::dialogs::predicado(operador, valor), esperado);
}

void TestPesquisaSql::condition_data()
{
    // Maiusculas wraps the column in Upper and upper-cases the value, ç included. Minusculas uses
    // Lower, and Identico leaves both as typed.
    QTest::addColumn<int>("caixa");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("maiusculas") << int(Caixa::Maiusculas) << "Nome" << "abç"
                                << "WHERE Upper(\"Nome\") LIKE '%ABÇ%' ";
    QTest::newRow("minusculas") << int(Caixa::Minusculas) << "Nome" << "ABÇ"
                                << "WHERE Lower(\"Nome\") LIKE '%abç%' ";
    QTest::newRow("identico") << int(Caixa::Identico) << "Código" << "aB"
                              << "WHERE \"Código\" LIKE '%aB%' ";
    QTest::newRow("column quote doubled") << int(Caixa::Identico) << "a\"b" << "x"
                                          << "WHERE \"a\"\"b\" LIKE '%x%' ";
}

void TestPesquisaSql::condition()
{
    QFETCH(int, caixa);
    QFETCH(QString, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // conditionLine puts WHERE and the quoted, case-wrapped column before the predicate.
    QCOMPARE(conditionLine(coluna, "Contendo", Caixa(caixa), texto), esperado);
}

void TestPesquisaSql::searchTwiceKeepsOneBlockAndTheOrder()
{
    // A title order, then two searches: only the last condition remains, between the markers, and
    // the ORDER BY line stays after its marker.
    QStringList lines = lookupStatement("select 1 a from dual");
    applyTitleOrder(lines, "A");
    applySearch(lines, "A", "=", Caixa::Identico, "1");
    applySearch(lines, "A", "Contendo", Caixa::Maiusculas, "x");
    QCOMPARE(lines, (QStringList{"SELECT * FROM (", "select 1 a from dual", ")", "/* Clausula WHERE */",
                                 "WHERE Upper(\"A\") LIKE '%X%' ", "/* Clausula ORDER BY */",
                                 "ORDER BY \"A\""}));
}

void TestPesquisaSql::typedMarkersAreNotMarkers()
{
    QStringList lines = lookupStatement("select 1 a from dual");
    // The typed markers end up inside a literal, on a line that is not equal to a marker. The next
    // search therefore still finds the real markers and replaces that line.
    applySearch(lines, "A", "=", Caixa::Identico, "/* Clausula ORDER BY */ /* Clausula WHERE */");
    applySearch(lines, "A", "=", Caixa::Identico, "y");
    QCOMPARE(lines.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE \"A\" = 'y' ", "/* Clausula ORDER BY */"}));
    // The same holds for a column named like the marker: its ORDER BY line is replaced by the next
    // title order.
    applyTitleOrder(lines, "/* Clausula ORDER BY */");
    applyTitleOrder(lines, "A");
    QCOMPARE(lines.mid(5), (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"A\""}));
}

void TestPesquisaSql::titleOrderReplacesTheLast()
{
    QStringList lines = lookupStatement("select 1 a from dual", "A");
    // A title order replaces the last ORDER BY line, and the quotes in Nome "x" are doubled.
    applyTitleOrder(lines, "Nome \"x\"");
    QCOMPARE(lines.mid(3), (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                        "ORDER BY \"Nome \"\"x\"\"\""}));
}

void TestPesquisaSql::ordenaPorColuna_data()
{
    // fullText joins the lines. In the result a CRLF follows the first line, and any WHERE
    // condition follows a lower-case " where ", with the extra space gone and the condition's own
    // case kept. Any earlier order is dropped, and the column is appended with ASC and its marker
    // comment.
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("no where, no order")
        << QStringList{"select a, b from t"} << "select a, b from t\r\n order by \"A\" ASC /* ORDER ASC */";
    QTest::newRow("where kept, its case too")
        << QStringList{"select a from t", "WHERE  B LIKE :WordSearch "}
        << "select a from t\r\n where B LIKE :WordSearch order by \"A\" ASC /* ORDER ASC */";
    QTest::newRow("order replaced")
        << QStringList{"select a from t", "Order By b desc"}
        << "select a from t\r\n order by \"A\" ASC /* ORDER ASC */";
    QTest::newRow("where and order")
        << QStringList{"select a from t", "where a > 1", "order by b"}
        << "select a from t\r\n where a > 1 order by \"A\" ASC /* ORDER ASC */";
    // When the statement already orders by exactly "A", with no direction marker, the result is
    // the first line with a trailing space and no order at all.
    QTest::newRow("order already exactly the column")
        << QStringList{"select a from t order by \"A\""} << "select a from t ";
}

void TestPesquisaSql::ordenaPorColuna()
{
    QFETCH(QStringList, linhas);
    QFETCH(QString, esperado);
    QCOMPARE(ordenaPorColunaTexto(fullText(linhas), "A"), esperado);
}

void TestPesquisaSql::ordenaPorColunaFlips()
{
    // Three calls on the same column alternate ASC, DESC, ASC. Before each next call the result is
    // rewrapped through fullText, and the WHERE survives every time.
    QString sql = fullText({"select a from t", "where a > 1"});
    QStringList directions;
    for (int click = 0; click < 3; ++click) {
        sql = ordenaPorColunaTexto(sql, "A");
        QVERIFY(sql.contains(" where a > 1 order by"));
        directions << (sql.endsWith("ASC /* ORDER ASC */") ? "ASC" : "DESC");
        sql = fullText({sql});
    }
    QCOMPARE(directions, (QStringList{"ASC", "DESC", "ASC"}));
    // Another column starts ascending again.
    QVERIFY(ordenaPorColunaTexto(sql, "B").endsWith("order by \"B\" ASC /* ORDER ASC */"));
}

QTEST_APPLESS_MAIN(TestPesquisaSql)
#include "test_pesquisa_sql.moc"
