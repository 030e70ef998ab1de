// Queries on the embedded store: field names and types, parameter binding, text changes,
// prepared statements.
#include "tests/support/support_db.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QtTest>
#include <limits>

// Registers db::FieldType with the meta-type system so that it can be a column of test data.
Q_DECLARE_METATYPE(db::FieldType)

class TestQuery : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new file with three items and an empty table v, and a database opened under
    // the name the queries look it up by.
    void init();
    void cleanup();
    void fieldNamesAndTypes_data();
    void fieldNamesAndTypes();
    void values();
    void storedValues_data();
    void storedValues();
    void binding_data();
    void binding();
    void dateRoundTrip();
    void textChangeClosesAndKeepsValues();
    void preparedStatementIsReused();
    void statementCopyReadsTheSameRows();
    void optionalFilterFollowsItsBind_data();
    void optionalFilterFollowsItsBind();
    void openingANonQueryRunsNothing();
    void errorsAreDbErrors();
    void emptyText();

private:
    // Owns the file, the database and every query made by query(), so each one lives until
    // cleanup.
    std::unique_ptr<testdb::TempDb> m_file;
    std::unique_ptr<db::Database> m_db;
    db::Query* query(const QString& sql);
    std::vector<std::unique_ptr<db::Query>> m_queries;
};

void TestQuery::init()
{
    m_file = std::make_unique<testdb::TempDb>(testdb::itemSchema(3) + "CREATE TABLE v (x);");
    m_db = std::make_unique<db::Database>();
    m_db->setDatabaseName("Data_Base");
    m_db->setParams(m_file->params());
}

void TestQuery::cleanup()
{
    // Queries go first, then the database they name, then the file under it: the reverse of the
    // order in which init and query() build them.
    m_queries.clear();
    m_db.reset();
    m_file.reset();
}

// Makes a query bound by name to the test's database, keeps its ownership in m_queries and hands
// back a plain pointer.
db::Query* TestQuery::query(const QString& sql)
{
    m_queries.push_back(std::make_unique<db::Query>());
    db::Query* q = m_queries.back().get();
    q->setDatabaseName("Data_Base");
    q->setSqlText(sql);
    return q;
}

// Names come back upper-cased unless an alias is quoted, which keeps its case. NUMBER(10) still
// reads as Float, and only the VARCHAR2 column reports a size (30).
void TestQuery::fieldNamesAndTypes_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<db::FieldType>("type");
    QTest::addColumn<int>("size");
    QTest::newRow("number(10)") << "id" << "ID" << db::FieldType::Float << 0;
    QTest::newRow("varchar2(30)") << "name" << "NAME" << db::FieldType::String << 30;
    QTest::newRow("number") << "Price" << "PRICE" << db::FieldType::Float << 0;
    QTest::newRow("integer") << "qty" << "QTY" << db::FieldType::Integer << 0;
    QTest::newRow("date") << "born" << "BORN" << db::FieldType::DateTime << 0;
    QTest::newRow("blob") << "photo" << "PHOTO" << db::FieldType::Blob << 0;
    QTest::newRow("clob") << "notes" << "NOTES" << db::FieldType::Memo << 0;
    QTest::newRow("unquoted alias") << "name nome" << "NOME" << db::FieldType::String << 30;
    QTest::newRow("quoted alias") << "name \"Código\"" << "Código" << db::FieldType::String << 30;
    QTest::newRow("quoted capitals") << "id \"USER\"" << "USER" << db::FieldType::Float << 0;
}

void TestQuery::fieldNamesAndTypes()
{
    QFETCH(QString, column);
    db::Query* q = query("select " + column + " from item order by id");
    q->open();
    QCOMPARE(q->fieldCount(), 1);
    QTEST(q->field(0).fieldName(), "name");
    QTEST(q->field(0).dataType(), "type");
    QTEST(q->field(0).size(), "size");
    QFETCH(QString, name);
    // findField matches without case: the lower-cased name finds the very same field object.
    QCOMPARE(q->findField(name.toLower()), &q->field(0));
}

