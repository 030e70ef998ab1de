// The parameter parser and the parameter list.
#include "platform/db/param.h"

#include <QtTest>

class TestParams : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void namesKeepValues();
    void byNameIgnoresCase();
};

// Each row gives the SQL in, the text expected out and the distinct names in order of first use. A
// name's number is its place in that list, so a name seen again takes the number it got first.
void TestParams::parse_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain") << "select * from t where a = :a" << "select * from t where a = ?1"
                           << QStringList{"a"};
    // Names match without regard to case: :Placa becomes ?1, :PLACA finds the same entry and is ?1
    // too, :b is new and is ?2, and the list keeps the first spelling, Placa.
    QTest::newRow("repeated, any case")
        << "x = :Placa or y = :PLACA or z = :b" << "x = ?1 or y = ?1 or z = ?2"
        << QStringList{"Placa", "b"};
    QTest::newRow("numbered") << "f(:1, :2, :1)" << "f(?1, ?2, ?1)" << QStringList{"1", "2"};
    QTest::newRow("name characters") << ":a$b#c_1+1" << "?1+1" << QStringList{"a$b#c_1"};
    QTest::newRow("accented name") << ":código" << "?1" << QStringList{"código"};
    // Two colons stand for one literal colon and start no marker, so with three colons the first
    // two give a colon and the third begins the marker x.
    QTest::newRow("doubled colon") << "a::b and ::PLACA" << "a:b and :PLACA" << QStringList{};
    QTest::newRow("tripled colon") << ":::x" << ":?1" << QStringList{"x"};
    QTest::newRow("assignment") << "x := 1" << "x := 1" << QStringList{};
    QTest::newRow("lone colon at end") << "a :" << "a :" << QStringList{};
    QTest::newRow("string") << "'x:y' || :p" << "'x:y' || ?1" << QStringList{"p"};
    QTest::newRow("string with quote")
        << "'it''s :no' || :p || ''''" << "'it''s :no' || ?1 || ''''" << QStringList{"p"};
    QTest::newRow("time format") << "to_char(d, 'HH24:mi:ss')" << "to_char(d, 'HH24:mi:ss')"
                                 << QStringList{};
    QTest::newRow("quoted identifier") << "\"A:b\" = :v" << "\"A:b\" = ?1" << QStringList{"v"};
    QTest::newRow("line comment") << "-- :c\n:d" << "-- :c\n?1" << QStringList{"d"};
    QTest::newRow("block comment") << "/* :c\n:e */ :d" << "/* :c\n:e */ ?1"
                                   << QStringList{"d"};
    // Text inside a block comment is copied untouched, doubled colons included, so only :e outside
    // it becomes a marker.
    QTest::newRow("disabled clause tag")
        << "a = :e /*F_PLACA(R) AND p = DECODE(::PLACA, NULL, p, ::PLACA) F_PLACA(R)*/"
        << "a = ?1 /*F_PLACA(R) AND p = DECODE(::PLACA, NULL, p, ::PLACA) F_PLACA(R)*/"
        << QStringList{"e"};
    // Here the markers stand between two comments, outside both, so they are parsed and the
    // repeated :PLACA is ?1 both times.
    QTest::newRow("enabled clause tag")
        << "/*F_PLACA(I)*/ AND p = DECODE(:PLACA, NULL, p, :PLACA) /*F_PLACA(F)*/"
        << "/*F_PLACA(I)*/ AND p = DECODE(?1, NULL, p, ?1) /*F_PLACA(F)*/"
        << QStringList{"PLACA"};
    QTest::newRow("unterminated string") << "':a" << "':a" << QStringList{};
    QTest::newRow("unterminated comment") << "/* :a" << "/* :a" << QStringList{};
    // A lone minus is an operator; only two minus signs in a row open a line comment.
    QTest::newRow("minus is not a comment") << "1-:a" << "1-?1" << QStringList{"a"};
}

void TestParams::parse()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    const db::ParsedSql p = db::parseParams(sql);
    QCOMPARE(p.sql, expected);
    QCOMPARE(p.names, names);
}

// Reassigning names keeps a value whose name survives, matched without case: b's text stays under
// B at index 0, the new c starts null, and a, no longer named, is gone.
void TestParams::namesKeepValues()
{
    db::Params ps;
    ps.assignNames({"a", "b"});
    ps.byName("a").setAsFloat(1.5);
    ps.byName("b").setAsString("x");
    ps.assignNames({"B", "c"});
    QCOMPARE(ps.names(), (QStringList{"B", "c"}));
    QCOMPARE(ps[0].value(), QVariant("x"));
    QVERIFY(ps[1].isNull());
    QVERIFY(!ps.find("a"));
}

void TestParams::byNameIgnoresCase()
{
    db::Params ps;
    ps.assignNames({"codigo_empresa"});
    ps.byName("CODIGO_EMPRESA").setAsInteger(3);
    QCOMPARE(ps[0].value().toLongLong(), 3);
    // byName throws db::Error for an unknown name, whereas find, above, answers with a null
    // result.
    QVERIFY_THROWS_EXCEPTION(db::Error, ps.byName("other"));
}

QTEST_GUILESS_MAIN(TestParams)
#include "test_params.moc"
