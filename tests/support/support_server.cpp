/*
 * Gives each test process its own database on the fixture's cluster. On first use, address creates
 * the role tester and a database named after the process id, and registers a drop at exit. admin
 * runs setup SQL on the cluster's own address, and nativeRows queries the process's database over
 * libpq. createDatabase records extra databases so the exit drop removes them too. Every path
 * passes through requireCluster, either directly or through address.
 */
#include "tests/support/support_server.h"

#include "platform/db/postgres/postgres_store.h"
#include "platform/db/types.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <unistd.h>

namespace testserver {

namespace {

QString clusterAddress()
{
    QFile f(qEnvironmentVariable("MORVA_PG_ADDRESS_FILE"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString databaseName()
{
    // The process id keeps concurrent test processes apart, so pid 1234 gives morva_test_1234.
    return QStringLiteral("morva_test_%1").arg(getpid());
}

QString databaseName(const QString& suffix)
{
    // With suffix "copy" and pid 1234 the name is morva_test_1234_copy.
    return suffix.isEmpty() ? databaseName() : databaseName() + "_" + suffix;
}

QStringList& extraDatabases()
{
    static QStringList names;
    return names;
}

void dropQuietly(const QString& name)
{
    try {
        // WITH (FORCE) ends any open sessions, so a database still in use can still be dropped.
        admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    } catch (...) {
        // The cluster goes away with the fixture anyway.
    }
}

void dropDatabase()
{
    for (const QString& name : extraDatabases())
        dropQuietly(name);
    dropQuietly(databaseName());
}

// Only letters, digits and underscores go into a name.
QString checkedName(const QString& name)
{
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == '_') || c.unicode() > 127)
            throw db::Error("cluster set-up: bad name " + name);
    return name;
}

bool& created()
{
    static bool done = false;
    return done;
}

} // namespace

void requireCluster()
{
    if (!clusterAddress().isEmpty())
        return;
    std::fprintf(stdout, "server lane skipped: no PostgreSQL 15 cluster (install postgresql-15 and "
                         "postgresql-15-orafce; CTest starts one through scripts/pg_cluster.sh)\n");
    std::fflush(stdout);
    std::_Exit(kSkipCode);
}

void admin(const QString& sql)
{
    requireCluster();
    PGconn* c = PQconnectdb(clusterAddress().toUtf8().constData());
    // Notices are discarded so that IF EXISTS drops print nothing.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr); // "does not exist, skipping"
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const bool good = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const QString msg = QString::fromUtf8(PQerrorMessage(c));
    PQclear(r);
    PQfinish(c);
    if (!good)
        throw db::Error("cluster set-up: " + msg);
}

QStringList nativeRows(const QString& sql)
{
    // This goes through address(), so the first call also creates the process's database.
    PGconn* c = PQconnectdb((address() + " user=tester").toUtf8().constData());
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    QStringList out;
    const bool good = PQresultStatus(r) == PGRES_TUPLES_OK;
    // Rows are read only when the query returned tuples; any other status throws after the
    // connection is closed.
    for (int row = 0; good && row < PQntuples(r); ++row) {
        QStringList cols;
        for (int col = 0; col < PQnfields(r); ++col)
            cols << QString::fromUtf8(PQgetvalue(r, row, col));
        out << cols.join('|');
    }
    const QString msg = QString::fromUtf8(PQerrorMessage(c));
    PQclear(r);
    PQfinish(c);
    if (!good)
        throw db::Error("native query: " + msg);
    return out;
}

QString address()
{
    requireCluster();
    if (!created()) {
        // Tests of the lane start at once: two may both find no role and create it.
        admin("DO $$ BEGIN CREATE ROLE tester SUPERUSER LOGIN; "
              "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
        // A database left behind by an earlier process with the same pid is dropped before
        // creating.
        dropDatabase();
        admin("CREATE DATABASE " + databaseName() + " OWNER tester");
        created() = true;
        std::atexit(dropDatabase);
    }
    QString a = clusterAddress();
    // From "host=h dbname=postgres user=postgres" this gives "host=h dbname=morva_test_1234", and
    // simplified closes the leftover gap.
    a.replace("dbname=postgres", "dbname=" + databaseName());
    a.replace("user=postgres", QString());
    return a.simplified();
}

QStringList params(const QString& user)
{
    return {"SERVER NAME=" + address(), "USER NAME=" + user, "PASSWORD="};
}

QString createDatabase(const QString& suffix, const QString& copyOf)
{
    address(); // role tester, and the clean-up at exit
    const QString name = checkedName(databaseName(suffix));
    // Creating again with the same suffix replaces the old database, and the contains check keeps
    // the name from being recorded twice.
    dropQuietly(name);
    QString sql = "CREATE DATABASE " + name + " OWNER tester";
    if (!copyOf.isNull())
        sql += " TEMPLATE " + checkedName(databaseName(copyOf));
    admin(sql);
    if (!extraDatabases().contains(name))
        extraDatabases() << name;
    QString a = address();
    a.replace("dbname=" + databaseName(), "dbname=" + name);
    return a;
}

void dropDatabase(const QString& suffix)
{
    const QString name = checkedName(databaseName(suffix));
    dropQuietly(name);
    extraDatabases().removeAll(name);
}

std::unique_ptr<db::StoreConnection> connect(const QString& user)
{
    return db::postgres::open(address(), user, QString(), user.toUpper());
}

} // namespace testserver
