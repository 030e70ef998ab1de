// The cached-update cycle on the embedded store: OLD_ parameters, commit, cancel, a failed
// apply that the caller rolls back.
#include "tests/support/support_db.h"

#include <QThread>

#include "platform/db/database.h"
#include "platform/db/sqlite/column_rules.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"

#include <QtTest>
#include <sqlite3.h>

class TestCachedUpdates : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void applyWithOldValues();
    void unmatchedParameterIsNull();
    void failedApplyIsRolledBack();
    void cancelUpdates();
    void inMemoryRowSetFromDual();
    void updateObjectOnAnotherComponent();
    void withoutCachedUpdatesPostWritesAtOnce();
    void textThatIsNoDateFailsTheApply();
    void saveWhileAnotherProgramWrote();

private:
    void openItems();
    // Reads the ids straight from the file rather than through the query, so it shows what was
    // actually written; the ordered subquery gives text such as 1,2,3.
    QString ids() const { return m_file->scalar("select group_concat(id, ',') from (select id from item order by id)"); }
    std::unique_ptr<testdb::TempDb> m_file;
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<db::Query> m_q;
    db::UpdateSQL m_upd;
};

// Runs before each slot: a new file with three items and a query with cached updates that takes
// its statements from m_upd.
void TestCachedUpdates::init()
{
    m_file = std::make_unique<testdb::TempDb>(testdb::itemSchema(3));
    m_db = std::make_unique<db::Database>();
    m_db->setDatabaseName("Data_Base");
    m_db->setParams(m_file->params());
    // Assigning a fresh UpdateSQL undoes whatever a previous slot changed, such as databaseName or
    // a replaced modifySQL.
    m_upd = db::UpdateSQL();
    m_upd.insertSQL = {"insert into item (id, name, price)", "values (:id, :name, :price)"};
    // old_id is the key as it was read, so a row whose id changed is still found; the OLD_ID
    // spelling in deleteSQL shows that the prefix matches in either case.
    m_upd.modifySQL = {"update item set id = :id, name = :name, price = :price",
                       "where id = :old_id"};
    m_upd.deleteSQL = {"delete from item where id = :OLD_ID"};
    m_q = std::make_unique<db::Query>();
    m_q->setDatabaseName("Data_Base");
    m_q->setSqlText("select id, name, price from item order by id");
    m_q->setCachedUpdates(true);
    m_q->setUpdateObject(&m_upd);
}

void TestCachedUpdates::cleanup()
{
    // Released in order: the query first, then the connection, then the file.
    m_q.reset();
    m_db.reset();
    m_file.reset();
}

void TestCachedUpdates::openItems()
{
    m_q->open();
    QCOMPARE(m_q->recordCount(), 3);
    m_q->first();
}

void TestCachedUpdates::applyWithOldValues()
{
    openItems();
    m_q->edit();
    m_q->fieldByName("ID").setValue(10); // a key change needs the old key
    m_q->fieldByName("NAME").setValue("ten");
    m_q->post();
    m_q->next();
    m_q->deleteRecord(); // item2
    m_q->append();
    m_q->fieldByName("ID").setValue(4);
    m_q->fieldByName("NAME").setValue("four");
    m_q->fieldByName("PRICE").setValue(0.25);
    m_q->post();
    QVERIFY(m_q->updatesPending());
    // With cached updates, post changes only the query's rows; the file is untouched until
    // applyUpdates.
    QCOMPARE(ids(), QString("1,2,3")); // nothing written yet

    m_db->startTransaction();
    // The order is apply inside the caller's transaction, commit the database, then commitUpdates
    // to clear the pending changes.
    m_q->applyUpdates();
    m_db->commit();
    m_q->commitUpdates();
    QVERIFY(!m_q->updatesPending());
    QCOMPARE(ids(), QString("3,4,10"));
    // The price was never edited, so 0.5 is row 1's price written back unchanged by the modify
    // statement.
    QCOMPARE(m_file->scalar("select name || ':' || price from item where id = 10"),
             QString("ten:0.5"));
    QCOMPARE(m_file->scalar("select price from item where id = 4"), QString("0.25"));
    // Of three rows, one was changed, one deleted and one appended, so three remain.
    QCOMPARE(m_q->recordCount(), 3); // rows stay as posted
}

