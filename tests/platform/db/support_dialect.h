#pragma once
// An in-memory SQLite connection with the Oracle functions installed and a server context the
// test controls (clock pinned at 2024-03-15 10:30:00, decimal character), to run Oracle SQL
// through the dialect adapter. Built with MORVA_SERVER_LANE it is a schema of its own on the
// test cluster's PostgreSQL instead, reached through the server store, so that one table of
// cases runs on both stores.
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/server_context.h"
#include "platform/db/store.h"

#include <QStringList>
#include <memory>

struct sqlite3;

namespace testdialect {

class OracleDb {
public:
    explicit OracleDb(const char* schema = nullptr);
    ~OracleDb();
    OracleDb(const OracleDb&) = delete;
    OracleDb& operator=(const OracleDb&) = delete;

    db::ServerContext& context() { return m_server ? m_server->context() : m_ctx; }
    sqlite3* handle() const { return m_db; }
    // True on the server lane.
    bool server() const { return m_server != nullptr; }

    // Translates and runs every statement; returns the rows of the last one, columns joined by
    // '|', null as "<null>". Throws db::Error with the Oracle message on failure.
    QStringList rows(const QString& oracleSql);
    // The same with ?N bound to binds[N-1] (a null QVariant or an empty text binds NULL), run as
    // the store runs it: planned for the null-ness of its optional filters' binds.
    QStringList rows(const QString& oracleSql, const QVariantList& binds);
    // The names of the result's columns as the store reports them.
    QStringList names(const QString& oracleSql);
    // The single value of a one-row, one-column result.
    QString value(const QString& oracleSql);
    // Plain SQLite (plain PostgreSQL on the server lane), for set-up.
    void exec(const char* sql);

private:
    QStringList serverRows(const QString& oracleSql, const QVariantList& binds);
    QStringList sqliteRows(const db::dialect::Translation& tr, const QVariantList& binds);

    sqlite3* m_db = nullptr;
    db::ServerContext m_ctx;
    db::StoreConnection* m_server = nullptr; // the process's one connection, reused
};

} // namespace testdialect
