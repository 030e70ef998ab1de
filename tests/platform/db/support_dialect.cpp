#include "support_dialect.h"

#include "platform/db/types.h"

#include <sqlite3.h>

namespace testdialect {

OracleDb::OracleDb(const char* schema)
{
    sqlite3_open(":memory:", &m_db);
    sqlite3_extended_result_codes(m_db, 1);
    m_ctx.userName = "TESTER";
    m_ctx.pinnedClock = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0));
    db::dialect::registerFunctions(m_db, &m_ctx);
    exec("PRAGMA foreign_keys=ON;"
         "CREATE TABLE dual(dummy TEXT); INSERT INTO dual VALUES('X');"
         "CREATE TABLE ora_sequence(name TEXT PRIMARY KEY, next_value INTEGER NOT NULL,"
         " increment INTEGER NOT NULL DEFAULT 1);");
    if (schema)
        exec(schema);
}

OracleDb::~OracleDb()
{
    sqlite3_close(m_db);
}

void OracleDb::exec(const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err);
        sqlite3_free(err);
        throw db::Error("set-up: " + msg);
    }
}

QStringList OracleDb::rows(const QString& oracleSql)
{
    const auto tr = db::dialect::translate(oracleSql);
    QStringList out;
    for (const std::string& text : tr->statements) {
        out.clear();
        sqlite3_stmt* s = nullptr;
        auto fail = [&] {
            const db::Error error = db::dialect::storeError(
                QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db), tr->kind,
                QString::fromStdString(text));
            sqlite3_finalize(s);
            throw error;
        };
        if (sqlite3_prepare_v2(m_db, text.c_str(), -1, &s, nullptr) != SQLITE_OK)
            fail();
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                cols << (v ? QString::fromUtf8(v) : QStringLiteral("<null>"));
            }
            out << cols.join('|');
        }
        if (rc != SQLITE_DONE)
            fail();
        sqlite3_finalize(s);
    }
    return out;
}

QString OracleDb::value(const QString& oracleSql)
{
    const QStringList r = rows(oracleSql);
    if (r.size() != 1)
        throw db::Error(QStringLiteral("expected one row, got %1").arg(r.size()));
    return r.front();
}

} // namespace testdialect
