// TO_CHAR and TO_DATE as SQL functions: the arguments as Oracle converts them, the session's
// marks and clock, and the format models' results (oracle_format.h) as SQLite's.
#include "platform/db/oracle_format.h"
#include "platform/db/sqlite/function_support.h"

#include <QDateTime>

namespace db::dialect::detail {

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

void resultFormatted(sqlite3_context* c, const OraResult<std::string>& text)
{
    if (text.ok())
        resultText(c, text.value());
    else
        resultError(c, text.error());
}

// A null value, or a null format model, gives null. A value that dateArg reads as a date is
// formatted with the date model, or returned unchanged when no model is given. Any other value
// with one argument comes back as text: text and blobs pass through as they are, and anything else
// becomes its text form. With a model, the value must be a number, and numberArg reports the
// failure otherwise.
void toChar(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1])))
        return sqlite3_result_null(c);
    Civil d;
    if (dateArg(a[0], d)) {
        if (n == 1)
            return sqlite3_result_value(c, a[0]);
        return resultFormatted(c, toCharDate(d, rawText(a[1])));
    }
    const int type = sqlite3_value_type(a[0]);
    if (n == 1) {
        if (type == SQLITE_TEXT || type == SQLITE_BLOB)
            return sqlite3_result_value(c, a[0]);
        std::string tmp;
        return resultText(c, textArg(c, a[0], tmp));
    }
    Number x;
    if (!numberArg(c, a[0], x))
        return;
    const ServerContext* ctx = connectionState(c)->ctx;
    // The group separator comes from the session; with no ServerContext it falls back to ','. The
    // decimal character is taken separately through decimalChar.
    const char group = ctx ? char(ctx->groupChar.toLatin1()) : ',';
    resultFormatted(c, toCharNumber(x.d, rawText(a[1]), decimalChar(c), group));
}

// With one argument, text that parseDate already accepts is returned unchanged. Otherwise the
// default model is picked by shape: more than four characters with digits at indexes 0, 2 and 3
// read as YYYY-MM-DD; text such as "12/0..." has '/' at index 2, so it takes the DD/MM/YYYY model.
void toDate(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1])))
        return sqlite3_result_null(c);
    std::string tmp;
    const std::string_view s = textArg(c, a[0], tmp);
    Civil d;
    if (n == 1 && parseDate(s, d))
        return sqlite3_result_value(c, a[0]);
    std::string_view format;
    if (n > 1)
        format = rawText(a[1]);
    else
        format = s.size() > 4 && isDigit(s[0]) && isDigit(s[3]) && isDigit(s[2])
                     ? "YYYY-MM-DD HH24:MI:SS"
                     : "DD/MM/YYYY HH24:MI:SS";
    // The current date is passed as a callback, so the session clock (or the system clock when
    // there is no context) is read only if parseDateText calls it.
    const OraResult<Civil> date = parseDateText(s, format, [c] {
        const ServerContext* ctx = connectionState(c)->ctx;
        return ctx ? ctx->now().date() : QDate::currentDate();
    });
    if (date.ok())
        resultDate(c, date.value());
    else
        resultError(c, date.error());
}

// Each function is registered for both one and two arguments and marked deterministic.
const FunctionDef kFunctions[] = {
    {"to_char", 1, toChar, true}, {"to_char", 2, toChar, true},
    {"to_date", 1, toDate, true}, {"to_date", 2, toDate, true},
};

} // namespace

std::span<const FunctionDef> formatFunctions()
{
    return kFunctions;
}

} // namespace db::dialect::detail
