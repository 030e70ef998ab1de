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

// A number as the engine carries it: 15 significant digits, all that a double keeps exactly
// in decimal, so binary noise (0.1 + 0.2) never shows and both stores give the same digits.
double roundSignificant(double v);
// Past what Oracle's NUMBER holds (a magnitude of 1e126): ORA-01426 where a value leaves a store.
bool pastNumberRange(double v);

enum class FieldType { Unknown, Integer, Float, String, DateTime, Blob, Memo };

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// Every engine failure. The message is in the server's form ("ORA-00001: ...") whenever the
// server produced it, because callers hand that text back to the database for translation.
class Error : public std::runtime_error {
public:
    // An engine error that no server raised: no code.
    explicit Error(const QString& message);
    // A server error; the message reads "ORA-nnnnn: text".
    Error(int oraCode, const QString& text);
    // A message in Oracle's form whose code travels only in its text (raised by a routine or an
    // SQL function, through a store that carries nothing but text); code 0 when it has none.
    static Error fromOracleMessage(const QString& message);

    QString message() const { return QString::fromUtf8(what()); }
    int oraCode() const { return m_oraCode; }

private:
    int m_oraCode = 0;
};

QString fieldTypeName(FieldType t);

// A number as the database reads it back from text: whole values without a fraction or an
// exponent (exactly, up to 15 digits), anything else in the shortest form that reads back the same.
// Values that are not floating point go through QVariant::toString.
QString numberText(const QVariant& v);

} // namespace db
