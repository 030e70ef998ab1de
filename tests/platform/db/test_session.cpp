// Connections by handle, database components, attaching and detaching, after-connect,
// transactions.
#include "tests/support/support_db.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QtTest>

using db::Session;

// Each slot runs against the process-wide default session. Every case that opens a handle with
// openConnection closes it with closeConnection before it returns, so later cases start without
// leftover connections from it.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void unknownHandleIsASessionMismatch();
    void handlesAreNotReused();
    void missingFileIsAnOracleError();
    void userNameInCapitals();
    void databaseNamesIgnoreCase();
    void queryOpensAClosedDatabaseAndRunsAfterConnect();
    void failingAfterConnectClosesTheConnection();
    void attachRunsNoAfterConnect();
    void attachAndDetachAgain();
    void attachToUnknownHandleFails();
    void closingTheHandleDetachesComponents();
    void closeClosesDataSets();
    void transactions();
    void rollbackKeepsOpenCursorsReadable();
    void pinnedClock();
};

// Asking for a handle the session never issued throws instead of returning a connection. The
// message must begin with the mismatch wording and quote the number. The failed lookup must not
// leave the handle registered.
void TestSession::unknownHandleIsASessionMismatch()
{
    try {
        Session::defaultSession().connection(12345);
        QFAIL("no error");
    } catch (const db::Error& e) {
        QVERIFY2(e.message().startsWith("Session mismatch"), qPrintable(e.message()));
        QVERIFY(e.message().contains("12345"));
    }
    QVERIFY(!Session::defaultSession().owns(12345));
}

// Closing a handle and then opening the same file again must give a new number. The old number
// then behaves like an unknown one: it is not owned, and looking it up throws.
void TestSession::handlesAreNotReused()
{
    testdb::TempDb file(testdb::itemSchema(1));
    Session& s = Session::defaultSession();
    const db::Handle a = s.openConnection(file.params());
    // The test only requires issued handles to be above 1000; it does not fix the exact value.
    QVERIFY(a > 1000);
    s.closeConnection(a);
    const db::Handle b = s.openConnection(file.params());
    QVERIFY(b != a);
    QVERIFY(!s.owns(a));
    QVERIFY_THROWS_EXCEPTION(db::Error, s.connection(a));
    s.closeConnection(b);
}

// A path that cannot be opened and an empty parameter list both give code 12154. This is the same
// code the SQLite dialect uses for "unable to open database file".
void TestSession::missingFileIsAnOracleError()
{
    for (const QStringList& params : {QStringList{"SERVER NAME=/nonexistent/x.db"}, QStringList{}}) {
        try {
            Session::defaultSession().openConnection(params);
            QFAIL("no error");
        } catch (const db::Error& e) {
            QCOMPARE(e.oraCode(), 12154);
        }
    }
}

void TestSession::userNameInCapitals()
{
    testdb::TempDb file(testdb::itemSchema(1));
    Session& s = Session::defaultSession();
    // The user name in the params comes back upper-cased in the connection context, non-ASCII
    // letters included, so the conversion goes beyond ASCII.
    const db::Handle h = s.openConnection(file.params("joão"));
    QCOMPARE(s.connection(h).context().userName, QString("JOÃO"));
    s.closeConnection(h);
}

// A Database can be found under any letter case of the name set on it, and an unregistered name
// gives null.
void TestSession::databaseNamesIgnoreCase()
{
    db::Database d;
    d.setDatabaseName("Data_Base");
    QCOMPARE(Session::defaultSession().findDatabase("data_base"), &d);
    QCOMPARE(Session::defaultSession().findDatabase("DATA_BASE"), &d);
    QVERIFY(!Session::defaultSession().findDatabase("other"));
    db::Query q;
    q.setDatabaseName("nobody");
    // Setting an unknown database name on a query is accepted; only asking for its database
    // throws.
    QVERIFY_THROWS_EXCEPTION(db::Error, q.database());
}

