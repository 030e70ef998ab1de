#pragma once
// The register's query as the host's forward-only commands read it (list --all, list --xlsx):
// a session on the file or server as MORVA with the clock pinned, every gauging of the company
// ("Todas"), read forward only. The engine's side of the benches that export the register.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"

#include <QDateTime>
#include <QString>

class RegisterReader {
public:
    RegisterReader(const QString& address, int company, const QDateTime& now);
    // The query switched for every gauging of the company and opened.
    db::Query& open();
    void close() { m_query.close(); }

private:
    int m_company;
    db::Database m_database;
    db::Query m_query;
    db::UpdateSQL m_update;
};
