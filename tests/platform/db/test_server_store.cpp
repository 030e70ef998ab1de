// The server store on PostgreSQL: logins, Oracle's errors, statement-level rollback, anonymous
// blocks, binds and column types.
#include "tests/support/support_server.h"

#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/types.h"

#include <QtTest>
#include <libpq-fe.h>

namespace {

// Password of the two test roles; every login message is checked not to contain it.
const char* const kSecret = "S3cret-of-the-test";

// Rebuilt before each test by init: one car with code 1, one trip pointing at it, a colour check
// allowing only A and B, and a new sequence.
const char* const kCars =
    "DROP SCHEMA IF EXISTS morva_fro CASCADE; CREATE SCHEMA morva_fro;"
    "CREATE TABLE morva_fro.carro(codigo numeric(10) PRIMARY KEY, placa varchar(10) NOT NULL,"
    " cor varchar(1) CONSTRAINT ck_cor CHECK (cor IN ('A', 'B')), preco numeric, visto timestamp(0),"
    " foto bytea, notas text);"
    "CREATE TABLE morva_fro.viagem(id numeric(10) PRIMARY KEY,"
    " codigo numeric(10) REFERENCES morva_fro.carro(codigo));"
    "INSERT INTO morva_fro.carro(codigo, placa, cor) VALUES(1, 'ABC', 'A');"
    "INSERT INTO morva_fro.viagem VALUES(1, 1);"
    "DROP SEQUENCE IF EXISTS morva_fro.sq_carro; CREATE SEQUENCE morva_fro.sq_carro;";

// Reads a statement to its end, giving one string per row with columns joined by '|'. A null
// prints as <null>; anything else goes through numberText.
QStringList rows(db::StoreConnection& c, const QString& sql)
{
    auto st = c.prepare(sql);
    QStringList out;
    while (st->step()) {
        QStringList cols;
        for (int i = 0; i < st->columnCount(); ++i) {
            const QVariant v = st->value(i);
            // numberText gives numbers in the plain form the expected strings use, such as 3.5 or
            // 1000.
            cols << (v.isNull() ? QStringLiteral("<null>") : db::numberText(v));
        }
        out << cols.join('|');
    }
    return out;
}

// Takes one step and gives the count of rows changed, for statements and blocks that return no
// rows.
qint64 run(db::StoreConnection& c, const QString& sql)
{
    auto st = c.prepare(sql);
    st->step();
    return st->rowsAffected();
}

// A thousand numbers: more than a first page of the store's cursors, fewer than two pages.
const char* const kNumbers =
    "DROP TABLE IF EXISTS morva_fro.numero; CREATE TABLE morva_fro.numero(n numeric(10) PRIMARY KEY);"
    "INSERT INTO morva_fro.numero SELECT g FROM generate_series(1, 1000) g;";

// Steps st count times (or to its end with -1) and gives the first column of each row.
QStringList take(db::StoreStatement& st, int count)
{
    QStringList out;
    // count is tested before step(), so a cursor read in parts is never advanced past the rows
    // asked for. With -1 the count never reaches 0, so reading goes on to the end.
    while (count-- != 0 && st.step())
        out << db::numberText(st.value(0));
    return out;
}

QStringList numbers(int from, int to)
{
    // Both ends are included: numbers(11, 1000) is 990 strings.
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    return out;
}

// Ends the connection's session from the server, as an administrator or a restart would, and
// waits until it is gone.
int backendOf(db::StoreConnection& c) { return PQbackendPID(db::postgres::nativeConnection(c)); }

void endSession(int backend)
{
    const QString pid = QString::number(backend);
    // pg_terminate_backend only signals the backend, so QTRY_COMPARE polls until the pid has left
    // pg_stat_activity.
    testserver::admin("SELECT pg_terminate_backend(" + pid + ")");
    QTRY_COMPARE(testserver::nativeRows("select count(*) from pg_stat_activity where pid = " + pid),
                 QStringList{"0"});
}

QString nativeValue(db::StoreConnection& c, const char* sql)
{
    // Runs through libpq on the store's own connection, bypassing the store. Gives the first cell,
    // or an empty string when the result holds no rows.
    PGresult* r = PQexec(db::postgres::nativeConnection(c), sql);
    const QString v = PQresultStatus(r) == PGRES_TUPLES_OK ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

QString errorOf(const std::function<void()>& f)
{
    // Gives the message of the db::Error thrown, or "no error" when the call succeeds.
    try {
        f();
    } catch (const db::Error& e) {
        return e.message();
    }
    return "no error";
}

} // namespace

// Runs against a PostgreSQL server that the test support requires. m_db is shared by every test;
// tests that need a fresh session, or one they can end, open their own connections.
class TestServerStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void login_data();
    void login();
    void selectedByAddress();
    void errors_data();
    void errors();
    void failedStatementKeepsTheTransaction();
    void blockIsOneStatement();
    void bindsAndColumns();
    void untypedMarkers_data();
    void longExpressionNames();
    void unionColumnsKeepTheirTypes();
    void cellsAgreeWithValues_data();
    void cellsAgreeWithValues();
    void blockCountsChangedRows();
    void untypedMarkers();
    void sequencesAcrossConnections();
    void pagedReadSurvives_data();
    void pagedReadSurvives();
    void pagedReadFailsLate();
    void noTransactionLeftIdle();
    void idleReadEnds();
    void branchesRepeatTheOrder_data();
    void branchesRepeatTheOrder();
    void serverEndsTheSession_data();
    void serverEndsTheSession();
    void transactionLostWithTheSession();
    void timeoutAndLockWait();
    void optionalFilterUsesTheIndex();

private:
    std::unique_ptr<db::StoreConnection> m_db;
};