void TestQuery::values()
{
    db::Query* q = query("select id, name, price, qty, born, photo from item where id = :id");
    // The marker is :id and the lookup uses ID, so parameter names match without case too.
    q->paramByName("ID").setAsFloat(3);
    q->open();
    QCOMPARE(q->fieldByName("id").value(), QVariant(3.0));
    QCOMPARE(q->fieldByName("name").value(), QVariant("item3"));
    QCOMPARE(q->fieldByName("price").asFloat(), 1.5);
    QCOMPARE(q->fieldByName("qty").value(), QVariant(qint64(3)));
    QCOMPARE(q->fieldByName("born").asDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    QVERIFY(q->fieldByName("photo").isNull());
    // A null field reads as an empty string.
    QCOMPARE(q->fieldByName("photo").asString(), QString());
    QCOMPARE(q->recordCount(), 1);
}

namespace {

// Builds a date-time in local time, the form in which the store's dates are expected.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

// What the store holds, as a field gives it: in a column of the declared type, or (no
// declaration) as an expression typed by its first value.
void TestQuery::storedValues_data()
{
    // Numbers are kept to fifteen significant digits. 1e20 + 1e5 is 100000000000000100000, whose 1
    // at the sixteenth digit is dropped, giving 1e20; 123456789.124 has twelve digits and survives
    // whole.
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("expected");
    // This is 2^53 + 1, the first whole number a double cannot hold. Its row expects a qint64, so
    // the value is not rounded.
    const qint64 pastDouble = 9007199254740993;
    QTest::newRow("whole number") << "NUMBER" << "12" << QVariant(12.0);
    QTest::newRow("decimal") << "NUMBER" << "36.6" << QVariant(36.6);
    QTest::newRow("negative decimal") << "NUMBER(5,2)" << "-18.25" << QVariant(-18.25);
    // 0.1 + 0.2 leaves the store as 0.30000000000000004; at fifteen digits it reads as 0.3.
    QTest::newRow("the store's binary noise") << "NUMBER" << "0.1 + 0.2" << QVariant(0.3);
    QTest::newRow("binary noise below a tenth") << "NUMBER" << "0.07 + 0.01" << QVariant(0.08);
    QTest::newRow("binary noise, negative") << "NUMBER" << "-0.1 - 0.2" << QVariant(-0.3);
    QTest::newRow("small decimal") << "NUMBER" << "0.000123" << QVariant(0.000123);
    // 9.999999999999998 has sixteen significant digits; rounded to fifteen, it carries up to 10.
    QTest::newRow("a hair under ten") << "NUMBER" << "9.999999999999998" << QVariant(10.0);
    QTest::newRow("a hair under a thousandth") << "NUMBER" << "0.0009999999999999998"
                                               << QVariant(0.001);
    QTest::newRow("fifteen digits kept") << "NUMBER" << "123456789.123 + 0.001"
                                         << QVariant(123456789.124);
    QTest::newRow("past fifteen digits") << "NUMBER" << "1e20 + 1e5" << QVariant(1e20);
    QTest::newRow("largest exact double") << "NUMBER" << "-9007199254740992"
                                          << QVariant(-9007199254740992.0);
    QTest::newRow("number past a double stays whole") << "NUMBER" << "9007199254740993"
                                                      << QVariant(pastDouble);
    QTest::newRow("largest integer") << "INTEGER" << "9223372036854775807"
                                     << QVariant(std::numeric_limits<qint64>::max());
    // In an INTEGER column 2.5 reads back as 3: it is rounded, not cut to 2.
    QTest::newRow("fraction in an integer column") << "INTEGER" << "2.5" << QVariant(qint64(3));
    QTest::newRow("number text in a number column") << "NUMBER" << "'15'" << QVariant(15.0);
    // Text that is not a number stays text even in a NUMBER column, while text that is a number,
    // such as '15', becomes a number.
    QTest::newRow("text in a number column is kept") << "NUMBER" << "'abc'" << QVariant("abc");
    QTest::newRow("null number") << "NUMBER" << "NULL" << QVariant();
    QTest::newRow("text") << "VARCHAR2(20)" << "'Aferição ç'" << QVariant(QString::fromUtf8("Aferição ç"));
    // Empty text reads as null; a single blank does not.
    QTest::newRow("empty text is null") << "VARCHAR2(10)" << "''" << QVariant();
    QTest::newRow("null text") << "VARCHAR2(10)" << "NULL" << QVariant();
    QTest::newRow("blank text is kept") << "VARCHAR2(10)" << "' '" << QVariant(" ");
    QTest::newRow("number in a text column") << "VARCHAR2(10)" << "42" << QVariant("42");
    QTest::newRow("bytes in a text column") << "VARCHAR2(10)" << "x'4142'" << QVariant("AB");
    QTest::newRow("broken UTF-8") << "VARCHAR2(10)" << "CAST(x'C328' AS TEXT)"
                                  << QVariant(QString::fromUtf8("\xC3\x28"));
    QTest::newRow("memo") << "CLOB" << "'nota longa'" << QVariant("nota longa");
    QTest::newRow("empty memo is null") << "CLOB" << "''" << QVariant();
    QTest::newRow("date") << "DATE" << "'2026-12-15 08:30:05'" << QVariant(local(2026, 12, 15, 8, 30, 5));
    QTest::newRow("last second of a year") << "DATE" << "'1999-12-31 23:59:59'"
                                           << QVariant(local(1999, 12, 31, 23, 59, 59));
    QTest::newRow("leap day") << "DATE" << "'2024-02-29 00:00:00'" << QVariant(local(2024, 2, 29));
    QTest::newRow("date without a time") << "DATE" << "'2026-02-28'" << QVariant(local(2026, 2, 28));
    // A date that does not exist is handed back as its text, not as null or as a shifted date.
    QTest::newRow("impossible date stays text") << "DATE" << "'2026-02-30 00:00:00'"
                                                << QVariant("2026-02-30 00:00:00");
    QTest::newRow("impossible hour stays text") << "DATE" << "'2026-02-01 24:00:00'"
                                                << QVariant("2026-02-01 24:00:00");
    QTest::newRow("empty date is null") << "DATE" << "''" << QVariant();
    QTest::newRow("null date") << "DATE" << "NULL" << QVariant();
    QTest::newRow("bytes") << "BLOB" << "x'000102'" << QVariant(QByteArray("\0\1\2", 3));
    // An empty blob is an empty byte array, not null, unlike empty text.
    QTest::newRow("no bytes are not null") << "BLOB" << "x''" << QVariant(QByteArray(""));
    // With no declared type, the column's type follows its first value: date-shaped text gives a
    // date, a whole number gives a Float, and empty text gives null.
    QTest::newRow("expression, date") << "" << "'2026-12-15 08:30:05'"
                                      << QVariant(local(2026, 12, 15, 8, 30, 5));
    QTest::newRow("expression, whole number") << "" << "7" << QVariant(7.0);
    QTest::newRow("expression, decimal") << "" << "1.5" << QVariant(1.5);
    QTest::newRow("expression, empty text") << "" << "''" << QVariant();
    QTest::newRow("expression, text") << "" << "'ok'" << QVariant("ok");
}

// Each value between two others, read out of order and again on the next row, so that finding
// a value in the packed row from the last one found is exercised both ways.
void TestQuery::storedValues()
{
    QFETCH(QString, declared);
    QFETCH(QString, stored);
    QFETCH(QVariant, expected);
    QString sql;
    // c is read twice with id between the two, over two rows, so each value sits between two
    // others in the packed row.
    if (declared.isEmpty()) {
        sql = QString("select %1 c, 1 id, %1 c2 from dual union all select %1, 2, %1 from dual").arg(stored);
    } else {
        m_file->exec(QString("CREATE TABLE t (id INTEGER, c %1); INSERT INTO t VALUES (1, %2), (2, %2);")
                         .arg(declared, stored));
        sql = "select c, id, c c2 from t order by id";
    }
    db::Query* q = query(sql);
    q->open();
    QCOMPARE(q->fieldCount(), 3);
    testdb::compareExactly(q->field(2).value(), expected);
    testdb::compareExactly(q->field(0).value(), expected);
    QCOMPARE(q->field(1).asInteger(), qint64(1));
    q->next();
    QCOMPARE(q->field(1).asInteger(), qint64(2));
    testdb::compareExactly(q->field(0).value(), expected);
    testdb::compareExactly(q->field(2).value(), expected);
    // valueAt reads a cell by its indexes after the cursor has moved on, not through the current
    // field.
    testdb::compareExactly(q->valueAt(0, 2), expected);
    testdb::compareExactly(q->valueAt(0, 0), expected);
    q->close();
    q->open(); // the fields of the last open, taken again, read the same
    testdb::compareExactly(q->field(0).value(), expected);
}

void TestQuery::binding_data()
{
    // The value is bound as is, and its stored form is read straight from the file. Empty text
    // binds null, numeric text stays text, a bare date gains midnight, bool binds the integer 1,
    // and bytes stay a blob.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored"); // typeof:value as SQLite keeps it
    QTest::newRow("null") << QVariant() << "null:";
    QTest::newRow("empty text is null") << QVariant(QString("")) << "null:";
    QTest::newRow("text") << QVariant("abc") << "text:abc";
    QTest::newRow("numeric text stays text") << QVariant("12") << "text:12";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)))
                               << "text:2024-01-02 03:04:05";
    QTest::newRow("date") << QVariant(QDate(2024, 1, 2)) << "text:2024-01-02 00:00:00";
    QTest::newRow("bool") << QVariant(true) << "integer:1";
    QTest::newRow("double") << QVariant(2.5) << "real:2.5";
    QTest::newRow("int64") << QVariant(qint64(7)) << "integer:7";
    QTest::newRow("int") << QVariant(int(-3)) << "integer:-3";
    QTest::newRow("bytes") << QVariant(QByteArray("ab")) << "blob:ab";
}

