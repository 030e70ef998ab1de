#include "platform/db/types.h"

#include <QRegularExpression>

namespace db {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

int Error::oraCode() const
{
    static const QRegularExpression re("^ORA-(\\d{5})");
    const auto m = re.match(message());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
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