void TestServerStore::initTestCase()
{
    testserver::requireCluster();
    // Package state a routine keeps; a new connection must have it as the lost one had.
    db::postgres::addSessionSetting(QStringLiteral("morva.teste"));
    // Dropping first lets CREATE ROLE succeed when a role of that name is already there.
    testserver::admin("DROP ROLE IF EXISTS morva_password_test");
    testserver::admin(QStringLiteral("CREATE ROLE morva_password_test LOGIN PASSWORD '%1'").arg(kSecret));
    testserver::admin("DROP ROLE IF EXISTS morva_sem_login");
    testserver::admin(QStringLiteral("CREATE ROLE morva_sem_login NOLOGIN PASSWORD '%1'").arg(kSecret));
    // One connection for the whole case, used by most tests.
    m_db = testserver::connect();
}

void TestServerStore::init()
{
    // A transaction left open by a failed test is rolled back before the schema is rebuilt.
    if (m_db->inTransaction())
        m_db->rollback();
    // kCars drops and recreates the schema, so each test starts from the same single car.
    db::postgres::execNative(*m_db, kCars);
}

void TestServerStore::login_data()
{
    // The error is matched as a prefix, so a row may give just the code.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("address");   // empty: the test database
    QTest::addColumn<QString>("error");     // empty: logs in
    QTest::addColumn<QString>("user");
    const QString user = "MORVA_PASSWORD_TEST";
    QTest::newRow("right password") << kSecret << "" << "" << user;
    QTest::newRow("wrong password") << "wrong-" + QString(kSecret) << ""
                                    << "ORA-01017: invalid username/password; logon denied" << user;
    QTest::newRow("no password") << "" << "" << "ORA-01017: invalid username/password; logon denied" << user;
    // The server's reason stays on the server: a stranger learns no more than from a wrong password.
    QTest::newRow("no such role") << kSecret << "" << "ORA-01017: invalid username/password; logon denied"
                                  << "MORVA_NINGUEM";
    // A role barred from logging in gets the same ORA-01017 as a wrong password.
    QTest::newRow("role that may not log in") << kSecret << "" << "ORA-01017: invalid username/password; logon denied"
                                              << "MORVA_SEM_LOGIN";
    // The secret sits inside the address itself, and the connect error must not repeat it.
    QTest::newRow("malformed address holding a secret")
        << kSecret << QString("host=/nowhere password='") + kSecret
        << "ORA-12154: TNS:could not resolve the connect identifier specified" << user;
    // Only the code is fixed; the rest of the text is not checked.
    QTest::newRow("no server there") << kSecret << "host=/nonexistent-folder port=5432 dbname=x"
                                     << "ORA-12541" << user;
}

void TestServerStore::login()
{
    QFETCH(QString, password);
    QFETCH(QString, address);
    QFETCH(QString, error);
    QFETCH(QString, user);
    // An empty address means the test server's own.
    const QString where = address.isEmpty() ? testserver::address() : address;
    const QString message = errorOf([&] {
        auto c = db::postgres::open(where, user, password, user);
        QCOMPARE(rows(*c, "select user from dual"), QStringList{user});
    });
    if (error.isEmpty())
        QCOMPARE(message, "no error");
    else
        QVERIFY2(message.startsWith(error), qPrintable(message));
    // Whether the login worked or not, the message never carries the password.
    QVERIFY(!message.contains(kSecret));
}

void TestServerStore::selectedByAddress()
{
    // The same database is reached by the keyword address and by a URI built from its dbname and
    // host values, each cut off at the next space.
    for (const QString& address : {testserver::address(),
                                   "postgresql:///" + testserver::address().section("dbname=", 1).section(' ', 0, 0)
                                       + "?host=" + testserver::address().section("host=", 1).section(' ', 0, 0)}) {
        auto c = db::openStore({"SERVER NAME=" + address, "USER NAME=tester", "PASSWORD="});
        // user reads back upper-cased, and 7 / 2 is 3.5, not integer division.
        QCOMPARE(rows(*c, "select user, 7 / 2 from dual"), QStringList{"TESTER|3.5"});
    }
}