void TestQuery::binding()
{
    QFETCH(QVariant, value);
    db::Query* q = query("insert into v (x) values (:x)");
    q->params()[0].setValue(value);
    q->execSQL();
    QCOMPARE(q->rowsAffected(), 1);
    // coalesce turns a null into an empty string, so the null row reads "null:".
    QTEST(m_file->scalar("select typeof(x) || ':' || coalesce(x, '') from v"), "stored");
}

void TestQuery::dateRoundTrip()
{
    // A date read by one query and bound into another must be written back in the same text form
    // the item had.
    db::Query* read = query("select born from item where id = 1");
    read->open();
    db::Query* write = query("update item set born = :born where id = 2");
    write->paramByName("born").setValue(read->fieldByName("BORN").value());
    write->execSQL();
    QCOMPARE(m_file->scalar("select born from item where id = 2"), QString("2024-01-02 03:04:05"));
}

void TestQuery::textChangeClosesAndKeepsValues()
{
    db::Query* q = query("select id from item where id >= :a and name <> :b");
    q->paramByName("a").setAsFloat(2);
    q->paramByName("b").setAsString("x");
    q->open();
    // With items 1 to 3, the filter id >= 2 with a name other than "x" gives 2 rows.
    QCOMPARE(q->recordCount(), 2);
    // Changing the text closes the query and parses the names again. A value is kept where a new
    // name matches an old one without case (a to A), while c is new and null.
    q->setSqlText("select id from item where id >= :A and id <= :c");
    QVERIFY(!q->active());
    QCOMPARE(q->params().names(), (QStringList{"A", "c"}));
    QCOMPARE(q->paramByName("a").value(), QVariant(2.0));
    QVERIFY(q->paramByName("c").isNull());
    q->paramByName("c").setAsFloat(2);
    q->open();
    // Now id lies between 2 and 2: one row.
    QCOMPARE(q->recordCount(), 1);
    // addSql appends a line, so sql() now holds two, and it closes the query as setSqlText does.
    // The added "or id = 3" brings the count back to 2.
    q->addSql("or id = 3");
    QVERIFY(!q->active());
    QCOMPARE(q->sql().size(), 2);
    q->open();
    QCOMPARE(q->recordCount(), 2);
}

