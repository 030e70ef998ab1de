#pragma once
// Oracle's format models (the subset the suite writes) apart from any store: TO_CHAR of numbers
// and dates, and the text TO_DATE reads. The embedded store's SQL functions call these; the
// server's functions in schema ora do the same in the server's own language.
#include "platform/db/oracle_errors.h"
#include "platform/db/values.h"

#include <QDate>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace db {

// A value, or the Oracle error that stopped it.
template <class T>
class OraResult {
public:
    OraResult(T value) : m_value(std::move(value)) {}
    OraResult(OraError error) : m_error(error), m_failed(true) {}

    bool ok() const { return !m_failed; }
    const T& value() const { return m_value; }
    OraError error() const { return m_error; }

private:
    T m_value{};
    OraError m_error{};
    bool m_failed = false;
};

// TO_CHAR(v, format): 9 and 0 digits, a sign first or last (S, MI), FM, the session's marks
// D and G and the fixed . and ,. A value too wide for the format comes out as #s, as in Oracle.
OraResult<std::string> toCharNumber(double v, std::string_view format, char decimalMark, char groupMark);

// TO_CHAR(d, format), with the names of months and days in Portuguese.
OraResult<std::string> toCharDate(const Civil& d, std::string_view format);

// TO_DATE(text, format). A year or month the text leaves out is today's; today is asked only
// then, since reading the clock costs more than the rest.
OraResult<Civil> parseDateText(std::string_view text, std::string_view format,
                               const std::function<QDate()>& today);

} // namespace db