void TestServerStore::errors_data()
{
    // Each message must match whole: the server's errors come back with Oracle's codes and texts,
    // naming the constraint, column or sequence involved.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("unique") << "insert into morva_fro.carro (codigo, placa) values (1, 'B')"
                            << "ORA-00001: unique constraint (MORVA_FRO.CARRO.CODIGO) violated";
    QTest::newRow("not null") << "insert into morva_fro.carro (codigo, placa) values (2, '')"
                              << "ORA-01400: cannot insert NULL into (\"MORVA_FRO\".\"CARRO\".\"PLACA\")";
    // placa holds 10 characters; this value has 11.
    QTest::newRow("too long") << "insert into morva_fro.carro (codigo, placa) values (2, 'ABCDEFGHIJK')"
                              << "ORA-12899: value too large for column";
    QTest::newRow("check") << "update morva_fro.carro set cor = 'Z'"
                           << "ORA-02290: check constraint (MORVA_FRO.CK_COR) violated";
    QTest::newRow("parent missing") << "insert into morva_fro.viagem (id, codigo) values (2, 9)"
                                    << "ORA-02291: integrity constraint violated - parent key not found";
    QTest::newRow("child found") << "delete morva_fro.carro where codigo = 1"
                                 << "ORA-02292: integrity constraint violated - child record found";
    // Oracle tells the two sides of a foreign key apart for an update too.
    QTest::newRow("child found by an update of the key") << "update morva_fro.carro set codigo = 7 where codigo = 1"
                                                         << "ORA-02292: integrity constraint violated - child record found";
    QTest::newRow("parent missing by an update") << "update morva_fro.viagem set codigo = 9"
                                                 << "ORA-02291: integrity constraint violated - parent key not found";
    QTest::newRow("no table") << "select * from morva_fro.nada" << "ORA-00942: table or view does not exist";
    // The unknown column is named upper-cased in quotes, with its qualifier when it has one.
    QTest::newRow("no column") << "select nada from dual" << "ORA-00904: \"NADA\": invalid identifier";
    QTest::newRow("qualified column") << "select d.nada from dual d"
                                      << "ORA-00904: \"D\".\"NADA\": invalid identifier";
    QTest::newRow("no ROWID in a sub-query") << "select rowid from (select codigo from morva_fro.carro)"
                                             << "ORA-00904: \"ROWID\": invalid identifier";
    QTest::newRow("qualified ROWID of a sub-query")
        << "select s.rowid from (select codigo from morva_fro.carro) s"
        << "ORA-00904: \"S\".\"ROWID\": invalid identifier";
    // Each of the two tables has a ROWID, so the bare one is ambiguous.
    QTest::newRow("ROWID of two tables") << "select rowid from morva_fro.carro a, morva_fro.carro b"
                                         << "ORA-00918: column ambiguously defined";
    QTest::newRow("division by zero") << "select 1 / 0 from dual" << "ORA-01476: divisor is equal to zero";
    QTest::newRow("not a number") << "select 'abc' + 1 from dual" << "ORA-01722: invalid number";
    QTest::newRow("no sequence") << "select morva_fro.sq_nada.nextval from dual"
                                 << "ORA-02289: sequence does not exist";
    // The sequence exists, but no nextval has run in this session.
    QTest::newRow("currval first")
        << "select morva_fro.sq_carro.currval from dual"
        << "ORA-08002: sequence MORVA_FRO.SQ_CARRO.CURRVAL is not yet defined in this session";
}

void TestServerStore::errors()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QCOMPARE(errorOf([&] { rows(*m_db, sql); }), message);
}

// Oracle undoes the statement that failed, not the transaction around it.
void TestServerStore::failedStatementKeepsTheTransaction()
{
    // The duplicate 2 fails while the 2 from the first insert stays, and the transaction stays
    // open. Then 3 commits along with it, giving 1, 2, 3.
    m_db->begin();
    QCOMPARE(run(*m_db, "insert into morva_fro.carro (codigo, placa) values (2, 'B')"), 1);
    QVERIFY(errorOf([&] { run(*m_db, "insert into morva_fro.carro (codigo, placa) values (2, 'C')"); })
                .startsWith("ORA-00001"));
    QVERIFY(m_db->inTransaction());
    QCOMPARE(run(*m_db, "insert into morva_fro.carro (codigo, placa) values (3, 'D')"), 1);
    m_db->commit();
    QCOMPARE(rows(*m_db, "select codigo from morva_fro.carro order by 1"), (QStringList{"1", "2", "3"}));
}

void TestServerStore::blockIsOneStatement()
{
    const QString block = "BEGIN insert into morva_fro.carro (codigo, placa) values (5, 'E');"
                          " insert into morva_fro.carro (codigo, placa) values (%1, 'F'); END;";
    // With 1, the second insert hits the existing car, and the block's first insert (5) is undone
    // with it: still one car. With 6, both go in: three cars.
    QVERIFY(errorOf([&] { run(*m_db, block.arg(1)); }).startsWith("ORA-00001"));
    QCOMPARE(rows(*m_db, "select count(*) from morva_fro.carro"), QStringList{"1"});
    run(*m_db, block.arg(6));
    QCOMPARE(rows(*m_db, "select count(*) from morva_fro.carro"), QStringList{"3"});
}

