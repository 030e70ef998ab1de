#pragma once
// Shared vocabulary of the database engine: handles, field types, errors.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace db {

// A connection of the default session is known to outsiders (host, module) by this number.
using Handle = std::uint32_t;

enum class FieldType { Unknown, Integer, Float, String, DateTime, Blob, Memo };

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// Every engine failure. The message is in the server's form ("ORA-00001: ...") whenever the
// server produced it, because callers hand that text back to the database for translation.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
    // The ORA number the message starts with, or 0.
    int oraCode() const;
};

QString fieldTypeName(FieldType t);

} // namespace db
