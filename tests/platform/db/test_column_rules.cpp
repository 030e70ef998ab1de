// NUMBER(p,s) columns keep Oracle's rules on the embedded store: values rounded to the scale,
// too many digits refused with ORA-01438, text that is no number with ORA-01722. DATE columns
// take dates only.
#include "support_dialect.h"

#include "platform/db/sqlite/column_rules.h"
#include "platform/db/types.h"

#include <QtTest>
#include <sqlite3.h>

using testdialect::OracleDb;

namespace {
// The table every test starts from. NUMBER(5,2) leaves three digits before the point and two after
// it, NUMBER(1) allows one digit with none after, and plain NUMBER has no limit; VARCHAR2 and DATE
// are there for contrast. Row 1 is seeded with only its id, so updates have a row to hit and every
// other column starts null. Statements run through exec name the table morva_fro__t, while those
// through rows and value name it morva_fro.t, and the tests expect both to reach it.
const char* const kTable =
    "CREATE TABLE morva_fro__t(id INTEGER PRIMARY KEY, temperatura NUMBER(5,2), tipo NUMBER(1),"
    " livre NUMBER, texto VARCHAR2(10), data DATE);"
    "INSERT INTO morva_fro__t(id) VALUES(1);";
} // namespace

// Each slot builds its own database from kTable, so no case sees another case's rows.
class TestColumnRules : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void installingTwiceChangesNothing();
    void wrongTypesWrittenBeforeTheRules();
    void bulkLoadCheckedAfter_data();
    void bulkLoadCheckedAfter();
};

void TestColumnRules::writes_data()
{
    QTest::addColumn<QString>("assignment"); // column = value, written by insert and by update
    QTest::addColumn<QString>("stored");     // what reads back, or the error
    // -13.456 at scale 2 keeps two decimals: the third digit, 6, rounds the second one up, giving
    // -13.46.
    QTest::newRow("rounded to the scale") << "temperatura = -13.456" << "-13.46";
    // The nearest double to 2.675 lies just below it, so expecting 2.68 needs the rules to round
    // the decimal value half away from zero, not the stored binary value.
    QTest::newRow("rounded half away from zero") << "temperatura = 2.675" << "2.68";
    QTest::newRow("kept when it fits") << "temperatura = -25" << "-25";
    // Rounding comes before the size check. 999.994 rounds to 999.99, which still has three digits
    // before the point. 999.995 on the next row rounds to 1000.00, which has four digits and is
    // refused with ORA-01438.
    QTest::newRow("largest that fits") << "temperatura = 999.994" << "999.99";
    QTest::newRow("rounds past the precision") << "temperatura = 999.995"
        << "ORA-01438: value larger than specified precision allowed for this column";
    QTest::newRow("too many digits") << "temperatura = 1000"
        << "ORA-01438: value larger than specified precision allowed for this column";
    QTest::newRow("negative too many digits") << "temperatura = -1000.5"
        << "ORA-01438: value larger than specified precision allowed for this column";
    // Quoted text that reads as a number is converted and then rounded like a number, so 12.345
    // becomes 12.35.
    QTest::newRow("text that is a number") << "temperatura = '12.345'" << "12.35";
    QTest::newRow("text that is no number") << "temperatura = 'abc'" << "ORA-01722: invalid number";
    // <null> is the string this test compares a null read against.
    QTest::newRow("null") << "temperatura = null" << "<null>";
    // NUMBER(1) has scale 0, so 2.5 rounds half away from zero to 3; 10 on the next row needs two
    // digits and is refused.
    QTest::newRow("scale 0 rounds to a whole number") << "tipo = 2.5" << "3";
    QTest::newRow("one digit") << "tipo = 10"
        << "ORA-01438: value larger than specified precision allowed for this column";
    QTest::newRow("NUMBER without precision keeps everything") << "livre = 123456789.123456" << "123456789.123456";
    QTest::newRow("NUMBER without precision takes text that is a number") << "livre = '42'" << "42";
    QTest::newRow("NUMBER without precision refuses other text") << "livre = 'abc'" << "ORA-01722: invalid number";
    // A date written to a number column is refused with the same ORA-01722 as text.
    QTest::newRow("NUMBER without precision refuses a date") << "livre = date '2024-02-29'"
        << "ORA-01722: invalid number";
    // VARCHAR2 has no rule, so numeric-looking text is stored as written, unrounded.
    QTest::newRow("text column untouched") << "texto = '1.234'" << "1.234";
    // DATE values read back as YYYY-MM-DD HH:MM:SS, with midnight filled in where the write gave
    // no time.
    QTest::newRow("date") << "data = to_date('14/06/2024', 'DD/MM/YYYY')" << "2024-06-14 00:00:00";
    QTest::newRow("date literal") << "data = date '2024-02-29'" << "2024-02-29 00:00:00";
    QTest::newRow("date null") << "data = null" << "<null>";
    QTest::newRow("date text that is no date") << "data = 'garbage'"
        << "ORA-01858: a non-numeric character was found where a numeric was expected";
    // Text written to a DATE column must carry the time as well: a bare date is refused, unlike
    // the date literal case above.
    QTest::newRow("date text without the time") << "data = '2024-06-14'"
        << "ORA-01858: a non-numeric character was found where a numeric was expected";
    // Text in the full form is still checked field by field, and each bad field has its own Oracle
    // code: day past the month's end, month 13, year 0, hour 24, minute 60.
    QTest::newRow("date text of 30 February") << "data = '2024-02-30 00:00:00'"
        << "ORA-01847: day of month must be between 1 and last day of month";
    QTest::newRow("date text of month 13") << "data = '2024-13-01 00:00:00'" << "ORA-01843: not a valid month";
    QTest::newRow("date text of year 0") << "data = '0000-01-01 00:00:00'"
        << "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
    QTest::newRow("date text of hour 24") << "data = '2024-01-01 24:00:00'"
        << "ORA-01850: hour must be between 0 and 23";
    QTest::newRow("date text of minute 60") << "data = '2024-01-01 10:60:00'"
        << "ORA-01851: minutes must be between 0 and 59";
    // Any number written to a DATE column is refused, even one whose digits spell a date.
    QTest::newRow("date a number") << "data = 20240614"
        << "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
    QTest::newRow("date a fraction") << "data = 1.5"
        << "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
}

