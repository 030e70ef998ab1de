#pragma once
// The server lane of the tests: a database of its own for this test process on the throwaway
// PostgreSQL cluster that CTest's fixture starts (scripts/pg_cluster.sh), dropped at exit.
#include "platform/db/store.h"

#include <QStringList>

namespace testserver {

// Ends the process with CTest's skip code, saying so, when no cluster runs (no PostgreSQL 15
// on this machine). Call before anything else of the server lane.
void requireCluster();

// Connection string of this process's database; role tester (superuser) logs in to it.
QString address();

// Connection parameters as the host hands them over, for the server store.
QStringList params(const QString& user = "tester");

// A connection of the server store to this process's database as tester.
std::unique_ptr<db::StoreConnection> connect(const QString& user = "tester");

// A further database of this process, named this process's database plus suffix: empty, or a
// copy of another of its databases (whose suffix is copyOf) when copyOf is given. Dropped at
// exit unless dropped before. Returns its connection string (no user in it).
QString createDatabase(const QString& suffix, const QString& copyOf = QString());
void dropDatabase(const QString& suffix);

// The rows of a query run as written (no dialect) in this process's database as tester, columns
// joined by '|': the server's own catalogs, which the engine refuses as Oracle would.
QStringList nativeRows(const QString& sql);

// Runs SQL on the cluster's maintenance database as its superuser (roles, databases).
void admin(const QString& sql);

constexpr int kSkipCode = 77;

} // namespace testserver