void TestServerStore::bindsAndColumns()
{
    // Markers run from ?1 to ?7 and are bound by their number, counting from 1.
    auto insert = m_db->prepare("insert into morva_fro.carro (codigo, placa, cor, preco, visto, foto, notas)"
                                " values (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert->bind(1, qint64(2));
    insert->bind(2, QString("Aferição"));
    insert->bind(3, QString(""));   // empty text is null
    insert->bind(4, 2.5);
    insert->bind(5, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    insert->bind(6, QByteArray("\x00\x01\xff", 3));
    insert->bind(7, QString("o'clock"));
    insert->step();
    QCOMPARE(insert->rowsAffected(), 1);

    auto q = m_db->prepare("select codigo, placa, cor, preco, visto, foto, notas, preco * 2 dobro"
                           " from morva_fro.carro where codigo = ?1");
    QVERIFY(q->isQuery());
    const QStringList names{"CODIGO", "PLACA", "COR", "PRECO", "VISTO", "FOTO", "NOTAS", "DOBRO"};
    // numeric(10) reads as Float, timestamp as DateTime, bytea as Blob, text as Memo, and the
    // computed DOBRO as Unknown.
    const QList<db::FieldType> types{db::FieldType::Float,    db::FieldType::String,
                                     db::FieldType::String,   db::FieldType::Float,
                                     db::FieldType::DateTime, db::FieldType::Blob,
                                     db::FieldType::Memo,     db::FieldType::Unknown};
    QCOMPARE(q->columnCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(q->column(i).name, names[i]);
        QCOMPARE(q->column(i).type, types[i]);
    }
    QCOMPARE(q->column(1).size, 10);
    // The code is bound as text and still finds the 2 in the numeric column.
    q->bind(1, QString("2"));
    QVERIFY(q->step());
    // Values keep the server's form: a whole number is a qint64, the timestamp comes back as text,
    // and 2.5 * 2 gives qint64(5).
    QCOMPARE(q->value(0), QVariant(qint64(2)));
    QCOMPARE(q->value(1), QVariant(QString("Aferição")));
    QVERIFY(q->value(2).isNull());
    QCOMPARE(q->value(3), QVariant(2.5));
    QCOMPARE(q->value(4), QVariant(QString("2024-03-15 10:30:00")));
    QCOMPARE(q->value(5), QVariant(QByteArray("\x00\x01\xff", 3)));
    QCOMPARE(q->value(6), QVariant(QString("o'clock")));
    QCOMPARE(q->value(7), QVariant(qint64(5)));
    QVERIFY(!q->step());

    // A marker that only DECODE compares with NULL has no type the server can infer: it is read
    // as text, and the others keep theirs (a number compared with a number).
    auto optional = m_db->prepare("select count(*) from morva_fro.carro where codigo = ?1"
                                  " and placa = DECODE(?2, NULL, placa, ?2)");
    optional->bind(1, qint64(2));
    // A null bind makes DECODE give placa itself, so the filter passes and car 2 counts; "Outra"
    // matches no plate, giving 0.
    optional->bind(2, QVariant());
    QVERIFY(optional->step());
    QCOMPARE(optional->value(0), QVariant(qint64(1)));
    optional->bind(2, QString("Outra"));
    QVERIFY(optional->step());
    QCOMPARE(optional->value(0), QVariant(qint64(0)));
}

// Markers the server cannot type where they first stand; the others keep their own types.
void TestServerStore::untypedMarkers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("around");
    // ?1 is only compared with null inside DECODE, so the server has nothing to type it by.
    const QString plate = "select codigo from morva_fro.carro where placa = decode(?1, null, placa, ?1)";
    // Typing a marker takes failed attempts on the server; inside a transaction (the caller's,
    // or the store's own while another query reads on) they must not spoil it.
    for (const char* around : {"alone", "in a transaction", "beside a cursor"}) {
        // Adds each case under the name "<case>, <around>".
        const auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", name, around); };
        row("DECODE of a text bind with null") << plate << QVariantList{QString("ABC")} << QStringList{"1"}
                                               << QString(around);
        row("DECODE of a text bind, null bound") << plate << QVariantList{QVariant()} << QStringList{"1"}
                                                 << QString(around);
        row("DECODE of a text bind, no match") << plate << QVariantList{QString("XYZ")} << QStringList{}
                                               << QString(around);
        row("DECODE of a number bind with null")
            << "select placa from morva_fro.carro where codigo = decode(?1, null, codigo, ?1)"
            << QVariantList{qint64(1)} << QStringList{"ABC"} << QString(around);
        // ?1 is only selected, so it has no type; ?2 is typed by codigo.
        row("a bare marker beside a number marker")
            << "select ?1 x from morva_fro.carro where codigo = ?2" << QVariantList{QString("a"), qint64(1)}
            << QStringList{"a"} << QString(around);
    }
}

void TestServerStore::untypedMarkers()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, binds);
    QFETCH(QString, around);
    db::postgres::execNative(*m_db, kNumbers);
    // A fresh connection, so every marker is typed here and not found already prepared.
    auto c = testserver::connect(); // nothing prepared yet
    auto reading = c->prepare("select n from morva_fro.numero order by n");
    // Ten rows read first leave the store's own read open while the marker is typed.
    if (around == "beside a cursor")
        QCOMPARE(take(*reading, 10), numbers(1, 10));
    if (around == "in a transaction")
        c->begin();
    auto q = c->prepare(sql);
    for (int i = 0; i < binds.size(); ++i)
        q->bind(i + 1, binds[i]);
    QStringList got;
    while (q->step())
        got << db::numberText(q->value(0));
    QTEST(got, "expected");
    // The caller's transaction must still take an insert and commit it, as seen from m_db.
    if (around == "in a transaction") {
        QCOMPARE(run(*c, "insert into morva_fro.carro(codigo, placa) values (3, 'GHI')"), 1);
        c->commit();
        QCOMPARE(rows(*m_db, "select placa from morva_fro.carro where codigo = 3"), QStringList{"GHI"});
    }
    // The cursor opened earlier reads on from 11.
    if (around == "beside a cursor")
        QCOMPARE(take(*reading, -1), numbers(11, 1000));
}

// An expression's name is its text, longer than the server keeps a name.
// The register is a UNION: its columns have no table on the server, and a NUMBER(5,2) typed by
// its values took "3,5" typed into it as text (ORA-01722 on save).
void TestServerStore::unionColumnsKeepTheirTypes()
{
    // Columns of a UNION keep the types of the table columns they come from. placa keeps its size
    // of 10; the computed dobro stays Unknown.
    auto q = m_db->prepare("select codigo, placa, visto, codigo * 2 dobro from morva_fro.carro"
                           " union all select codigo, placa, visto, codigo * 2 from morva_fro.carro");
    const QList<db::FieldType> types{db::FieldType::Float, db::FieldType::String,
                                     db::FieldType::DateTime, db::FieldType::Unknown};
    QCOMPARE(q->columnCount(), types.size());
    for (int i = 0; i < types.size(); ++i)
        QCOMPARE(q->column(i).type, types[i]);
    QCOMPARE(q->column(1).size, 10);
}

// Registers the cell kind for use as a column of test data.
Q_DECLARE_METATYPE(db::StoreCell::Kind)