// Each case runs twice, once as an insert of a new row 2 and once as an update of the seeded row
// 1, so both write paths must apply the same rule.
void TestColumnRules::writes()
{
    QFETCH(QString, assignment);
    QFETCH(QString, stored);
    // The column is the text before the first '='; section('=', 1) keeps everything after it, so a
    // value holding '=' would stay whole.
    const QString column = assignment.section('=', 0, 0).trimmed();
    const QString value = assignment.section('=', 1).trimmed();
    for (const QString& write : {"insert into morva_fro.t (id, " + column + ") values (2, " + value + ")",
                                 "update morva_fro.t set " + assignment + " where id = 1"}) {
        // A fresh database for each statement, so the insert's row 2 and any partly applied write
        // do not carry over into the update.
        OracleDb db(kTable);
        // The rules go on after kTable has created the table, the order every slot here keeps.
        db::sqlite::installColumnRules(db.handle());
        QString got;
        try {
            db.rows(write);
            // Reads back the row just written: row 2 after the insert, row 1 after the update.
            got = db.value("select " + column + " from morva_fro.t where id = " +
                           (write.startsWith("insert") ? "2" : "1"));
        } catch (const db::Error& e) {
            // A refused write arrives here as db::Error, and its message must match the Oracle
            // text exactly.
            got = e.message();
        }
        QCOMPARE(got, stored);
    }
}

