#include "platform/db/types.h"

#include <QLocale>
#include <cmath>


namespace db {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

Error::Error(int oraCode, const QString& text)
    : std::runtime_error(QString("ORA-%1: %2").arg(oraCode, 5, 10, QChar('0')).arg(text).toStdString()),
      m_oraCode(oraCode)
{
    Q_ASSERT(oraCode > 0 && oraCode <= 99999);
}

Error Error::fromOracleMessage(const QString& message)
{
    Error e(message);
    // "ORA-" and five digits, as every Oracle message starts.
    if (message.size() >= 10 && message.startsWith("ORA-") && message[9] == ':') {
        bool ok = false;
        const int code = message.mid(4, 5).toInt(&ok);
        if (ok)
            e.m_oraCode = code;
    }
    return e;
}

QString numberText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return v.toString();
}

QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return "Integer";
    case FieldType::Float: return "Float";
    case FieldType::String: return "String";
    case FieldType::DateTime: return "DateTime";
    case FieldType::Blob: return "Blob";
    case FieldType::Memo: return "Memo";
    case FieldType::Unknown: break;
    }
    return "Unknown";
}

} // namespace db
