// Queries on the embedded store: field names and types, parameter binding, text changes,
// prepared statements.
#include "tests/support/support_db.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QtTest>

Q_DECLARE_METATYPE(db::FieldType)

class TestQuery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fieldNamesAndTypes_data();
    void fieldNamesAndTypes();
    void values();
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
    m_queries.clear();
    m_db.reset();
    m_file.reset();
}

db::Query* TestQuery::query(const QString& sql)
{
    m_queries.push_back(std::make_unique<db::Query>());
    db::Query* q = m_queries.back().get();
    q->setDatabaseName("Data_Base");
    q->setSqlText(sql);
    return q;
}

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
    QCOMPARE(q->findField(name.toLower()), &q->field(0));
}

void TestQuery::values()
{
    db::Query* q = query("select id, name, price, qty, born, photo from item where id = :id");
    q->paramByName("ID").setAsFloat(3);
    q->open();
    QCOMPARE(q->fieldByName("id").value(), QVariant(3.0));
    QCOMPARE(q->fieldByName("name").value(), QVariant("item3"));
    QCOMPARE(q->fieldByName("price").asFloat(), 1.5);
    QCOMPARE(q->fieldByName("qty").value(), QVariant(qint64(3)));
    QCOMPARE(q->fieldByName("born").asDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    QVERIFY(q->fieldByName("photo").isNull());
    QCOMPARE(q->fieldByName("photo").asString(), QString());
    QCOMPARE(q->recordCount(), 1);
}

void TestQuery::binding_data()
{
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
    QTEST(m_file->scalar("select typeof(x) || ':' || coalesce(x, '') from v"), "stored");
}

void TestQuery::dateRoundTrip()
{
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
    QCOMPARE(q->recordCount(), 2);
    q->setSqlText("select id from item where id >= :A and id <= :c");
    QVERIFY(!q->active());
    QCOMPARE(q->params().names(), (QStringList{"A", "c"}));
    QCOMPARE(q->paramByName("a").value(), QVariant(2.0));
    QVERIFY(q->paramByName("c").isNull());
    q->paramByName("c").setAsFloat(2);
    q->open();
    QCOMPARE(q->recordCount(), 1);
    q->addSql("or id = 3");
    QVERIFY(!q->active());
    QCOMPARE(q->sql().size(), 2);
    q->open();
    QCOMPARE(q->recordCount(), 2);
}

void TestQuery::preparedStatementIsReused()
{
    db::Query* q = query("select name from item where id = :id");
    q->prepare();
    QVERIFY(q->prepared());
    for (int id : {3, 1, 2}) {
        q->paramByName("id").setAsFloat(id);
        q->open();
        QCOMPARE(q->fieldByName("NAME").asString(), QString("item%1").arg(id));
        q->close();
        QVERIFY(q->prepared());
    }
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
    q->paramByName("b").clear();
    q->declareField("TOTAL", db::FieldType::Float);
    q->open();
    q->next();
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
    QCOMPARE(q->recNo(), 1);
    QCOMPARE(q->fieldByName("NAME").asString(), QString("item2"));
    // The copy's values are its own: changing one does not touch the other.
    copy->close();
    copy->paramByName("a").setAsFloat(3);
    QCOMPARE(q->paramByName("a").value(), QVariant(2.0));
}

void TestQuery::optionalFilterFollowsItsBind_data()
{
    QTest::addColumn<bool>("prepared");
    QTest::newRow("kept prepared") << true;
    QTest::newRow("from the connection's cache") << false;
}

// One text, its bind null and a value in turn: each run reads its own plan, never the last
// run's (a null plan run with a value would list every priced item).
void TestQuery::optionalFilterFollowsItsBind()
{
    QFETCH(bool, prepared);
    query("update item set price = null where id = 2")->execSQL();
    const QString sql = "select id from item where price = nvl(:p, price) and qty <= :q order by id";
    db::Query* q = query(sql);
    if (prepared)
        q->prepare();
    const QVariant null;
    const QList<std::pair<QVariant, QString>> runs = {
        {null, "1,3"}, {1.5, "3"}, {null, "1,3"}, {QString(), "1,3"}, {0.5, "1"}, {7, ""}, {null, "1,3"}};
    for (const auto& [price, ids] : runs) {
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
    QVERIFY_THROWS_EXCEPTION(db::Error, q->open());
    QVERIFY(!q->active());
    QCOMPARE(m_file->scalar("select count(*) from item"), QString("3"));
    q->execSQL();
    QCOMPARE(q->rowsAffected(), 3);
}

void TestQuery::errorsAreDbErrors()
{
    const auto oraCode = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const db::Error& e) {
            return e.oraCode();
        }
        return -1;
    };
    QCOMPARE(oraCode([&] { query("select * from missing_table")->open(); }), 942);
    db::Query* dup = query("insert into item (id, name) values (1, 'dup')");
    QCOMPARE(oraCode([&] { dup->execSQL(); }), 1);
    dup->setSqlText("insert into item (id, name) values (9, 'ok')"); // the query stays usable
    dup->execSQL();
    QCOMPARE(m_file->scalar("select count(*) from item"), QString("4"));
}

void TestQuery::emptyText()
{
    db::Query* q = query("");
    QVERIFY_THROWS_EXCEPTION(db::Error, q->open());
    QVERIFY_THROWS_EXCEPTION(db::Error, q->execSQL());
}

QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"
