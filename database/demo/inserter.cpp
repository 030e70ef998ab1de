#include "database/demo/inserter.h"

#include <QDate>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace morva::demo {

Inserter::Inserter(sqlite3* db, const char* sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
}

Inserter::~Inserter()
{
    sqlite3_finalize(m_stmt);
}

void Inserter::row(std::initializer_list<Value> values)
{
    int n = 0;
    for (const Value& v : values) {
        ++n;
        if (const auto* i = std::get_if<qint64>(&v)) {
            sqlite3_bind_int64(m_stmt, n, *i);
        } else if (const auto* d = std::get_if<double>(&v)) {
            sqlite3_bind_double(m_stmt, n, *d);
        } else if (const auto* s = std::get_if<QString>(&v)) {
            if (s->isNull()) {
                sqlite3_bind_null(m_stmt, n);
            } else {
                const QByteArray bytes = s->toUtf8();
                sqlite3_bind_text(m_stmt, n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            }
        } else if (const auto* b = std::get_if<QByteArray>(&v)) {
            sqlite3_bind_blob(m_stmt, n, b->constData(), int(b->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(m_stmt, n);
        }
    }
    const int rc = sqlite3_step(m_stmt);
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("demo data: ") + sqlite3_errmsg(m_db) + " in: " + sqlite3_sql(m_stmt));
}

QString dateTime(qint64 julianDay, int seconds)
{
    int y, m, d;
    QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return QString::fromLatin1(buf);
}

} // namespace morva::demo
