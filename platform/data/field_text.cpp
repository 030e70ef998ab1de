/*
 * Converts between stored field values and the text that controls show and accept, using the
 * module-wide formats(); displayText formats by field type and setFieldText parses by it.
 */
#include "platform/data/field_text.h"

#include "platform/db/field.h"
#include "platform/data/formats.h"

namespace data {

QString displayText(const QVariant& value, db::FieldType type)
{
    if (value.isNull())
        return QString();
    switch (type) {
    case db::FieldType::Integer:
        return QString::number(value.toLongLong());
    case db::FieldType::Float: {
        // Uses fifteen significant digits, then swaps the point for the module's separator: 1234.5
        // with a comma separator shows as 1234,5, with no grouping.
        QString text = QString::number(value.toDouble(), 'g', 15);
        return text.replace(QLatin1Char('.'), formats().decimalSeparator());
    }
    case db::FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight marks a date without a time, so only the date is shown.
        return dt.time() == QTime(0, 0) ? formats().formatDate(dt.date())
                                        : formats().formatDateTime(dt);
    }
    default:
        return value.toString();
    }
}

QString fieldText(const db::Field& field) { return displayText(field.value(), field.dataType()); }

void setFieldText(db::Field& field, const QString& text)
{
    const QString trimmed = text.trimmed();
    // Blank text clears numeric and date fields; string and memo fields go on to the default case.
    if (trimmed.isEmpty() && field.dataType() != db::FieldType::String
        && field.dataType() != db::FieldType::Memo) {
        field.clear();
        return;
    }
    switch (field.dataType()) {
    case db::FieldType::Integer:
    case db::FieldType::Float: {
        const auto number = formats().parseNumber(trimmed);
        if (!number)
            throw db::Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        if (field.dataType() == db::FieldType::Integer)
            field.setAsInteger(qint64(*number));
        else
            field.setAsFloat(*number);
        return;
    }
    case db::FieldType::DateTime: {
        // The date is everything before the first space and the time everything after it; since
        // H:mm:ss needs seconds, 9:05 is refused.
        const QString datePart = trimmed.section(QLatin1Char(' '), 0, 0);
        const QDate date = formats().parseDate(datePart);
        const QString timePart = trimmed.section(QLatin1Char(' '), 1);
        const QTime time = timePart.isEmpty() ? QTime(0, 0)
                                              : QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
        if (!date.isValid() || !time.isValid())
            throw db::Error(QStringLiteral("'%1' is not a valid date").arg(text));
        field.setAsDateTime(QDateTime(date, time));
        return;
    }
    default:
        // The untrimmed text is stored, so only wholly empty text becomes null.
        field.setValue(text.isEmpty() ? QVariant() : QVariant(text));
        return;
    }
}

} // namespace data
