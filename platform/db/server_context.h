#pragma once
// Per-connection state that the server side (SQL functions, routines) reads and writes.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {

struct ServerContext {
    QString userName;                 // from the connection's USER NAME parameter
    std::optional<double> company;    // MORVA.PKG_MORVA.SET_EMPRESA / GET_EMPRESA
    QChar decimalChar = '.';          // numeric characters of the session (NLS)
    QChar groupChar = ',';
    std::optional<QDateTime> pinnedClock; // fixes SYSDATE, for tests and --now
    QStringList enabledRoles;         // SET ROLE

    // The server clock (SYSDATE), local time, whole seconds.
    QDateTime now() const;
};

} // namespace db
