#pragma once
// The two stores the suite's database runs on, for tables of cases that run on each: "sqlite"
// (a file) and "postgres" (a database of its own on the throwaway cluster of CTest's fixture
// morva_server). Without a cluster the server's rows are skipped, saying so.
#include "platform/db/store.h"

#include <QStringList>
#include <QVariant>
#include <memory>

namespace lanes {

// "sqlite", "postgres".
QStringList names();

// True when CTest's fixture runs a cluster.
bool serverAvailable();

// This process's database on the cluster, as an address whose login is the cluster's superuser
// tester (the address's own, as morva-host reads it).
QString serverAddress();

// Makes user a login of the cluster (the server store logs in as the session's user).
void ensureLogin(const QString& user);

// An engine connection to target (a file or an address) as user.
std::unique_ptr<db::StoreConnection> connect(const QString& target, const QString& user = "MORVA");

// A test's data: a column "lane" and one row per lane, named after it.
void addRows();

// The first column of the first row of a statement (null when none), binding ?1, ?2, ...
QVariant scalar(db::StoreConnection& c, const QString& sql, const QVariantList& binds = {});
// The error of a statement that must fail; empty when it succeeded.
QString error(db::StoreConnection& c, const QString& sql, const QVariantList& binds = {});

} // namespace lanes

// In a test function whose row names a lane: skips the server's row when no cluster runs.
#define LANE_REQUIRE(lane)                                                                              \
    do {                                                                                                \
        if ((lane) == QLatin1String("postgres") && !lanes::serverAvailable())                          \
            QSKIP("server lane skipped: no PostgreSQL 15 cluster (postgresql-15, postgresql-15-orafce)"); \
    } while (false)