// A row is packed from the store's cell where it has one, from value() where not: both must say
// the same, and the common forms must not take the slow way.
void TestServerStore::cellsAgreeWithValues_data()
{
    // kind is the form cell() is expected to give; Other means none of the fast forms, so the
    // value is left to value().
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<db::StoreCell::Kind>("kind");
    using K = db::StoreCell;
    QTest::newRow("whole numeric") << "numeric" << "12" << K::Integer;
    QTest::newRow("negative whole numeric") << "numeric(10)" << "-7" << K::Integer;
    QTest::newRow("decimal") << "numeric(5,2)" << "-18.25" << K::Real;
    // Trailing zeros do not turn 36.60 into text; it is still Real.
    QTest::newRow("decimal with trailing zeros") << "numeric(5,2)" << "36.60" << K::Real;
    QTest::newRow("fifteen significant digits") << "numeric" << "1/3.0" << K::Real;
    QTest::newRow("largest integer") << "numeric" << "9223372036854775807" << K::Integer;
    // Twenty digits do not fit in 64 bits, so the cell is not Integer.
    QTest::newRow("whole past 64 bits") << "numeric" << "99999999999999999999" << K::Other;
    QTest::newRow("past Oracle's range") << "numeric" << "1e126 + 0.5" << K::Other;
    QTest::newRow("numeric NaN") << "numeric" << "'NaN'" << K::Other;
    QTest::newRow("smallint") << "int2" << "-32768" << K::Integer;
    QTest::newRow("bigint") << "int8" << "-9223372036854775808" << K::Integer;
    // A boolean counts as an Integer cell.
    QTest::newRow("boolean") << "boolean" << "true" << K::Integer;
    QTest::newRow("double") << "float8" << "0.1" << K::Real;
    QTest::newRow("double with exponent") << "float8" << "1e-300" << K::Real;
    QTest::newRow("double infinity") << "float8" << "'Infinity'" << K::Other;
    QTest::newRow("text") << "varchar(20)" << "'Aferição ç'" << K::Text;
    QTest::newRow("blank text") << "text" << "' '" << K::Text;
    // Empty text is null here too, as on the embedded store.
    QTest::newRow("empty text is null") << "text" << "''" << K::Null;
    QTest::newRow("null") << "varchar(5)" << "NULL" << K::Null;
    QTest::newRow("timestamp") << "timestamp(0)" << "'2026-12-15 08:30:05'" << K::Text;
    QTest::newRow("timestamp with fractions") << "timestamp" << "'2026-12-15 08:30:05.75'" << K::Text;
    QTest::newRow("timestamp with zone") << "timestamptz" << "'2026-12-15 08:30:05+00'" << K::Text;
    // A date without a time, and bytes, have no fast form.
    QTest::newRow("date") << "date" << "'2024-02-29'" << K::Other;
    QTest::newRow("bytes") << "bytea" << "'\\x0001ff'" << K::Other;
}

void TestServerStore::cellsAgreeWithValues()
{
    QFETCH(QString, type);
    QFETCH(QString, stored);
    QFETCH(db::StoreCell::Kind, kind);
    db::postgres::execNative(*m_db, QStringLiteral("CREATE TABLE morva_fro.valor(c %1);"
                                                   " INSERT INTO morva_fro.valor VALUES (%2)")
                                        .arg(type, stored));
    auto q = m_db->prepare("select c from morva_fro.valor");
    QVERIFY(q->step());
    const db::StoreCell c = q->cell(0);
    QCOMPARE(c.kind, kind);
    QVariant want;
    try {
        want = q->value(0);
    } catch (const db::Error&) {
        QCOMPARE(c.kind, db::StoreCell::Other); // the general way's error, not a number
        return;
    }
    // Each fast form must equal what value() gives: the integer, the double, or the UTF-8 bytes of
    // the text. QVariant's comparison also checks the type.
    switch (c.kind) {
    case db::StoreCell::Null: QVERIFY(want.isNull()); break;
    case db::StoreCell::Integer: QCOMPARE(want, QVariant(c.integer)); break;
    case db::StoreCell::Real: QCOMPARE(want, QVariant(c.real)); break;
    case db::StoreCell::Text: QCOMPARE(want, QVariant(QString::fromUtf8(c.data, c.size))); break;
    default: break;
    }
}

void TestServerStore::longExpressionNames()
{
    // The select list is these names themselves, so each column must be named by its full
    // expression text, though that is longer than the server keeps; each Ç takes two bytes in
    // UTF-8.
    const QStringList names{"SUBSTR(MORVA_FRO.CARRO_DESCRICAO_DO_EQUIPAMENTO_LONGA(CODIGO),1,30)",
                            // cut in the middle of a character
                            "NVL(PLACA,'XÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇ')",
                            "NVL(COR,'ÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇ')"};
    // The function exists only so that the first expression resolves.
    db::postgres::execNative(*m_db, "CREATE FUNCTION morva_fro.carro_descricao_do_equipamento_longa("
                                    "numeric) RETURNS text LANGUAGE sql AS $$ SELECT 'carro' $$");
    auto q = m_db->prepare("select " + names.join(", ") + " from morva_fro.carro");
    QCOMPARE(q->columnCount(), 3);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(q->column(i).name, names[i]);
}

// As on the embedded store, a routine a block calls changes no rows that count.
void TestServerStore::blockCountsChangedRows()
{
    db::postgres::execNative(*m_db, "CREATE FUNCTION morva_fro.nada() RETURNS void LANGUAGE plpgsql"
                                    " AS $$ BEGIN END $$");
    // An empty routine changes nothing: 0. With the DELETE of the single trip: 1. The call written
    // with () also counts 0.
    QCOMPARE(run(*m_db, "BEGIN MORVA_FRO.NADA; END;"), 0);
    QCOMPARE(run(*m_db, "BEGIN MORVA_FRO.NADA; DELETE MORVA_FRO.VIAGEM; END;"), 1);
    QCOMPARE(run(*m_db, "BEGIN MORVA_FRO.NADA(); END;"), 0);
}