void TestQuery::preparedStatementIsReused()
{
    db::Query* q = query("select name from item where id = :id");
    // The prepared statement survives each close, and new bind values reach it on each open,
    // whatever the order of ids.
    q->prepare();
    QVERIFY(q->prepared());
    for (int id : {3, 1, 2}) {
        q->paramByName("id").setAsFloat(id);
        q->open();
        QCOMPARE(q->fieldByName("NAME").asString(), QString("item%1").arg(id));
        q->close();
        QVERIFY(q->prepared());
    }
    // Only unprepare drops the statement.
    q->unprepare();
    QVERIFY(!q->prepared());
}

// A second cursor of the same statement: the same rows, the declared type of a computed
// column, and the original left where it was; a null parameter stays bound, as null.
void TestQuery::statementCopyReadsTheSameRows()
{
    db::Query* q = query("select id, name, price * :f as total from item\n"
                         "where id >= :a and (:b is null or name = :b) order by id desc");
    q->paramByName("a").setAsFloat(2);
    q->paramByName("f").setAsFloat(10);
    // b is null, so (:b is null or name = :b) holds for every row and only id >= 2 filters: items
    // 3 and 2, in that order.
    q->paramByName("b").clear();
    // Gives the computed column a type, which the copy must report as well.
    q->declareField("TOTAL", db::FieldType::Float);
    q->open();
    q->next();
    // After next() the original stands on its second row. The copy is built closed, with the same
    // database name and text.
    const std::unique_ptr<db::Query> copy = q->statementCopy();
    QVERIFY(!copy->active());
    QCOMPARE(copy->databaseName(), q->databaseName());
    QCOMPARE(copy->sql(), q->sql());
    copy->setUniDirectional(true);
    copy->open();
    QCOMPARE(copy->fieldByName("TOTAL").dataType(), db::FieldType::Float);
    QStringList rows;
    for (; !copy->eof(); copy->next())
        rows << copy->fieldByName("NAME").asString() + "=" + QString::number(copy->fieldByName("TOTAL").asFloat());
    QCOMPARE(rows, (QStringList{"item3=15", "item2=10"}));
    // recNo counts from zero: 1 is the second row, item2, where the original was left.
    QCOMPARE(q->recNo(), 1);
    QCOMPARE(q->fieldByName("NAME").asString(), QString("item2"));
    // The copy's values are its own: changing one does not touch the other.
    copy->close();
    copy->paramByName("a").setAsFloat(3);
    QCOMPARE(q->paramByName("a").value(), QVariant(2.0));
}

