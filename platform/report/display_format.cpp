/*
 * Turns a value and a layout format into printed text. Null values print empty, dates go through
 * formatDate's letter mapping, and numbers go through formatNumber, which hands decimals and
 * grouping to data::formats() and keeps the text around the mask.
 */
#include "platform/report/display_format.h"

#include "platform/data/field_text.h"
#include "platform/data/formats.h"

#include <QDateTime>
#include <QRegularExpression>

namespace report {

namespace {

QString formatNumber(double v, const QString& format)
{
    // A format without '0' or '#' prints as literal text, whatever the value.
    const qsizetype first = format.indexOf(QRegularExpression(QStringLiteral("[0#]")));
    if (first < 0)
        return format;
    qsizetype last = first;
    // The mask runs over the following 0, #, '.' and ','; "0.0 Cº" gives mask "0.0" and suffix "
    // Cº".
    for (qsizetype i = first; i < format.size(); ++i)
        if (QStringLiteral("0#.,").contains(format[i]))
            last = i;
        else
            break;
    const QString mask = format.mid(first, last - first + 1);
    const qsizetype dot = mask.indexOf('.');
    // Commas after the dot are not counted: "#,##0.00" gives 2 decimals, and it is grouped because
    // a comma comes before the dot.
    const int decimals = dot < 0 ? 0 : int(mask.size() - dot - 1 - mask.mid(dot + 1).count(','));
    const bool grouped = mask.left(dot < 0 ? mask.size() : dot).contains(',');
    return format.left(first) + data::formats().formatNumber(v, decimals, grouped)
           + format.mid(last + 1);
}

QString formatDate(const QDateTime& v, const QString& format)
{
    // The layouts' notation: m is the month, n the minute. Qt spells them M and m.
    QString qt;
    // "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy hh:mm"; other letters pass through as Qt format
    // letters.
    for (QChar c : format) {
        if (c == 'm' || c == 'M')
            qt += 'M';
        else if (c == 'n' || c == 'N')
            qt += 'm';
        else if (c == 'D' || c == 'Y' || c == 'H' || c == 'S')
            qt += c.toLower();
        else
            qt += c;
    }
    return v.toString(qt);
}

} // namespace

QString formatValue(const QVariant& value, db::FieldType type, const QString& format)
{
    if (value.isNull())
        return {};
    if (format.isEmpty())
        return data::displayText(value, type);
    // Checked before the field type, so a QDateTime prints as a date even in a numeric field.
    if (value.userType() == QMetaType::QDateTime)
        return formatDate(value.toDateTime(), format);
    if (type == db::FieldType::Integer || type == db::FieldType::Float
        || value.userType() == QMetaType::Double || value.userType() == QMetaType::LongLong) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        // Values that do not convert fall through to the unformatted display text.
        if (ok)
            return formatNumber(v, format);
    }
    return data::displayText(value, type);
}

} // namespace report