// Sequences give each connection keys no other connection gets.
void TestServerStore::sequencesAcrossConnections()
{
    auto other = testserver::connect();
    QSet<QString> seen;
    // Twenty rounds on two connections give 40 values, none repeated.
    for (int i = 0; i < 20; ++i) {
        for (db::StoreConnection* c : {m_db.get(), other.get()}) {
            const QStringList r = rows(*c, "SELECT MORVA_FRO.SQ_CARRO.NEXTVAL FROM DUAL");
            QVERIFY(!seen.contains(r.value(0)));
            seen.insert(r.value(0));
        }
    }
    QCOMPARE(seen.size(), 40);
}

// A query read part-way, then something else on the connection, then the rest: every row once,
// in order, as an Oracle cursor reads on across commits and rollbacks.
void TestServerStore::pagedReadSurvives_data()
{
    QTest::addColumn<QString>("between");
    for (const char* name : {"insert", "commit", "rollback", "failed query", "native", "other query", "two"})
        QTest::newRow(name) << QString(name);
}

void TestServerStore::pagedReadSurvives()
{
    QFETCH(QString, between);
    // kNumbers drops numero and refills it with 1 to 1000.
    db::postgres::execNative(*m_db, kNumbers);
    auto q = m_db->prepare("select n from morva_fro.numero order by n");
    // The first 100 rows are read, yet the caller sees no transaction; the store's read is its
    // own.
    QCOMPARE(take(*q, 100), numbers(1, 100));
    QVERIFY(!m_db->inTransaction());
    std::unique_ptr<db::StoreStatement> second;
    if (between == "insert") {
        QCOMPARE(run(*m_db, "insert into morva_fro.carro(codigo, placa) values (2, 'DEF')"), 1);
    } else if (between == "commit" || between == "rollback") {
        m_db->begin();
        run(*m_db, "update morva_fro.carro set placa = 'XYZ'");
        QCOMPARE(take(*q, 10), numbers(101, 110)); // read on inside the transaction
        between == "commit" ? m_db->commit() : m_db->rollback();
        // After commit the update stays (XYZ); after rollback the plate is ABC again. The cursor
        // reads on either way.
        QCOMPARE(rows(*m_db, "select placa from morva_fro.carro"), QStringList{between == "commit" ? "XYZ" : "ABC"});
    } else if (between == "failed query") {
        QCOMPARE(errorOf([&] { rows(*m_db, "select 1 / 0 from dual"); }), "ORA-01476: divisor is equal to zero");
    } else if (between == "native") {
        db::postgres::execNative(*m_db, "CREATE TABLE morva_fro.outra(n int)");
    } else if (between == "other query") {
        QCOMPARE(rows(*m_db, "select count(*) from morva_fro.numero"), QStringList{"1000"});
    } else if (between == "two") {
        // A second cursor, newest first: 70 rows from 1000 down to 931, left open while the first
        // cursor finishes.
        second = m_db->prepare("select n from morva_fro.numero order by n desc");
        const QStringList top = take(*second, 70);
        QCOMPARE(top.size(), 70);
        QCOMPARE(top.first(), "1000");
        QCOMPARE(top.last(), "931");
    }
    // Commit and rollback read 10 more rows in between, so the rest starts at 111.
    const int skipped = between == "commit" || between == "rollback" ? 110 : 100;
    QCOMPARE(take(*q, -1), numbers(skipped + 1, 1000));
    if (second) {
        const QStringList rest = take(*second, -1);
        // The second cursor then gives the other 930 rows, from 930 down.
        QCOMPARE(rest.size(), 930);
        QCOMPARE(rest.first(), "930");
    }
    // Nothing is left open once every cursor has been read to its end.
    QVERIFY(!m_db->inTransaction());
}

// An error in a later page fails that statement only; the connection and a cursor opened
// before it read on.
void TestServerStore::pagedReadFailsLate()
{
    db::postgres::execNative(*m_db, kNumbers);
    auto before = m_db->prepare("select n from morva_fro.numero order by n");
    QCOMPARE(take(*before, 5), numbers(1, 5));
    // n - 300 is 0 at n = 300, so the first 64 rows read and the error comes further on.
    auto failing = m_db->prepare("select 1 / (n - 300) from morva_fro.numero order by n");
    QCOMPARE(take(*failing, 64).size(), 64);
    QCOMPARE(errorOf([&] { take(*failing, -1); }), "ORA-01476: divisor is equal to zero");
    // The earlier cursor reads on from 6, and the connection still answers.
    QCOMPARE(take(*before, -1), numbers(6, 1000));
    QCOMPARE(rows(*m_db, "select count(*) from morva_fro.carro"), QStringList{"1"});
}

// A cursor holds a transaction open only while it has rows left to read.
void TestServerStore::noTransactionLeftIdle()
{
    db::postgres::execNative(*m_db, kNumbers);
    // Counts sessions of this database that sit idle inside a transaction.
    const QString idle = "select count(*) from pg_stat_activity where datname = current_database()"
                         " and state like 'idle in transaction%'";
    // The queries of one event share the transaction; it ends once control is back in the
    // event loop.
    auto q = m_db->prepare("select n from morva_fro.numero order by n");
    QCOMPARE(take(*q, 10).size(), 10);
    // A cursor read part-way counts as one such session.
    QCOMPARE(testserver::nativeRows(idle), QStringList{"1"});
    // The other 990 rows finish the cursor, and the count falls to 0, polled by QTRY_COMPARE.
    QCOMPARE(take(*q, -1).size(), 990);
    QTRY_COMPARE(testserver::nativeRows(idle), QStringList{"0"});
    // A plain read to its end leaves nothing idle either.
    rows(*m_db, "select placa from morva_fro.carro");
    QTRY_COMPARE(testserver::nativeRows(idle), QStringList{"0"});
    // This cursor still has rows left when it is dropped, instead of being read out.
    auto dropped = m_db->prepare("select n from morva_fro.numero");
    QVERIFY(dropped->step());
    dropped.reset(); // a statement let go part-way frees its cursor
    QTRY_COMPARE(testserver::nativeRows(idle), QStringList{"0"});
}

