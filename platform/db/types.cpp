#include "platform/db/types.h"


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
