/*
 * Builds throwaway SQLite files for tests through the sqlite3 C API. TempDb creates a file in its
 * own temporary folder and runs the setup SQL on it. Each later exec or scalar call reopens the
 * file, so it sees whatever was committed in between. itemSchema produces setup SQL, and
 * compareExactly checks nullness, type and time spec as well as equality.
 */
#include "tests/support/support_db.h"

#include <QDateTime>
#include <QtTest>

#include <sqlite3.h>
#include <stdexcept>

namespace testdb {

namespace {

struct Handle {
    sqlite3* db = nullptr;
    explicit Handle(const QString& path, int flags)
    {
        // On failure the error text is read from the handle that sqlite3 filled in.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Handle() { sqlite3_close(db); }
};

} // namespace

TempDb::TempDb(const QString& sql) : m_dir(std::make_unique<QTemporaryDir>())
{
    m_path = m_dir->filePath("test.db");
    exec(sql);
}

QStringList TempDb::params(const QString& user) const
{
    return {"SERVER NAME=" + m_path, "USER NAME=" + user, "PASSWORD=secret"};
}

void TempDb::exec(const QString& sql) const
{
    // READWRITE with CREATE lets the constructor's first exec create the file.
    Handle h(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char* err = nullptr;
    if (sqlite3_exec(h.db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

QString TempDb::scalar(const QString& sql) const
{
    // The file is opened read-only, so a statement run here cannot change it.
    Handle h(m_path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h.db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(h.db));
    QString out;
    // Only the first row is read, and no row leaves out empty, which differs from the "<null>"
    // marker.
    if (sqlite3_step(s) == SQLITE_ROW)
        out = sqlite3_column_type(s, 0) == SQLITE_NULL
                  ? QString("<null>")
                  : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
}

QString itemSchema(int rows)
{
    // The recursive CTE counts from 1 to rows, and the WHERE in its seed makes rows 0 insert
    // nothing. With rows 3 the ids are 1, 2 and 3, the names item1 to item3, and the prices 0.5,
    // 1.0 and 1.5.
    return QString("CREATE TABLE dual (dummy VARCHAR2(1)); INSERT INTO dual VALUES ('X');"
                   "CREATE TABLE item (id NUMBER(10) PRIMARY KEY, name VARCHAR2(30) NOT NULL,"
                   " price NUMBER, qty INTEGER, born DATE, photo BLOB, notes CLOB);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 WHERE %1 >= 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                   " INSERT INTO item (id, name, price, qty, born)"
                   " SELECT i, 'item' || i, i / 2.0, i, '2024-01-02 03:04:05' FROM n;")
        .arg(rows);
}

void compareExactly(const QVariant& got, const QVariant& want)
{
    QCOMPARE(got.isNull(), want.isNull());
    if (want.isNull())
        return;
    QCOMPARE(got.typeId(), want.typeId());
    QCOMPARE(got, want);
    // Equal QDateTimes can still differ in time spec, since equality compares instants, so the
    // spec is checked separately.
    if (want.typeId() == QMetaType::QDateTime)
        QCOMPARE(got.toDateTime().timeSpec(), want.toDateTime().timeSpec());
}

} // namespace testdb
