/*
 * Holds the module's single set of formats, created on the first call to formats(). Dates go
 * through the Qt form of the short date format. Numbers go through the C locale, with its
 * separators swapped for the locale's.
 */
#include "platform/data/formats.h"

namespace data {

namespace {

// "dd/mm/yyyy" in the module's notation is "dd/MM/yyyy" to Qt.
QString toQtDateFormat(const QString& format)
{
    QString result = format;
    result.replace(QLatin1Char('m'), QLatin1Char('M'));
    return result;
}

} // namespace

Formats::Formats()
{
    setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    setLocale(QLocale::system());
}

void Formats::setShortDateFormat(const QString& format)
{
    m_shortDateFormat = format;
    m_qtDateFormat = toQtDateFormat(format);
}

void Formats::setLocale(const QLocale& locale)
{
    // Only the first character of each separator is kept; a locale without grouping leaves the
    // thousand separator null.
    m_decimal = locale.decimalPoint().at(0);
    m_thousand = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);
}

QString Formats::formatDate(const QDate& date) const
{
    return date.isValid() ? date.toString(m_qtDateFormat) : QString();
}

QDate Formats::parseDate(const QString& text) const
{
    QString lenient = m_qtDateFormat;
    // The single-letter form still reads two digits, so d/M/yyyy accepts both 5/3/yyyy and
    // 05/03/yyyy.
    lenient.replace(QStringLiteral("dd"), QStringLiteral("d"));
    lenient.replace(QStringLiteral("MM"), QStringLiteral("M"));
    return QDate::fromString(text.trimmed(), lenient);
}

QString Formats::formatDateTime(const QDateTime& dateTime) const
{
    if (!dateTime.isValid())
        return {};
    return formatDate(dateTime.date()) + dateTime.time().toString(QStringLiteral(" hh:mm:ss"));
}

QString Formats::formatNumber(double value, int decimals, bool grouped) const
{
    QLocale c = QLocale::c();
    c.setNumberOptions(grouped ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    // The C locale writes ',' for groups and '.' for decimals, and each character is mapped on its
    // own, so swapped separators cannot clash: 1234.5, grouped with two decimals, becomes
    // 1.234,50.
    const QString plain = c.toString(value, 'f', decimals);
    QString result;
    result.reserve(plain.size());
    for (QChar ch : plain) {
        if (ch == QLatin1Char(','))
            result.append(m_thousand);
        else if (ch == QLatin1Char('.'))
            result.append(m_decimal);
        else
            result.append(ch);
    }
    return result;
}

std::optional<double> Formats::parseNumber(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QString c;
    c.reserve(trimmed.size());
    for (QChar ch : trimmed) {
        // Only the module's decimal separator becomes a point; a thousands separator, or a point
        // where the separator is a comma, refuses the whole text.
        if (ch == m_decimal)
            c.append(QLatin1Char('.'));
        else if (ch.isDigit() || ch == QLatin1Char('+') || ch == QLatin1Char('-')
                 || ch == QLatin1Char('e') || ch == QLatin1Char('E'))
            c.append(ch);
        else
            return std::nullopt;
    }
    bool ok = false;
    const double value = c.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

Formats& formats()
{
    static Formats instance;
    return instance;
}

} // namespace data