// Opening a query on a database component that is not yet connected connects it with its own
// params, makes it the owner and runs afterConnect once. The query names the database in a
// different case.
void TestSession::queryOpensAClosedDatabaseAndRunsAfterConnect()
{
    testdb::TempDb file(testdb::itemSchema(3));
    db::Database d;
    d.setDatabaseName("Data_Base");
    d.setDriverName("ORACLE");
    d.setParams(file.params());
    int runs = 0;
    // The event sees the component already connected and runs a nested query on the same name.
    // That nested query must not fire afterConnect a second time.
    d.afterConnect = [&runs](db::Database& self) {
        ++runs;
        QVERIFY(self.connected());
        db::Query q; // the event works on the connection being opened
        q.setDatabaseName("Data_Base");
        q.setSqlText("update item set name = 'after' where id = 1");
        q.execSQL();
    };
    db::Query q;
    q.setDatabaseName("data_base");
    q.setSqlText("select name from item order by id");
    q.open();
    // runs is 1, not 2, after both the nested query in afterConnect and the outer open.
    QCOMPARE(runs, 1);
    QVERIFY(d.connected());
    QVERIFY(d.ownsConnection());
    // The select reads "after" because afterConnect completed its update before the outer query
    // ran.
    QCOMPARE(q.fieldByName("NAME").asString(), QString("after"));
    q.close();
    // Reopening on a database that is still connected does not run afterConnect again, so runs
    // stays 1.
    q.open();
    QCOMPARE(runs, 1);
}

// An exception thrown by afterConnect reaches the caller of q.open with its code intact. The new
// connection is closed and the query is not active.
void TestSession::failingAfterConnectClosesTheConnection()
{
    testdb::TempDb file(testdb::itemSchema(1));
    db::Database d;
    d.setDatabaseName("Data_Base");
    d.setParams(file.params());
    d.afterConnect = [](db::Database&) { throw db::Error(1031, "insufficient privileges"); };
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.setSqlText("select * from item");
    try {
        q.open();
        QFAIL("no error");
    } catch (const db::Error& e) {
        QCOMPARE(e.oraCode(), 1031);
    }
    QVERIFY(!d.connected());
    QVERIFY(!q.active());
}

// attach adopts a handle opened by the session: the component is connected and reports the same
// handle, but does not own it. Neither attach nor a query's open runs afterConnect.
void TestSession::attachRunsNoAfterConnect()
{
    testdb::TempDb file(testdb::itemSchema(1));
    const db::Handle h = Session::defaultSession().openConnection(file.params());
    db::Database d;
    d.setDatabaseName("Data_Base");
    int runs = 0;
    d.afterConnect = [&runs](db::Database&) { ++runs; };
    d.attach(h);
    QVERIFY(d.connected());
    QVERIFY(!d.ownsConnection());
    QCOMPARE(d.handle(), h);
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.setSqlText("select count(*) from item");
    q.open();
    QCOMPARE(runs, 0);
    // Here the component is detached before the owner closes the handle;
    // closingTheHandleDetachesComponents covers the opposite order.
    d.detach();
    Session::defaultSession().closeConnection(h);
}

void TestSession::attachAndDetachAgain()
{
    testdb::TempDb file(testdb::itemSchema(2));
    Session& s = Session::defaultSession();
    const db::Handle h = s.openConnection(file.params());
    db::Database d;
    d.setDatabaseName("Data_Base");
    d.attach(h);
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.setSqlText("delete from item where id = :id");
    // The id parameter is set as the float 1, and the delete still matches exactly one row.
    q.paramByName("id").setAsFloat(1);
    // The query is prepared explicitly while attached, so the second execSQL after re-attaching
    // runs the same prepared statement.
    q.prepare();
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 1);

    db::Query open;
    open.setDatabaseName("Data_Base");
    open.setSqlText("select * from item");
    open.open();
    // Detaching closes the data sets that use the component, but the session keeps the connection,
    // which can still run statements directly.
    d.detach();
    QVERIFY(!d.connected());
    QVERIFY(!open.active()); // data sets close with the component's connection
    // The owner still uses its connection.
    QVERIFY(s.owns(h));
    auto st = s.connection(h).prepare("select count(*) from item");
    QVERIFY(st->step());
    // One of the two rows remains after the first delete.
    QCOMPARE(st->value(0).toLongLong(), 1);
    st.reset();

    d.attach(h); // the prepared statement of the same connection is used again
    q.paramByName("id").setAsFloat(2);
    // With id 2 the second row goes too, so once the handle is closed the file holds 0 rows.
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 1);
    d.detach();
    s.closeConnection(h);
    QCOMPARE(file.scalar("select count(*) from item"), QString("0"));
}

// A failed attach throws and leaves the component on the connection it already owned.
void TestSession::attachToUnknownHandleFails()
{
    testdb::TempDb file(testdb::itemSchema(1));
    db::Database d;
    d.setDatabaseName("Data_Base");
    d.setParams(file.params());
    d.open();
    const db::Handle own = d.handle();
    // 0x7fffffff, the largest signed 32-bit value, serves as a number the session has not issued.
    QVERIFY_THROWS_EXCEPTION(db::Error, d.attach(0x7fffffff));
    QCOMPARE(d.handle(), own); // left as it was
}