// Installing a second time must leave the schema and the behaviour just as one install leaves
// them.
void TestColumnRules::installingTwiceChangesNothing()
{
    OracleDb db(kTable);
    db::sqlite::installColumnRules(db.handle());
    db::sqlite::installColumnRules(db.handle());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.handle(), "select count(*) from sqlite_master where type = 'trigger'", -1, &s, nullptr);
    QCOMPARE(sqlite3_step(s), SQLITE_ROW);
    // 12 is the trigger count the test expects; a second install that added its own triggers would
    // raise it.
    QCOMPARE(sqlite3_column_int(s, 0), 12);
    sqlite3_finalize(s);
    // The value must be rounded once, to 1.01. The nearest double to 1.005 lies just below it, so
    // this also checks that half-away rounding on the decimal value still holds.
    db.rows("update morva_fro.t set temperatura = 1.005 where id = 1");
    QCOMPARE(db.value("select temperatura from morva_fro.t where id = 1"), QString("1.01"));
}

// What check reports of a file written without the rules: each value that is no value of its
// column's type, and nothing of the good ones.
void TestColumnRules::wrongTypesWrittenBeforeTheRules()
{
    // Written with exec before the rules exist, so nothing refuses these rows: 'zz' and 'abc' in
    // number columns, a date past February's end, and a number in a DATE column.
    OracleDb db(kTable);
    db.exec("INSERT INTO morva_fro__t(id, temperatura, livre, texto, data) VALUES"
            " (2, 1.5, 'zz', 'abc', '2024-06-14 10:00:00'),"
            " (3, 'abc', 7, '1', '2024-02-30 00:00:00'),"
            " (4, NULL, NULL, NULL, 20240614)");
    // Installing does not reject bad rows already stored; wrongTypes still finds them afterwards.
    db::sqlite::installColumnRules(db.handle());
    // Findings come column by column in table order, then by row. Good values such as 1.5, and
    // anything in texto, are not named; text is shown quoted and numbers bare.
    QCOMPARE(db::sqlite::wrongTypes(db.handle()),
             QStringList({"row 3 of morva_fro__t: temperatura holds 'abc', which is no NUMBER",
                          "row 2 of morva_fro__t: livre holds 'zz', which is no NUMBER",
                          "row 3 of morva_fro__t: data holds '2024-02-30 00:00:00', which is no DATE",
                          "row 4 of morva_fro__t: data holds 20240614, which is no DATE"}));
    // A second argument caps how many findings come back.
    QCOMPARE(db::sqlite::wrongTypes(db.handle(), 1).size(), 1);
}

