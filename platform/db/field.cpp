/*
 * Converts values between the store's loosely typed variants and a field's declared type, and
 * gives Field its reads and writes through the owning DataSet, by field index. coerceValue() is
 * the shared step. setValue() coerces first, then rejects a value that stayed non-numeric for a
 * numeric field or non-date for a date field. The typed getters coerce on read and fall back to 0
 * or an invalid date when that fails.
 */
#include "platform/db/field.h"

#include "platform/db/dataset.h"

#include <QLocale>
#include <cmath>

namespace db {

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    // Bool counts as a number, so true coerces to 1 for Integer and Float fields.
    case QMetaType::Bool: return true;
    default: return false;
    }
}

int digits(QStringView s, qsizetype at, qsizetype n)
{
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = s[i].unicode();
        // Any non-digit gives -1, which makes the QDate or QTime built from it invalid rather than
        // silently wrong.
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The store keeps dates as "YYYY-MM-DD HH:MM:SS"; read by hand, as Qt's format parser costs
// tens of microseconds a value.
QDateTime parseDateTime(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    // The fast path takes only exactly 10 ("YYYY-MM-DD") or 19 characters, with dashes at 4 and 7.
    if ((t.size() == 19 || t.size() == 10) && t[4] == '-' && t[7] == '-') {
        const QDate d(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
        if (t.size() == 10)
            return d.isValid() ? d.startOfDay() : QDateTime();
        if (t[10] == ' ' && t[13] == ':' && t[16] == ':') {
            const QTime tm(digits(t, 11, 2), digits(t, 14, 2), digits(t, 17, 2));
            return d.isValid() && tm.isValid() ? QDateTime(d, tm) : QDateTime();
        }
    }
    // Texts of other shapes, or 19-character texts without the space and colons, go to Qt's ISO
    // parser.
    return QDateTime::fromString(t.toString(), Qt::ISODate);
}


} // namespace

// Values that cannot be converted are kept as they are: the store is loosely typed, and a
// fetched value must never be lost.
QVariant coerceValue(const QVariant& raw, FieldType type)
{
    if (raw.isNull())
        return QVariant();
    const int id = raw.typeId();
    // Applies before the type is looked at, so an empty text is null for every field type.
    if (id == QMetaType::QString && raw.toString().isEmpty())
        return QVariant(); // Oracle: an empty text is null
    switch (type) {
    case FieldType::Integer:
        if (id == QMetaType::LongLong)
            return raw;
        if (isNumber(raw))
            return QVariant(qint64(std::llround(raw.toDouble())));
        if (id == QMetaType::QString) {
            bool ok = false;
            // Integer text is tried first so large values keep their exact digits; only then is "
            // 3.7 " read as a double and rounded to 4.
            const qint64 i = raw.toString().trimmed().toLongLong(&ok);
            if (ok)
                return QVariant(i);
            const double d = raw.toString().trimmed().toDouble(&ok);
            if (ok)
                return QVariant(qint64(std::llround(d)));
        }
        return raw;
    case FieldType::Float:
        if (id == QMetaType::Double)
            return raw;
        if (isNumber(raw))
            return QVariant(raw.toDouble());
        if (id == QMetaType::QString) {
            bool ok = false;
            const double d = raw.toString().trimmed().toDouble(&ok);
            if (ok)
                return QVariant(d);
        }
        return raw;
    case FieldType::String:
    case FieldType::Memo:
        if (id == QMetaType::QString)
            return raw;
        if (isNumber(raw))
            return QVariant(numberText(raw));
        if (id == QMetaType::QDateTime)
            return QVariant(raw.toDateTime().toString("yyyy-MM-dd HH:mm:ss"));
        if (id == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(raw.toByteArray()));
        return QVariant(raw.toString());
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime)
            return raw;
        if (id == QMetaType::QDate)
            return QVariant(raw.toDate().startOfDay());
        if (id == QMetaType::QString) {
            const QDateTime dt = parseDateTime(raw.toString());
            if (dt.isValid())
                return QVariant(dt);
        }
        return raw;
    case FieldType::Blob:
        if (id == QMetaType::QByteArray)
            return raw;
        // Text becomes its UTF-8 bytes, the reverse of the QByteArray case for text fields.
        if (id == QMetaType::QString)
            return QVariant(raw.toString().toUtf8());
        return raw;
    case FieldType::Unknown: break;
    }
    return raw;
}

QVariant Field::value() const
{
    return m_owner->currentValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_owner->currentOldValue(m_index);
}

void Field::setValue(const QVariant& v)
{
    const QVariant c = coerceValue(v, m_type);
    const bool numeric = m_type == FieldType::Integer || m_type == FieldType::Float;
    // A value that coerceValue() left unconverted, such as "abc" for an Integer field, throws here
    // instead of being stored.
    if (numeric && !c.isNull() && !isNumber(c))
        throw Error(QString("'%1' is not a valid %2 value for field '%3'")
                        .arg(v.toString(), m_type == FieldType::Integer ? "integer" : "floating point",
                             m_name));
    if (m_type == FieldType::DateTime && !c.isNull() && c.typeId() != QMetaType::QDateTime)
        throw Error(QString("'%1' is not a valid date and time for field '%2'")
                        .arg(v.toString(), m_name));
    m_owner->setCurrentValue(m_index, c);
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return isNumber(v) ? numberText(v) : v.toString();
    }
}

double Field::asFloat() const
{
    const QVariant v = coerceValue(value(), FieldType::Float);
    // Anything that will not convert to a double, such as non-numeric text, reads as 0.
    return v.typeId() == QMetaType::Double ? v.toDouble() : 0.0;
}

qint64 Field::asInteger() const
{
    const QVariant v = coerceValue(value(), FieldType::Integer);
    return v.typeId() == QMetaType::LongLong ? v.toLongLong() : 0;
}

QDateTime Field::asDateTime() const
{
    const QVariant v = coerceValue(value(), FieldType::DateTime);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // Any value that is neither bytes nor null is given as its asString() text in UTF-8.
    return v.isNull() ? QByteArray() : asString().toUtf8();
}

bool Field::blobModified() const
{
    return m_owner->currentBlobModified(m_index);
}

} // namespace db
