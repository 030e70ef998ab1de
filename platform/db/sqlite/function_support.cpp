/*
 * Implements the shared argument readers and result setters. textArg and numberArg turn SQLite
 * values into Oracle-style text or numbers and report any failure on the context. The result
 * functions write values back under Oracle's rules for empty text, overflow and the date range.
 * scratchBuffer hands out per-thread strings by index, and resultDate uses index 2.
 */
#include "platform/db/sqlite/function_support.h"

#include <cmath>
#include <cstdio>

namespace db::dialect::detail {

// Numbers are rendered into scratch, so the returned view stays valid only while scratch is
// unchanged. Null gives an empty view, and text or blob bytes are returned as they are stored.
std::string_view textArg(sqlite3_context* c, sqlite3_value* v, std::string& scratch)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        scratch.clear();
        appendInteger(sqlite3_value_int64(v), scratch);
        return scratch;
    case SQLITE_FLOAT:
        scratch.clear();
        appendNumber(sqlite3_value_double(v), decimalChar(c), scratch);
        return scratch;
    case SQLITE_NULL:
        return {};
    default: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return p ? std::string_view(p, std::size_t(sqlite3_value_bytes(v))) : std::string_view();
    }
    }
}

// Integers fill both i and d. Floats and text set only d and clear isInt, leaving i at its earlier
// value.
bool numberArg(sqlite3_context* c, sqlite3_value* v, Number& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out.isInt = true;
        out.i = sqlite3_value_int64(v);
        out.d = double(out.i);
        return true;
    case SQLITE_FLOAT:
        out.isInt = false;
        out.d = sqlite3_value_double(v);
        if (!std::isfinite(out.d)) {
            resultError(c, OraError::NumericOverflow);
            return false;
        }
        return true;
    default:
        break;
    }
    double d;
    if (!parseNumber(rawText(v), decimalChar(c), d)) {
        resultError(c, OraError::InvalidNumber);
        return false;
    }
    // Text that parses but is too large for a double reports overflow rather than an invalid
    // number.
    if (!std::isfinite(d)) {
        resultError(c, OraError::NumericOverflow);
        return false;
    }
    out.isInt = false;
    out.d = d;
    return true;
}

void resultText(sqlite3_context* c, std::string_view s)
{
    if (s.empty())
        sqlite3_result_null(c);
    else if (s.size() > kMaxTextBytes)
        resultError(c, OraError::TextTooLong);
    else
        sqlite3_result_text(c, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void resultDouble(sqlite3_context* c, double v)
{
    if (!std::isfinite(v))
        return resultError(c, OraError::NumericOverflow);
    // Rounding comes before the integer test, so a value that rounds to a whole number is returned
    // as an integer.
    v = roundSignificant(v);
    std::int64_t i;
    if (isExactInteger(v, i))
        sqlite3_result_int64(c, i);
    else
        sqlite3_result_double(c, v);
}

void resultDate(sqlite3_context* c, const Civil& d)
{
    if (d.year < 0 || d.year > 9999) { // only the hand-written form below is four digits wide
        char buf[32];
        const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month,
                                    d.day, d.hour, d.minute, d.second);
        return sqlite3_result_text(c, buf, n, SQLITE_TRANSIENT);
    }
    std::string& text = scratchBuffer(2);
    appendDate(d, text);
    sqlite3_result_text(c, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void resultDateSeconds(sqlite3_context* c, std::int64_t seconds)
{
    const Civil d = fromSeconds(seconds);
    // Year 0 is refused here, although resultDate itself would format it.
    if (d.year < 1 || d.year > 9999) {
        resultError(c, OraError::YearOutOfRange);
        return;
    }
    resultDate(c, d);
}

void resultError(sqlite3_context* c, OraError e, const QString& arg1, const QString& arg2)
{
    sqlite3_result_error(c, oraError(e, arg1, arg2).what(), -1);
}

// which must be 0, 1 or 2. Each call clears the buffer, so a second call with the same index
// discards what the first built.
std::string& scratchBuffer(int which)
{
    thread_local std::string buffers[3];
    std::string& b = buffers[which];
    b.clear();
    return b;
}

} // namespace db::dialect::detail