void TestQuery::optionalFilterFollowsItsBind_data()
{
    // Runs the same checks twice: once with one Query kept prepared, once with a fresh Query for
    // each run.
    QTest::addColumn<bool>("prepared");
    QTest::newRow("kept prepared") << true;
    QTest::newRow("from the connection's cache") << false;
}

// One text, its bind null and a value in turn: each run reads its own plan, never the last
// run's (a null plan run with a value would list every priced item).
void TestQuery::optionalFilterFollowsItsBind()
{
    QFETCH(bool, prepared);
    // With item 2's price null, price = nvl(null, price) becomes null = null for it, which is not
    // true. A null bind therefore gives items 1 and 3, not every item.
    query("update item set price = null where id = 2")->execSQL();
    const QString sql = "select id from item where price = nvl(:p, price) and qty <= :q order by id";
    db::Query* q = query(sql);
    if (prepared)
        q->prepare();
    const QVariant null;
    const QList<std::pair<QVariant, QString>> runs = {
        {null, "1,3"}, {1.5, "3"}, {null, "1,3"}, {QString(), "1,3"}, {0.5, "1"}, {7, ""}, {null, "1,3"}};
    for (const auto& [price, ids] : runs) {
        // A new Query each time, so the statement comes from what the connection keeps, not from
        // this query.
        if (!prepared)
            q = query(sql);
        q->paramByName("p").setValue(price);
        q->paramByName("q").setAsInteger(3);
        q->open();
        QStringList found;
        for (; !q->eof(); q->next())
            found << q->fieldByName("ID").asString();
        QCOMPARE(found.join(','), ids);
        q->close();
    }
}

void TestQuery::openingANonQueryRunsNothing()
{
    db::Query* q = query("delete from item");
    // open refuses a statement that returns no rows and runs none of it: all three items are still
    // there, and execSQL then deletes all 3.
    QVERIFY_THROWS_EXCEPTION(db::Error, q->open());
    QVERIFY(!q->active());
    QCOMPARE(m_file->scalar("select count(*) from item"), QString("3"));
    q->execSQL();
    QCOMPARE(q->rowsAffected(), 3);
}

void TestQuery::errorsAreDbErrors()
{
    // Returns the code of the db::Error the call throws, or -1 when it throws none.
    const auto oraCode = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const db::Error& e) {
            return e.oraCode();
        }
        return -1;
    };
    // A missing table and a duplicate key each come back with their own code.
    QCOMPARE(oraCode([&] { query("select * from missing_table")->open(); }), 942);
    db::Query* dup = query("insert into item (id, name) values (1, 'dup')");
    QCOMPARE(oraCode([&] { dup->execSQL(); }), 1);
    dup->setSqlText("insert into item (id, name) values (9, 'ok')"); // the query stays usable
    dup->execSQL();
    QCOMPARE(m_file->scalar("select count(*) from item"), QString("4"));
}

void TestQuery::emptyText()
{
    // Empty text fails with db::Error both ways instead of doing nothing.
    db::Query* q = query("");
    QVERIFY_THROWS_EXCEPTION(db::Error, q->open());
    QVERIFY_THROWS_EXCEPTION(db::Error, q->execSQL());
}

QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"
