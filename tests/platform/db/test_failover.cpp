// A server that restarts, fails over to its standby, or does not come back, under a connection
// of the server store: the next statement carries on, or says why it cannot.
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/types.h"
#include "tests/support/support_pair.h"

#include <QElapsedTimer>
#include <QtTest>
#include <libpq-fe.h>

namespace {

QStringList rows(db::StoreConnection& c, const QString& sql)
{
    auto st = c.prepare(sql);
    QStringList out;
    while (st->step())
        out << db::numberText(st->value(0));
    return out;
}

void run(db::StoreConnection& c, const QString& sql)
{
    auto st = c.prepare(sql);
    st->step();
}

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString("not an engine error: ") + e.what();
    }
    return "no error";
}

} // namespace

class TestFailover : public QObject {
    Q_OBJECT

    std::unique_ptr<testpair::Pair> m_pair;
    std::unique_ptr<db::StoreConnection> m_db;

private slots:
    void initTestCase()
    {
        m_pair = std::make_unique<testpair::Pair>();
        m_db = db::postgres::open(m_pair->address(), "postgres", "", "POSTGRES");
        db::postgres::execNative(*m_db, "DROP SCHEMA IF EXISTS morva_fro CASCADE; CREATE SCHEMA morva_fro;"
                                        " CREATE TABLE morva_fro.afericao(id numeric(10) PRIMARY KEY);"
                                        " INSERT INTO morva_fro.afericao VALUES (1)");
    }
    void cleanupTestCase()
    {
        m_db.reset();
        m_pair.reset();
    }

    // The restart ends every session; the next query runs on a new connection.
    void restartBetweenTwoQueries()
    {
        QCOMPARE(rows(*m_db, "select id from morva_fro.afericao"), QStringList{"1"});
        m_pair->restart();
        QCOMPARE(rows(*m_db, "select id from morva_fro.afericao"), QStringList{"1"});
    }

    // The primary stops and the standby is promoted between two saves: the second goes to the
    // new primary, and the first is there.
    void failoverBetweenTwoSaves()
    {
        m_db->begin();
        run(*m_db, "insert into morva_fro.afericao (id) values (2)");
        m_db->commit();
        m_pair->fail();
        m_db->begin();
        run(*m_db, "insert into morva_fro.afericao (id) values (3)");
        m_db->commit();
        QCOMPARE(rows(*m_db, "select id from morva_fro.afericao order by id"), (QStringList{"1", "2", "3"}));
        QCOMPARE(QByteArray(PQport(db::postgres::nativeConnection(*m_db))), QByteArray("5434"));
    }

    // No server comes back: a few attempts, then the reason, not a hang.
    void serverGone()
    {
        m_pair->down();
        QElapsedTimer took;
        took.start();
        QVERIFY2(errorOf([&] { rows(*m_db, "select id from morva_fro.afericao"); }).startsWith("ORA-12541"),
                 "not the listener's error");
        QVERIFY(took.elapsed() < 30000);
    }
};

QTEST_GUILESS_MAIN(TestFailover)
#include "test_failover.moc"