void TestCachedUpdates::unmatchedParameterIsNull()
{
    // A parameter with no matching field binds NULL instead of failing, so this update clears the
    // price.
    m_upd.modifySQL = {"update item set price = :no_such_field where id = :old_id"};
    openItems();
    m_q->edit();
    m_q->fieldByName("NAME").setValue("x");
    m_q->post();
    m_q->applyUpdates();
    QCOMPARE(m_file->scalar("select price from item where id = 1"), QString("<null>"));
}

void TestCachedUpdates::failedApplyIsRolledBack()
{
    openItems();
    m_q->append();
    m_q->fieldByName("ID").setValue(5);
    m_q->fieldByName("NAME").setValue("five");
    m_q->post();
    m_q->append();
    // Row 5 is applied first and succeeds, then row 6 fails, so row 5 disappears only because of
    // the rollback.
    m_q->fieldByName("ID").setValue(6); // NAME missing: not null violated
    m_q->post();

    m_db->startTransaction();
    try {
        m_q->applyUpdates();
        QFAIL("no error");
    } catch (const db::Error& e) {
        QCOMPARE(e.oraCode(), 1400); // cannot insert NULL
        // After the rollback the cached changes are still pending, so the same set can be applied
        // again.
        m_db->rollback();
    }
    QVERIFY(!m_db->inTransaction());
    QVERIFY(m_q->updatesPending());
    QCOMPARE(ids(), QString("1,2,3")); // the first insert is undone too

    // Corrected and saved again: both rows go in once.
    m_q->last();
    // The current row is 6, the one whose NAME was missing.
    m_q->edit();
    m_q->fieldByName("NAME").setValue("six");
    m_q->post();
    m_db->startTransaction();
    m_q->applyUpdates();
    m_db->commit();
    m_q->commitUpdates();
    // Row 5 appears once: the failed apply did not count it as written.
    QCOMPARE(ids(), QString("1,2,3,5,6"));
}

void TestCachedUpdates::cancelUpdates()
{
    openItems();
    m_q->edit();
    m_q->fieldByName("NAME").setValue("changed");
    m_q->post();
    m_q->next();
    m_q->deleteRecord();
    m_q->append();
    m_q->fieldByName("ID").setValue(7);
    m_q->post();
    // Drops the edit, the delete and the append together, which restores the rows as they were
    // read.
    m_q->cancelUpdates();
    QVERIFY(!m_q->updatesPending());
    QStringList names;
    for (m_q->first(); !m_q->eof(); m_q->next())
        names << m_q->fieldByName("NAME").asString();
    QCOMPARE(names, (QStringList{"item1", "item2", "item3"}));
    // With nothing pending, applyUpdates writes nothing and the ids stay 1,2,3.
    m_q->applyUpdates(); // nothing left to write
    QCOMPARE(ids(), QString("1,2,3"));
}

void TestCachedUpdates::inMemoryRowSetFromDual()
{
    db::UpdateSQL inert;
    // Statements made only of a comment or blanks; the apply below goes through with them, which
    // leaves a row set kept in memory only.
    inert.insertSQL = {"/* nada */"};
    inert.modifySQL = {"-- nada"};
    inert.deleteSQL = {" "};
    db::Query q;
    q.setDatabaseName("Data_Base");
    // where 1 = 0 returns no rows but still gives the column names and types, here strings built
    // by rpad.
    q.setSql({"select  rpad(' ',2) conector, ", "           rpad(' ',30) campo,",
              "           rpad(' ',15) operador,", "           rpad(' ',40) valor1,",
              "           rpad(' ',40) valor2", "    from dual", "where 1 = 0"});
    q.setCachedUpdates(true);
    q.setUpdateObject(&inert);
    q.open();
    QVERIFY(q.isEmpty());
    QCOMPARE(q.fieldNames(), (QStringList{"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"}));
    // The lower-case campo still finds the upper-case field.
    QCOMPARE(q.fieldByName("campo").dataType(), db::FieldType::String);
    q.append();
    q.fieldByName("CAMPO").setValue("PLACA");
    q.fieldByName("VALOR1").setValue("ABC");
    q.post();
    q.append();
    q.fieldByName("CAMPO").setValue("DATA");
    q.post();
    q.first();
    q.deleteRecord();
    m_db->startTransaction();
    q.applyUpdates();
    m_db->commit();
    q.commitUpdates();
    // Of the two appended rows the first was deleted, which leaves DATA.
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.fieldByName("CAMPO").asString(), QString("DATA"));
}