// Closing a handle at the session detaches every component attached to it and closes their open
// queries, without the components calling detach.
void TestSession::closingTheHandleDetachesComponents()
{
    testdb::TempDb file(testdb::itemSchema(1));
    Session& s = Session::defaultSession();
    const db::Handle h = s.openConnection(file.params());
    db::Database d;
    d.setDatabaseName("Data_Base");
    d.attach(h);
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.setSqlText("select * from item");
    q.open();
    s.closeConnection(h);
    QVERIFY(!d.connected());
    QVERIFY(!q.active());
}

// close on an owning component closes its data sets. A later open on a query reconnects through
// the component's params, as the first open did.
void TestSession::closeClosesDataSets()
{
    testdb::TempDb file(testdb::itemSchema(3));
    db::Database d;
    d.setDatabaseName("Data_Base");
    d.setParams(file.params());
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.setSqlText("select * from item");
    q.open();
    d.close();
    QVERIFY(!q.active());
    QVERIFY(!d.connected());
    q.open(); // reopens the component's own connection
    QVERIFY(d.connected());
}

// Statements outside a transaction commit at once, and a second startTransaction while one is open
// throws. commit and rollback with no transaction open do nothing.
void TestSession::transactions()
{
    testdb::TempDb file(testdb::itemSchema(1));
    db::Database d;
    d.setDatabaseName("Data_Base");
    d.setParams(file.params());
    QVERIFY(!d.inTransaction());
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.setSqlText("update item set name = :n");

    d.startTransaction();
    QVERIFY(d.inTransaction());
    QVERIFY_THROWS_EXCEPTION(db::Error, d.startTransaction());
    q.paramByName("n").setAsString("rolled back");
    q.execSQL();
    d.rollback();
    QVERIFY(!d.inTransaction());
    // The file still shows row 1's original name, item1, because the update was rolled back.
    QCOMPARE(file.scalar("select name from item"), QString("item1"));

    d.startTransaction();
    q.paramByName("n").setAsString("committed");
    q.execSQL();
    d.commit();
    QVERIFY(!d.inTransaction());
    QCOMPARE(file.scalar("select name from item"), QString("committed"));

    q.paramByName("n").setAsString("autocommitted"); // outside a transaction
    q.execSQL();
    QCOMPARE(file.scalar("select name from item"), QString("autocommitted"));
    d.commit(); // nothing to end: no error
    d.rollback();
}

// A cursor opened before a transaction keeps its place and its remaining rows after a rollback.
// With 100 rows, moveBy(9) from the first row lands on id 10, and the loop then reads ids 11 to
// 100, ending with seen at 100.
void TestSession::rollbackKeepsOpenCursorsReadable()
{
    testdb::TempDb file(testdb::itemSchema(100));
    db::Database d;
    d.setDatabaseName("Data_Base");
    d.setParams(file.params());
    db::Query list;
    list.setDatabaseName("Data_Base");
    list.setSqlText("select id from item order by id");
    list.open();
    list.moveBy(9);
    db::Query write;
    write.setDatabaseName("Data_Base");
    write.setSqlText("update item set name = 'x' where id = 1");
    d.startTransaction();
    write.execSQL();
    d.rollback();
    QCOMPARE(list.fieldByName("ID").asInteger(), 10);
    int seen = 10;
    for (list.next(); !list.eof(); list.next())
        QCOMPARE(list.fieldByName("ID").asInteger(), ++seen);
    QCOMPARE(seen, 100);
}

// pinClock makes the connection context's now() return a fixed moment. std::nullopt unpins it, and
// now() is then checked to be within five seconds of the wall clock.
void TestSession::pinnedClock()
{
    testdb::TempDb file(testdb::itemSchema(1));
    Session& s = Session::defaultSession();
    const db::Handle h = s.openConnection(file.params());
    const QDateTime at(QDate(2024, 5, 6), QTime(7, 8, 9));
    s.pinClock(h, at);
    QCOMPARE(s.connection(h).context().now(), at);
    s.pinClock(h, std::nullopt);
    QVERIFY(qAbs(s.connection(h).context().now().secsTo(QDateTime::currentDateTime())) < 5);
    s.closeConnection(h);
}

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
