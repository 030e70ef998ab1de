#include "tests/support/support_lanes.h"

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
    return f.open(QIODevice::ReadOnly) && !f.readAll().trimmed().isEmpty();
}

QString serverAddress()
{
    return testserver::address() + " user=tester";
}

void ensureLogin(const QString& user)
{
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

} // namespace lanes