void TestCachedUpdates::updateObjectOnAnotherComponent()
{
    db::Database other;
    other.setDatabaseName("Other");
    other.setParams(m_file->params());
    // The lower-case other still matches the Database named Other, and applying through it
    // connects that database.
    m_upd.databaseName = "other";
    openItems();
    m_q->deleteRecord();
    m_q->applyUpdates();
    QVERIFY(other.connected());
    QCOMPARE(ids(), QString("2,3"));
}

void TestCachedUpdates::withoutCachedUpdatesPostWritesAtOnce()
{
    // Without cached updates, each post and each delete reaches the file at once.
    m_q->setCachedUpdates(false);
    openItems();
    m_q->edit();
    m_q->fieldByName("NAME").setValue("direct");
    m_q->post();
    QVERIFY(!m_q->updatesPending());
    QCOMPARE(m_file->scalar("select name from item where id = 1"), QString("direct"));
    m_q->edit();
    m_q->fieldByName("NAME").setValue(QVariant());
    // A post that the store refuses throws and leaves the query in Edit, so the caller can correct
    // the row or cancel.
    QVERIFY_THROWS_EXCEPTION(db::Error, m_q->post()); // not null: stays in edit
    QCOMPARE(m_q->state(), db::DataSetState::Edit);
    m_q->cancel();
    // cancel puts row 1 back before the delete, which then removes it from the file at once.
    m_q->deleteRecord();
    QCOMPARE(ids(), QString("2,3"));
}

// The update statement puts a text field into a DATE column: refused when it is written, not
// kept to break every later read of the row.
void TestCachedUpdates::textThatIsNoDateFailsTheApply()
{
    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open(m_file->path().toUtf8().constData(), &raw), SQLITE_OK);
    // The column rules are installed through a separate connection that is closed at once; the
    // test relies on them also holding for the query's own connection.
    db::sqlite::installColumnRules(raw);
    sqlite3_close(raw);
    // born is a date column, and NAME's text goes into it.
    m_upd.modifySQL = {"update item set born = :name where id = :old_id"};
    openItems();
    m_q->edit();
    m_q->fieldByName("NAME").setValue("garbage");
    m_q->post();
    m_db->startTransaction();
    try {
        m_q->applyUpdates();
        QFAIL("no error");
    } catch (const db::Error& e) {
        QCOMPARE(e.oraCode(), 1858);
        m_db->rollback();
    }
    // After the rollback the row keeps its earlier born value.
    QCOMPARE(m_file->scalar("select born from item where id = 1"), QString("2024-01-02 03:04:05"));
}

// The screen's pattern with another workstation on the file: a list open part-way, another
// program commits, then this one saves. The open list must not stop the save (SQLite would
// refuse the write lock at once to a connection still reading, busy timeout or not), and goes
// on with its rows after it.
void TestCachedUpdates::saveWhileAnotherProgramWrote()
{
    // The query's connection is still in the middle of a read, which is the situation the save
    // must survive.
    m_q->open(); // one row read, the rest still to come
    // Another connection changes row 3, which the query has not fetched yet.
    m_file->exec("update item set name = 'other' where id = 3");
    m_q->edit();
    m_q->fieldByName("NAME").setValue("mine");
    m_q->post();
    {
        // Another program holds the write lock for a moment: the save waits for it.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(m_file->path().toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock now, so startTransaction below must wait until the
        // thread commits.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::unique_ptr<QThread> releaser(QThread::create([other] {
            // The lock is held for 300 ms, and the test expects startTransaction to wait through
            // it rather than fail.
            QThread::msleep(300);
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        }));
        releaser->start();
        m_db->startTransaction();
        // Waiting for the thread before closing means the other connection is not closed while the
        // thread may still be using it.
        releaser->wait();
        sqlite3_close(other);
    }
    m_q->applyUpdates();
    m_db->commit();
    m_q->commitUpdates();
    QCOMPARE(m_file->scalar("select name from item where id = 1"), QString("mine"));
    QStringList names;
    for (m_q->first(); !m_q->eof(); m_q->next())
        names << m_q->fieldByName("NAME").asString();
    // Rows fetched after the save show the other program's change to row 3, so the list kept
    // reading from the current file.
    QCOMPARE(names, (QStringList{"mine", "item2", "other"}));
}

QTEST_GUILESS_MAIN(TestCachedUpdates)
#include "test_cached_updates.moc"
