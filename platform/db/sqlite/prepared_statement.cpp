/*
 * Wraps one SQLite prepared statement: the constructor compiles the SQL, the bind overloads fill
 * numbered parameters, step runs it row by row, and text and int64 read the current row. Every
 * failing call throws std::runtime_error with the connection's last error message. The handle is
 * owned by a unique_ptr that finalizes it.
 */
#include "platform/db/sqlite/prepared_statement.h"

#include <sqlite3.h>
#include <stdexcept>

namespace db::sqlite {

void StatementFinalizer::operator()(sqlite3_stmt* s) const noexcept
{
    sqlite3_finalize(s);
}

PreparedStatement::PreparedStatement(sqlite3* db, const char* sql) : m_db(db)
{
    sqlite3_stmt* s = nullptr;
    // Length -1 reads up to the terminating NUL; with no tail pointer, only the first statement of
    // the text is compiled.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        fail();
    m_stmt.reset(s);
}

PreparedStatement::PreparedStatement(sqlite3* db, const QString& sql)
    : PreparedStatement(db, sql.toUtf8().constData())
{
}

PreparedStatement& PreparedStatement::bind(int n, const QString& value)
{
    if (value.isNull())
        return bindNull(n);
    const QByteArray bytes = value.toUtf8();
    // SQLITE_TRANSIENT has SQLite copy the bytes, since `bytes` dies when this method returns; an
    // empty but non-null string binds empty text, not NULL.
    if (sqlite3_bind_text(get(), n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
    return *this;
}

PreparedStatement& PreparedStatement::bind(int n, qint64 value)
{
    if (sqlite3_bind_int64(get(), n, value) != SQLITE_OK)
        fail();
    return *this;
}

PreparedStatement& PreparedStatement::bind(int n, double value)
{
    if (sqlite3_bind_double(get(), n, value) != SQLITE_OK)
        fail();
    return *this;
}

PreparedStatement& PreparedStatement::bind(int n, const QByteArray& value)
{
    if (sqlite3_bind_blob(get(), n, value.constData(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
    return *this;
}

PreparedStatement& PreparedStatement::bind(int n, sqlite3_value* value)
{
    if (sqlite3_bind_value(get(), n, value) != SQLITE_OK)
        fail();
    return *this;
}

PreparedStatement& PreparedStatement::bindNull(int n)
{
    if (sqlite3_bind_null(get(), n) != SQLITE_OK)
        fail();
    return *this;
}

bool PreparedStatement::step()
{
    // A statement of blanks or comments prepares to nothing and has no row.
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void PreparedStatement::reset()
{
    sqlite3_reset(get());
}

QString PreparedStatement::text(int column) const
{
    if (sqlite3_column_type(get(), column) == SQLITE_NULL)
        return QString();
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(get(), column));
    // The byte count is taken after the text call, so it measures the UTF-8 form just returned.
    return QString::fromUtf8(p, sqlite3_column_bytes(get(), column));
}

qint64 PreparedStatement::int64(int column) const
{
    // A NULL column reads as 0 here; only the column type tells the two apart.
    return sqlite3_column_int64(get(), column);
}

void PreparedStatement::fail() const
{
    throw std::runtime_error(sqlite3_errmsg(m_db));
}

} // namespace db::sqlite
