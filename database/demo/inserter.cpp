#include "database/demo/inserter.h"

#include <QDate>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace morva::demo {

Inserter::Inserter(sqlite3* db, const char* sql) : m_stmt(db, sql) {}

void Inserter::row(std::initializer_list<Value> values)
{
    int n = 0;
    for (const Value& v : values) {
        ++n;
        if (const auto* i = std::get_if<qint64>(&v))
            m_stmt.bind(n, *i);
        else if (const auto* d = std::get_if<double>(&v))
            m_stmt.bind(n, *d);
        else if (const auto* s = std::get_if<QString>(&v))
            m_stmt.bind(n, *s);
        else if (const auto* b = std::get_if<QByteArray>(&v))
            m_stmt.bind(n, *b);
        else
            m_stmt.bindNull(n);
    }
    try {
        m_stmt.step();
    } catch (const std::exception& e) {
        m_stmt.reset();
        throw std::runtime_error(std::string("demo data: ") + e.what() + " in: " + sqlite3_sql(m_stmt.get()));
    }
    m_stmt.reset();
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
