/*
 * Chooses and opens a store from a connection's NAME=VALUE lines. A server address goes to the
 * PostgreSQL store, an existing file goes to SQLite, and anything else throws Oracle's
 * unknown-connect-identifier error. paramValue reads the lines, and isServerAddress decides the
 * branch before openStore checks for the file.
 */
#include "platform/db/store.h"

#include "platform/db/oracle_errors.h"
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/sqlite/sqlite_store.h"

#include <QFileInfo>

namespace db {

QString paramValue(const QStringList& params, const QString& name)
{
    for (const QString& line : params) {
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        // Only the key is trimmed. The value is everything after the first '=' as it stands, so
        // "User Name = scott" gives " scott".
        if (line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

bool isServerAddress(const QString& serverName)
{
    // An existing file wins even when its path would also read as an address.
    return !QFileInfo(serverName.trimmed()).isFile() && postgres::isAddress(serverName);
}

std::unique_ptr<StoreConnection> openStore(const QStringList& params)
{
    const QString server = paramValue(params, "SERVER NAME").trimmed();
    // Oracle reports users in capitals.
    const QString user = paramValue(params, "USER NAME").trimmed().toUpper();
    const QFileInfo file(server);
    if (isServerAddress(server))
        return postgres::open(server, paramValue(params, "USER NAME"), paramValue(params, "PASSWORD"),
                              user);
    if (server.isEmpty() || !file.isFile())
        throw oraError(OraError::UnknownConnectIdentifier);
    return sqlite::open(file.absoluteFilePath(), user);
}

} // namespace db