// A screen left open on its first page does not keep a transaction open on the server.
void TestServerStore::idleReadEnds()
{
    db::postgres::execNative(*m_db, kNumbers);
    const QString idle = "select count(*) from pg_stat_activity where datname = current_database()"
                         " and state like 'idle in transaction%'";
    // A short limit, so the idle read ends while the test waits; the longer one is restored at the
    // end.
    db::postgres::setIdleReadLimit(50);
    auto q = m_db->prepare("select n from morva_fro.numero order by n");
    QCOMPARE(take(*q, 10), numbers(1, 10));
    QCOMPARE(testserver::nativeRows(idle), QStringList{"1"});
    QTRY_COMPARE(testserver::nativeRows(idle), QStringList{"0"});
    // Reading on after the server's transaction ended still gives every row once, from 11.
    QCOMPARE(take(*q, -1), numbers(11, 1000));
    db::postgres::setIdleReadLimit(30000);
}

// The server ends the session (an administrator, a restart, a failover): the next statement
// outside a transaction runs on a new connection, set up as the lost one was, and a query read
// part-way reads on past the rows it gave.
void TestServerStore::serverEndsTheSession_data()
{
    QTest::addColumn<QString>("next");
    QTest::newRow("a query") << "query";
    QTest::newRow("a change") << "change";
    QTest::newRow("a query read part-way") << "cursor";
    QTest::newRow("a block") << "block";
}

void TestServerStore::serverEndsTheSession()
{
    QFETCH(QString, next);
    db::postgres::execNative(*m_db, kNumbers);
    auto c = testserver::connect();
    // The decimal character is set on the client's context and must come back on the new session
    // as the morva.decimal setting.
    c->context().decimalChar = ',';
    // morva.teste was registered in initTestCase; morva.roles carries the enabled roles.
    db::postgres::execNative(*c, "SELECT set_config('morva.teste', 'sete', false),"
                                 " set_config('morva.roles', 'morva_consulta', false)");
    run(*c, "begin null; end;");   // what the routines keep is read after a block
    const int backend = backendOf(*c);
    auto q = c->prepare("select n from morva_fro.numero order by n");
    QCOMPARE(take(*q, 10), numbers(1, 10));
    // The session ends with ten rows read.
    endSession(backend);
    // The next statement depends on the row; it runs outside a transaction, on a new connection.
    if (next == "query")
        QCOMPARE(rows(*c, "select placa from morva_fro.carro"), QStringList{"ABC"});
    else if (next == "change")
        QCOMPARE(run(*c, "insert into morva_fro.carro(codigo, placa) values (2, 'DEF')"), 1);
    else if (next == "block")
        run(*c, "begin update morva_fro.carro set placa = 'XYZ'; end;");
    // The cursor reads on from 11, past the rows it already gave.
    QCOMPARE(take(*q, -1), numbers(11, 1000));
    QCOMPARE(nativeValue(*c, "SELECT current_setting('morva.teste', true)"), "sete");
    QCOMPARE(nativeValue(*c, "SELECT current_setting('morva.decimal', true)"), ",");
    QCOMPARE(nativeValue(*c, "SELECT current_setting('morva.roles', true)"), "morva_consulta");
    // The client's context must list the role too, though it was set only on the server.
    QCOMPARE(c->context().enabledRoles, QStringList{"morva_consulta"});
    // Only the change added a row; the block's update leaves the count at 1.
    QCOMPARE(rows(*c, "select count(*) from morva_fro.carro"), QStringList{next == "change" ? "2" : "1"});
}

// A transaction that loses its session is gone with it: its commit fails, nothing of it is
// written, and the connection goes on for the next try.
void TestServerStore::transactionLostWithTheSession()
{
    // A connection of its own, whose session can be ended without touching m_db.
    auto c = testserver::connect();
    const int backend = backendOf(*c);
    c->begin();
    QCOMPARE(run(*c, "insert into morva_fro.carro(codigo, placa) values (2, 'DEF')"), 1);
    endSession(backend);
    // The commit fails with ORA-03113; the rollback after it raises nothing and leaves no
    // transaction.
    QVERIFY(errorOf([&] { c->commit(); }).startsWith("ORA-03113"));
    QCOMPARE(errorOf([&] { c->rollback(); }), "no error");
    QVERIFY(!c->inTransaction());
    // The lost insert is not there: only car 1.
    QCOMPARE(rows(*c, "select count(*) from morva_fro.carro"), QStringList{"1"});
    // The same connection carries the retried insert through to a commit that m_db can see.
    c->begin();
    QCOMPARE(run(*c, "insert into morva_fro.carro(codigo, placa) values (2, 'DEF')"), 1);
    c->commit();
    QCOMPARE(rows(*m_db, "select count(*) from morva_fro.carro"), QStringList{"2"});
}

