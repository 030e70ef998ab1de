#include "platform/db/types.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

namespace {
const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
} // namespace

bool pastNumberRange(double v) { return !std::isfinite(v) || std::fabs(v) >= 1e126; }

namespace {

// floor(log10(a)) for a > 0. Between two powers of ten the table answers, far cheaper than the
// logarithm, which is run every fetched number; within a hair of a power of ten (where the
// rounded logarithm may land on the next whole number) the logarithm answers, as it always did.
int decimalExponent(double a)
{
    constexpr double kHair = 1e-14;
    if (a >= 1 && a < kPow10[22]) {
        int e = 0;
        while (a >= kPow10[e + 1])
            ++e;
        if (a < kPow10[e + 1] * (1 - kHair))
            return e;
    } else if (a < 1 && a >= 1 / kPow10[22]) {
        int m = 1;
        while (m < 22 && a * kPow10[m] < 1)
            ++m;
        const double scaled = a * kPow10[m]; // in [1, 10) when a is in [10^-m, 10^(1-m))
        if (scaled >= 1 + kHair && scaled < 10 * (1 - kHair))
            return -m;
    }
    return int(std::floor(std::log10(a)));
}

} // namespace

double roundSignificant(double v)
{
    if (v == 0 || !std::isfinite(v))
        return v;
    const int e = decimalExponent(std::fabs(v));
    const int scale = 14 - e;   // digits to keep after the decimal point
    if (scale >= 0 && scale <= 22)
        return std::nearbyint(v * kPow10[scale]) / kPow10[scale];
    if (scale < 0 && -scale <= 22)
        return std::nearbyint(v / kPow10[-scale]) * kPow10[-scale];
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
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
