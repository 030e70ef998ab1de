#include "database/demo/inserter.h"

#include <QDate>
#include <cstdio>

namespace morva::demo {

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
