#pragma once
// Module-wide formats of dates and numbers. The short date format uses the module's notation
// ("dd/mm/yyyy": mm is the month); the separators come from the locale.
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace data {

class Formats {
public:
    Formats();

    QString shortDateFormat() const { return m_shortDateFormat; }
    void setShortDateFormat(const QString& format);

    // The separators follow this locale; QLocale::system() unless a test sets another.
    void setLocale(const QLocale& locale);
    QChar decimalSeparator() const { return m_decimal; }
    QChar thousandSeparator() const { return m_thousand; }

    QString formatDate(const QDate& date) const;
    // Day and month may have one or two digits; an invalid QDate when the text is no date.
    QDate parseDate(const QString& text) const;
    // The short date followed by " hh:mm:ss".
    QString formatDateTime(const QDateTime& dateTime) const;

    QString formatNumber(double value, int decimals, bool grouped = false) const;
    // Digits with an optional sign, one decimal separator and an exponent; blanks around are
    // ignored. Thousands separators are refused rather than guessed at.
    std::optional<double> parseNumber(const QString& text) const;

private:
    QString m_shortDateFormat;
    QString m_qtDateFormat;
    QChar m_decimal;
    QChar m_thousand;
};

// The module's formats.
Formats& formats();

} // namespace data
