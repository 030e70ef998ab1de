#include "database/demo/inserter.h"

#include <QDate>

namespace morva::demo {

namespace {

void digits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
}

} // namespace

// By hand rather than through printf: two of these go into each of a million gaugings.
DateTimeText::DateTimeText(qint64 julianDay, int seconds)
{
    int y, m, d;
    QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
    digits(m_text, y, 4);
    m_text[4] = '-';
    digits(m_text + 5, m, 2);
    m_text[7] = '-';
    digits(m_text + 8, d, 2);
    m_text[10] = ' ';
    digits(m_text + 11, seconds / 3600, 2);
    m_text[13] = ':';
    digits(m_text + 14, seconds / 60 % 60, 2);
    m_text[16] = ':';
    digits(m_text + 17, seconds % 60, 2);
}

} // namespace morva::demo
