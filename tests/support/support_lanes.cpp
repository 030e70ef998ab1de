/*
 * Runs one test case on both the SQLite file store and the PostgreSQL server store. addRows makes
 * one data row per lane, connect opens either kind of target, and scalar and error run a single
 * statement through the engine.
 */
#include "tests/support/support_lanes.h"

#include <QtTest>

#include "tests/support/support_server.h"

#include <QFile>

namespace lanes {

QStringList names()
{
    return {"sqlite", "postgres"};
}

bool serverAvailable()
{
    QFile f(qEnvironmentVariable("MORVA_PG_ADDRESS_FILE"));
    // A cluster counts as running only when the address file named by the environment opens and is
    // not blank.
    return f.open(QIODevice::ReadOnly) && !f.readAll().trimmed().isEmpty();
}

QString serverAddress()
{
    return testserver::address() + " user=tester";
}

void ensureLogin(const QString& user)
{
    // The role is lowercased and double-quoted, with any inner quote doubled, so MORVA becomes the
    // role "morva".
    const QString role = user.toLower();
    // Concurrent tests may create the same role at once.
    testserver::admin("DO $$ BEGIN CREATE ROLE \"" + QString(role).replace('"', "\"\"")
                      + "\" LOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
}

std::unique_ptr<db::StoreConnection> connect(const QString& target, const QString& user)
{
    if (db::isServerAddress(target))
        ensureLogin(user);
    return db::openStore({"SERVER NAME=" + target, "USER NAME=" + user, "PASSWORD="});
}

void addRows()
{
    QTest::addColumn<QString>("lane");
    for (const QString& lane : names())
        QTest::newRow(qPrintable(lane)) << lane;
}

QVariant scalar(db::StoreConnection& c, const QString& sql, const QVariantList& binds)
{
    auto s = c.prepare(sql);
    // Parameters are numbered from 1, so binds[0] fills ?1.
    for (int i = 0; i < binds.size(); ++i)
        s->bind(i + 1, binds[i]);
    return s->step() ? s->value(0) : QVariant();
}

QString error(db::StoreConnection& c, const QString& sql, const QVariantList& binds)
{
    try {
        scalar(c, sql, binds);
    } catch (const db::Error& e) {
        return e.message();
    }
    return QString();
}

} // namespace lanes
