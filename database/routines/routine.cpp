#include "database/routines/routine.h"

#include <string>

namespace morva::server::detail {

void define(sqlite3* db, const char* name, int nArg, db::ServerContext* ctx, Function f)
{
    // Not deterministic: the routines read tables or the session's state.
    const int rc = sqlite3_create_function_v2(db, name, nArg, SQLITE_UTF8, ctx, f, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw std::runtime_error(std::string("cannot define ") + name + ": " + sqlite3_errmsg(db));
}

QString text(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QString();
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* call, const QString& s)
{
    if (s.isNull()) {
        sqlite3_result_null(call);
        return;
    }
    const QByteArray bytes = s.toUtf8();
    sqlite3_result_text(call, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

Statement::Statement(sqlite3_context* call, const char* sql) : Statement(sqlite3_context_db_handle(call), sql) {}

Statement::Statement(sqlite3* db, const char* sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bind(int n, const QString& value)
{
    int rc;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, n);
    } else {
        const QByteArray bytes = value.toUtf8();
        rc = sqlite3_bind_text(m_stmt, n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    return *this;
}

Statement& Statement::bind(int n, sqlite3_value* value)
{
    if (sqlite3_bind_value(m_stmt, n, value) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw std::runtime_error(sqlite3_errmsg(m_db));
}

QString Statement::columnText(int i) const
{
    if (sqlite3_column_type(m_stmt, i) == SQLITE_NULL)
        return QString();
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i));
}

} // namespace morva::server::detail