// The server's statement timeout and lock wait come back in Oracle's codes, which the error
// dialog's texts know.
void TestServerStore::timeoutAndLockWait()
{
    db::postgres::execNative(*m_db, kNumbers);
    auto c = testserver::connect();
    // A statement timeout of one second and a lock wait of 100 ms, on this connection only.
    db::postgres::execNative(*c, "SET statement_timeout = 1000; SET lock_timeout = 100");
    // A thousand rows crossed three times, 10^9 rows, runs past the timeout and is cancelled.
    QCOMPARE(errorOf([&] { rows(*c, "select count(*) from morva_fro.numero a, morva_fro.numero b, morva_fro.numero c"); }),
             "ORA-01013: user requested cancel of current operation");
    m_db->begin();
    // m_db holds car 1's row lock in its open transaction, so c's update waits and gives up.
    run(*m_db, "update morva_fro.carro set placa = 'XYZ' where codigo = 1");
    const QString locked = errorOf([&] { run(*c, "update morva_fro.carro set placa = 'ZZZ' where codigo = 1"); });
    QVERIFY2(locked.startsWith("ORA-00054: resource busy"), qPrintable(locked));
    m_db->rollback();
    // Once m_db rolls back, the lock is free and c's update goes through.
    QCOMPARE(run(*c, "update morva_fro.carro set placa = 'ZZZ' where codigo = 1"), 1);
}

// The server merges sorted branches of a union only when each branch is sorted alike: the
// outer ORDER BY of columns of the union is repeated in each branch, by position.
void TestServerStore::branchesRepeatTheOrder_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("branch");
    // Two branches under the alias x; the union's columns are a and c.
    const QString u = "select x.* from (select a, b c from t where a > 0 union all select a, b from t where a < 0) x";
    // a is position 1; DESC gets NULLS FIRST spelled out in the branch.
    QTest::newRow("qualified, descending") << u + " order by x.a desc" << "ORDER BY 1 DESC NULLS FIRST";
    // c is position 2, ascending with NULLS LAST, and x.a keeps its NULLS FIRST.
    QTest::newRow("by alias, two keys") << u + " order by c, x.a nulls first" << "ORDER BY 2 NULLS LAST, 1 NULLS FIRST";
    // Each of these rows keeps the order out of the branches: an expression, an outer position, a
    // column not of x, UNION without ALL, a star, or a join beside the union.
    QTest::newRow("expression key") << u + " order by x.a + 1" << "";
    QTest::newRow("outer position") << u + " order by 1" << "";
    QTest::newRow("not a column of it") << u + " order by y.a" << "";
    QTest::newRow("union without all")
        << "select x.* from (select a from t union select a from t) x order by x.a" << "";
    QTest::newRow("star in a branch")
        << "select x.* from (select t.* from t union all select t.* from t) x order by x.a" << "";
    QTest::newRow("join beside it")
        << "select x.* from (select a from t union all select a from t) x, t order by x.a" << "";
}

void TestServerStore::branchesRepeatTheOrder()
{
    QFETCH(QString, sql);
    QFETCH(QString, branch);
    // Only the first statement's text up to the first UNION, which is its first branch, is
    // searched.
    const auto tr = db::dialect::translate(sql, db::dialect::postgresBackend());
    const std::string text = tr->statements.at(0);
    const std::size_t unionAt = text.find("UNION");
    QVERIFY(unionAt != std::string::npos);
    const std::string first = text.substr(0, unionAt);
    if (branch.isEmpty())
        QVERIFY2(first.find("ORDER BY") == std::string::npos, text.c_str());
    else
        QVERIFY2(first.find(branch.toStdString() + ")") != std::string::npos, text.c_str());
}

// The server folds DECODE's CASE for a cursor, planned with its values; a statement that a
// transaction runs again may get a generic plan, where only the planned COL = $1 reaches the
// index.
void TestServerStore::optionalFilterUsesTheIndex()
{
    db::postgres::execNative(*m_db, "CREATE INDEX carro_placa ON morva_fro.carro(placa); ANALYZE morva_fro.carro");
    const QString sql = "select codigo from morva_fro.carro where placa = decode(?1, null, placa, ?1)";
    // Prepares the server text under a forced generic plan with sequential scans off and explains
    // one run with 'ABC'. It then deallocates the statement and resets the settings, so m_db is
    // left as before.
    const auto plan = [&](const std::string& translated) {
        PGconn* conn = db::postgres::nativeConnection(*m_db);
        const std::string text = db::postgres::serverText(translated).text;
        PQclear(PQexec(conn, "SET plan_cache_mode = force_generic_plan; SET enable_seqscan = off"));
        PQclear(PQexec(conn, ("PREPARE morva_plan_test(text) AS " + text).c_str()));
        PGresult* r = PQexec(conn, "EXPLAIN EXECUTE morva_plan_test('ABC')");
        QStringList lines;
        for (int i = 0; i < PQntuples(r); ++i)
            lines << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        PQclear(PQexec(conn, "DEALLOCATE morva_plan_test; RESET plan_cache_mode; RESET enable_seqscan"));
        return lines.join('\n');
    };
    const auto& backend = db::dialect::postgresBackend();
    // The planned translation puts placa = $1 where the index can use it.
    const QString planned = plan(db::dialect::translatePlanned(sql, backend, 0)->statements.front());
    QVERIFY2(planned.contains("Index Cond: ((placa)::text = $1)"), qPrintable(planned));
    // The DECODE as written leaves the generic plan with no index condition.
    const QString asWritten = plan(db::dialect::translate(sql, backend)->statements.front());
    QVERIFY2(!asWritten.contains("Index Cond"), qPrintable(asWritten));
}

QTEST_GUILESS_MAIN(TestServerStore)
#include "test_server_store.moc"