// A bulk load writes its rows first and has them checked after, in one pass: the same values
// come out as the rules would have stored them, and the load is refused where they would have
// refused a row.
void TestColumnRules::bulkLoadCheckedAfter_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");  // as written, before the rules
    QTest::addColumn<QString>("stored"); // what reads back after the check, or "refused"
    QTest::newRow("rounded to the scale") << "temperatura" << "-13.456" << "-13.46";
    QTest::newRow("scale 0") << "tipo" << "2.5" << "3";
    QTest::newRow("kept when it fits") << "temperatura" << "-25" << "-25";
    QTest::newRow("null") << "temperatura" << "null" << "<null>";
    QTest::newRow("too many digits") << "temperatura" << "1000" << "refused";
    // 999.995 would round to 1000.00, more than three digits before the point, so the load is
    // refused rather than stored rounded.
    QTest::newRow("rounds past the precision") << "temperatura" << "999.995" << "refused";
    QTest::newRow("no number") << "temperatura" << "'abc'" << "refused";
    QTest::newRow("no number without precision") << "livre" << "'abc'" << "refused";
    QTest::newRow("a date") << "data" << "'2024-06-14 10:00:00'" << "2024-06-14 10:00:00";
    QTest::newRow("a number for a date") << "data" << "20240614" << "refused";
    QTest::newRow("no such day") << "data" << "'2024-02-30 00:00:00'" << "refused";
    QTest::newRow("leap day") << "data" << "'2024-02-29 00:00:00'" << "2024-02-29 00:00:00";
    // 2000 is divisible by 400 and has a 29 February; 1900 below is divisible by 100 only and has
    // none.
    QTest::newRow("leap day of a century divisible by 400") << "data" << "'2000-02-29 12:00:00'" << "2000-02-29 12:00:00";
    QTest::newRow("no leap day in a common year") << "data" << "'2023-02-29 00:00:00'" << "refused";
    QTest::newRow("no leap day in other centuries") << "data" << "'1900-02-29 00:00:00'" << "refused";
    QTest::newRow("April has 30 days") << "data" << "'2024-04-31 00:00:00'" << "refused";
    QTest::newRow("last second of the year") << "data" << "'2024-12-31 23:59:59'" << "2024-12-31 23:59:59";
    QTest::newRow("month 13") << "data" << "'2024-13-01 00:00:00'" << "refused";
    QTest::newRow("month 00") << "data" << "'2024-00-10 00:00:00'" << "refused";
    QTest::newRow("day 00") << "data" << "'2024-01-00 00:00:00'" << "refused";
    QTest::newRow("hour 24") << "data" << "'2024-06-14 24:00:00'" << "refused";
    // Year 0000 is refused, while 0001 at the end of the list is the first day accepted.
    QTest::newRow("year 0000") << "data" << "'0000-01-01 00:00:00'" << "refused";
    QTest::newRow("largest that fits") << "temperatura" << "999.994" << "999.99";
    QTest::newRow("negative rounds past the precision") << "temperatura" << "-999.995" << "refused";
    // 9.5 rounds half away from zero to 10, two digits, which is too many for NUMBER(1).
    QTest::newRow("scale 0 rounds past the precision") << "tipo" << "9.5" << "refused";
    QTest::newRow("text column untouched") << "texto" << "'1.234'" << "1.234";
    // Values the check clears without asking the rules' SQL, and those next to them it may not.
    QTest::newRow("half kept") << "temperatura" << "-12.5" << "-12.5";
    QTest::newRow("quarter kept") << "temperatura" << "0.25" << "0.25";
    QTest::newRow("eighth rounded") << "temperatura" << "0.125" << "0.13";
    QTest::newRow("tenth kept") << "temperatura" << "0.1" << "0.1";
    QTest::newRow("whole number at the limit") << "temperatura" << "999" << "999";
    QTest::newRow("whole number past the limit") << "tipo" << "10" << "refused";
    // The largest 64-bit integer must come back digit for digit from an unlimited NUMBER.
    QTest::newRow("largest integer") << "livre" << "9223372036854775807" << "9223372036854775807";
    // A blob is refused from both a number column and a date column.
    QTest::newRow("a blob for a number") << "livre" << "x'01'" << "refused";
    QTest::newRow("a blob for a date") << "data" << "x'01'" << "refused";
    // Date text must match the whole form exactly: trailing characters, a missing digit and
    // slashes in place of hyphens are all refused.
    QTest::newRow("date and more") << "data" << "'2024-06-14 10:00:00x'" << "refused";
    QTest::newRow("date cut short") << "data" << "'2024-06-14 10:00:0'" << "refused";
    QTest::newRow("minute 60") << "data" << "'2024-06-14 10:60:00'" << "refused";
    QTest::newRow("second 60") << "data" << "'2024-06-14 10:00:60'" << "refused";
    QTest::newRow("a slash for a hyphen") << "data" << "'2024/06/14 10:00:00'" << "refused";
    QTest::newRow("first day of year 1") << "data" << "'0001-01-01 00:00:00'" << "0001-01-01 00:00:00";
}

// The value is written with no rules installed, then enforceColumnRules checks and rewrites the
// table after the fact.
void TestColumnRules::bulkLoadCheckedAfter()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    OracleDb db(kTable);
    // The value is spliced in as SQL, so the data rows quote text themselves and null becomes SQL
    // NULL; the QByteArray from toUtf8 lives until the statement ends.
    db.exec(QString("UPDATE morva_fro__t SET %1 = %2 WHERE id = 1").arg(column, value).toUtf8().constData());
    QString stored;
    try {
        // A refusal is caught as std::runtime_error and recorded as refused; the read-back only
        // happens when enforcement passed.
        db::sqlite::enforceColumnRules(db.handle());
        stored = db.value(QString("select %1 from morva_fro.t where id = 1").arg(column));
    } catch (const std::runtime_error&) {
        stored = "refused";
    }
    QTEST(stored, "stored");
}

QTEST_GUILESS_MAIN(TestColumnRules)
#include "test_column_rules.moc"
