// Oracle arithmetic, concatenation and the null/number functions. The translator turns
// + - * / || into ora_add, ora_sub, ora_mul, ora_div and ora_cat.
#include "platform/db/ascii.h"
#include "platform/db/sqlite/function_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace db::dialect::detail {

namespace {

constexpr std::int64_t kDay = 86400;

// Days as a number to whole seconds; fractions are times of day.
std::int64_t daysToSeconds(double days)
{
    return std::llround(days * double(kDay));
}

// A sum, difference or remainder to the fifteenth significant digit of its larger operand, as
// decimal arithmetic gives it: 1234.5678 - 1234 is .5678, not the double's .567800000000034.
double atOperandScale(double v, double x, double y)
{
    const double m = std::max(std::fabs(x), std::fabs(y));
    if (v == 0 || m == 0 || !std::isfinite(v))
        return v;
    const int scale = 14 - int(std::floor(std::log10(m)));
    if (scale < 0 || scale > 22)
        return v;
    const double p = std::pow(10.0, scale);
    return std::nearbyint(v * p) / p;
}

bool bothNull(sqlite3_context* c, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1])) {
        sqlite3_result_null(c);
        return true;
    }
    return false;
}

void oraAdd(sqlite3_context* c, int, sqlite3_value** a)
{
    if (bothNull(c, a))
        return;
    Civil d;
    const bool d0 = dateArg(a[0], d);
    Civil d1;
    const bool d1ok = dateArg(a[1], d1);
    if (d0 && d1ok)
        return resultError(c, OraError::DatePlusDate);
    if (d0 || d1ok) {
        Number n;
        if (!numberArg(c, a[d0 ? 1 : 0], n))
            return;
        return resultDateSeconds(c, toSeconds(d0 ? d : d1) + daysToSeconds(n.d));
    }
    Number x, y;
    if (!numberArg(c, a[0], x) || !numberArg(c, a[1], y))
        return;
    std::int64_t r;
    if (x.isInt && y.isInt && !__builtin_add_overflow(x.i, y.i, &r))
        return sqlite3_result_int64(c, r);
    resultDouble(c, atOperandScale(x.d + y.d, x.d, y.d));
}

void oraSub(sqlite3_context* c, int, sqlite3_value** a)
{
    if (bothNull(c, a))
        return;
    Civil d0, d1;
    const bool isDate0 = dateArg(a[0], d0);
    const bool isDate1 = dateArg(a[1], d1);
    if (isDate0 && isDate1)
        return resultDouble(c, double(toSeconds(d0) - toSeconds(d1)) / double(kDay));
    if (isDate1)
        return resultError(c, OraError::ExpectedType, "NUMBER", "DATE");
    if (isDate0) {
        Number n;
        if (!numberArg(c, a[1], n))
            return;
        return resultDateSeconds(c, toSeconds(d0) - daysToSeconds(n.d));
    }
    Number x, y;
    if (!numberArg(c, a[0], x) || !numberArg(c, a[1], y))
        return;
    std::int64_t r;
    if (x.isInt && y.isInt && !__builtin_sub_overflow(x.i, y.i, &r))
        return sqlite3_result_int64(c, r);
    resultDouble(c, atOperandScale(x.d - y.d, x.d, y.d));
}

bool numbersOnly(sqlite3_context* c, sqlite3_value** a, Number& x, Number& y)
{
    Civil d;
    if (dateArg(a[0], d) || dateArg(a[1], d)) {
        resultError(c, OraError::ExpectedType, "NUMBER", "DATE");
        return false;
    }
    return numberArg(c, a[0], x) && numberArg(c, a[1], y);
}

void oraMul(sqlite3_context* c, int, sqlite3_value** a)
{
    if (bothNull(c, a))
        return;
    Number x, y;
    if (!numbersOnly(c, a, x, y))
        return;
    std::int64_t r;
    if (x.isInt && y.isInt && !__builtin_mul_overflow(x.i, y.i, &r))
        return sqlite3_result_int64(c, r);
    resultDouble(c, x.d * y.d);
}

void oraDiv(sqlite3_context* c, int, sqlite3_value** a)
{
    if (bothNull(c, a))
        return;
    Number x, y;
    if (!numbersOnly(c, a, x, y))
        return;
    if (y.d == 0)
        return resultError(c, OraError::DivisorIsZero);
    if (x.isInt && y.isInt && y.i != -1 && x.i % y.i == 0)
        return sqlite3_result_int64(c, x.i / y.i);
    resultDouble(c, x.d / y.d);
}

// Concatenation: null is empty, numbers as Oracle renders them, and an empty result is null.
void oraCat(sqlite3_context* c, int n, sqlite3_value** a)
{
    std::string& out = scratchBuffer(0);
    for (int k = 0; k < n; ++k) {
        switch (sqlite3_value_type(a[k])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            appendInteger(sqlite3_value_int64(a[k]), out);
            break;
        case SQLITE_FLOAT:
            appendNumber(sqlite3_value_double(a[k]), decimalChar(c), out);
            break;
        default:
            out += rawText(a[k]);
        }
        if (out.size() > kMaxTextBytes)
            return resultError(c, OraError::TextTooLong);
    }
    resultText(c, out);
}

void nvl(sqlite3_context* c, int, sqlite3_value** a)
{
    sqlite3_result_value(c, isNull(a[0]) ? a[1] : a[0]);
}

void nvl2(sqlite3_context* c, int, sqlite3_value** a)
{
    sqlite3_result_value(c, isNull(a[0]) ? a[2] : a[1]);
}

bool isNumeric(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Oracle compares in the type of the search value: numbers numerically, texts byte by byte.
int compareValues(sqlite3_context* c, sqlite3_value* x, sqlite3_value* y, bool& comparable)
{
    comparable = true;
    if (isNumeric(x) || isNumeric(y)) {
        Number a, b;
        double tmp;
        const bool xn = isNumeric(x) || parseNumber(rawText(x), decimalChar(c), tmp);
        const bool yn = isNumeric(y) || parseNumber(rawText(y), decimalChar(c), tmp);
        if (xn && yn && numberArg(c, x, a) && numberArg(c, y, b)) {
            if (a.isInt && b.isInt)
                return a.i < b.i ? -1 : a.i > b.i;
            return a.d < b.d ? -1 : a.d > b.d;
        }
        comparable = false;
        return 0;
    }
    const std::string_view s = rawText(x), t = rawText(y);
    const int r = s.compare(t);
    return r < 0 ? -1 : r > 0;
}

// Whether DECODE finds expr equal to search: null matches null, values compare as Oracle
// compares them. DECODE itself is translated to a CASE of these, so that, as in Oracle, only
// the result that is chosen is evaluated (DECODE(1, 2, 1/0, 3) is 3).
bool decodeMatches(sqlite3_context* c, sqlite3_value* expr, sqlite3_value* search)
{
    const bool exprNull = isNull(expr), searchNull = isNull(search);
    if (exprNull || searchNull)
        return exprNull && searchNull;
    bool comparable;
    return compareValues(c, expr, search, comparable) == 0 && comparable;
}

void decodeMatch(sqlite3_context* c, int, sqlite3_value** a)
{
    sqlite3_result_int(c, decodeMatches(c, a[0], a[1]) ? 1 : 0);
}

// DECODE(expr, search, result [, search, result]... [, default]), called as a function only
// with too few arguments; null matches null.
void decode(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (n < 3)
        return resultError(c, OraError::TooFewArguments);
    int k = 1;
    for (; k + 1 < n; k += 2)
        if (decodeMatches(c, a[0], a[k]))
            return sqlite3_result_value(c, a[k + 1]);
    if (k < n)
        sqlite3_result_value(c, a[k]);
    else
        sqlite3_result_null(c);
}

// GREATEST / LEAST: null when any argument is null; the first argument's type decides.
void extreme(sqlite3_context* c, int n, sqlite3_value** a, int sign)
{
    int best = 0;
    for (int k = 0; k < n; ++k)
        if (isNull(a[k]))
            return sqlite3_result_null(c);
    for (int k = 1; k < n; ++k) {
        bool comparable;
        if (compareValues(c, a[k], a[best], comparable) * sign > 0)
            best = k;
    }
    sqlite3_result_value(c, a[best]);
}
void greatest(sqlite3_context* c, int n, sqlite3_value** a) { extreme(c, n, a, 1); }
void least(sqlite3_context* c, int n, sqlite3_value** a) { extreme(c, n, a, -1); }

bool oneNumber(sqlite3_context* c, sqlite3_value* v, Number& x)
{
    if (isNull(v)) {
        sqlite3_result_null(c);
        return false;
    }
    return numberArg(c, v, x);
}

bool places(sqlite3_context* c, int n, sqlite3_value** a, int& out)
{
    out = 0;
    if (n < 2)
        return true;
    Number p;
    if (!oneNumber(c, a[1], p))
        return false;
    out = int(std::trunc(p.d));
    if (out > 30)
        out = 30;
    if (out < -30)
        out = -30;
    return true;
}

// Scales by 10^digits through a 15-digit rounding first, so 2.675 rounds as a decimal would.
double roundTo(double v, int digits, bool truncate)
{
    // A place past the 15 significant digits a number keeps changes nothing (and scaling
    // 1e308 up would overflow).
    if (v == 0 || std::floor(std::log10(std::fabs(v))) + digits >= 15)
        return v;
    const double p = std::pow(10.0, digits);
    const double scaled = roundSignificant(v * p);
    const double r = truncate ? std::trunc(scaled) : std::round(scaled);
    return r / p;
}

// TRUNC and ROUND of a date to a unit of Oracle's date formats. A period rounds up from its
// middle: noon, the 16th, July, half a week; weeks start on Sunday (the suite's territory), ISO
// weeks on Monday, WW on the weekday of 1 January, W on that of the 1st of the month.
void dateTruncOrRound(sqlite3_context* c, int n, sqlite3_value** a, const Civil& d, bool round)
{
    std::string_view fmt = n > 1 ? rawText(a[1]) : std::string_view("DD");
    if (n > 1 && isNull(a[1]))
        return sqlite3_result_null(c);
    const std::string f = asciiUpper(fmt);
    const std::int64_t at = toSeconds(d);
    const std::int64_t day = toSeconds({d.year, d.month, d.day, 0, 0, 0});
    auto in = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (f == name)
                return true;
        return false;
    };
    // The period [start, next) the date falls in; ROUND takes next from its middle on.
    auto result = [&](std::int64_t start, std::int64_t next) {
        resultDateSeconds(c, round && (at - start) * 2 >= next - start ? next : start);
    };
    auto week = [&](std::int64_t anchor) { // weeks counted from a day of the same weekday
        const std::int64_t start = anchor + (day - anchor) / (7 * kDay) * (7 * kDay);
        result(start, start + 7 * kDay);
    };
    if (in({"DD", "DDD", "J"}))
        return result(day, day + kDay);
    if (in({"MM", "MON", "MONTH", "RM"})) {
        // The 16th on rounds up, however long the month.
        const std::int64_t start = toSeconds({d.year, d.month, 1, 0, 0, 0});
        const std::int64_t next = toSeconds({d.month == 12 ? d.year + 1 : d.year, d.month % 12 + 1, 1, 0, 0, 0});
        return resultDateSeconds(c, round && d.day >= 16 ? next : start);
    }
    if (in({"YYYY", "SYYYY", "YYY", "YY", "Y", "YEAR", "SYEAR", "RRRR", "RR"})) {
        // July on rounds up, whatever the days of the months before.
        const std::int64_t start = toSeconds({d.year, 1, 1, 0, 0, 0}), next = toSeconds({d.year + 1, 1, 1, 0, 0, 0});
        return resultDateSeconds(c, round && d.month >= 7 ? next : start);
    }
    if (f == "Q") {
        const int first = (d.month - 1) / 3 * 3 + 1;
        const std::int64_t start = toSeconds({d.year, first, 1, 0, 0, 0});
        const std::int64_t next = toSeconds({first == 10 ? d.year + 1 : d.year, first == 10 ? 1 : first + 3, 1, 0, 0, 0});
        const bool late = d.month > first + 1 || (d.month == first + 1 && d.day >= 16);
        return resultDateSeconds(c, round && late ? next : start);
    }
    if (in({"CC", "SCC"})) {
        const int first = (d.year - 1) / 100 * 100 + 1;
        const std::int64_t start = toSeconds({first, 1, 1, 0, 0, 0});
        return resultDateSeconds(c, round && d.year - first >= 50 ? toSeconds({first + 100, 1, 1, 0, 0, 0}) : start);
    }
    if (f == "WW")
        return week(toSeconds({d.year, 1, 1, 0, 0, 0}));
    if (f == "W")
        return week(toSeconds({d.year, d.month, 1, 0, 0, 0}));
    if (f == "IW")
        return week(toSeconds({1970, 1, 5, 0, 0, 0}) - 7 * kDay * 100000); // a Monday long before
    if (in({"DAY", "DY", "D"}))
        return week(toSeconds({1970, 1, 4, 0, 0, 0}) - 7 * kDay * 100000); // a Sunday long before
    if (in({"HH", "HH12", "HH24"})) {
        const std::int64_t start = day + d.hour * 3600;
        return result(start, start + 3600);
    }
    if (f == "MI") {
        const std::int64_t start = day + d.hour * 3600 + d.minute * 60;
        return result(start, start + 60);
    }
    resultError(c, OraError::DateFormatUnknown);
}

void truncOrRound(sqlite3_context* c, int n, sqlite3_value** a, bool truncate)
{
    if (isNull(a[0]))
        return sqlite3_result_null(c);
    Civil d;
    if (dateArg(a[0], d))
        return dateTruncOrRound(c, n, a, d, !truncate);
    Number x;
    int digits;
    if (!numberArg(c, a[0], x) || !places(c, n, a, digits))
        return;
    if (x.isInt && digits >= 0)
        return sqlite3_result_int64(c, x.i);
    resultDouble(c, roundTo(x.d, digits, truncate));
}
void trunc(sqlite3_context* c, int n, sqlite3_value** a) { truncOrRound(c, n, a, true); }
void round(sqlite3_context* c, int n, sqlite3_value** a) { truncOrRound(c, n, a, false); }

void abs(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x;
    if (!oneNumber(c, a[0], x))
        return;
    if (x.isInt && x.i != INT64_MIN)
        return sqlite3_result_int64(c, x.i < 0 ? -x.i : x.i);
    resultDouble(c, std::fabs(x.d));
}

void sign(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x;
    if (oneNumber(c, a[0], x))
        sqlite3_result_int(c, x.d > 0 ? 1 : x.d < 0 ? -1 : 0);
}

void floorFn(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x;
    if (oneNumber(c, a[0], x))
        x.isInt ? sqlite3_result_int64(c, x.i) : resultDouble(c, std::floor(x.d));
}

void ceilFn(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x;
    if (oneNumber(c, a[0], x))
        x.isInt ? sqlite3_result_int64(c, x.i) : resultDouble(c, std::ceil(x.d));
}

// MOD(m, 0) is m in Oracle.
void mod(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x, y;
    if (!oneNumber(c, a[0], x) || !oneNumber(c, a[1], y))
        return;
    if (y.d == 0)
        return sqlite3_result_value(c, a[0]);
    if (x.isInt && y.isInt && y.i != -1)
        return sqlite3_result_int64(c, x.i % y.i);
    resultDouble(c, atOperandScale(x.d - y.d * std::trunc(roundSignificant(x.d / y.d)), x.d, y.d));
}

// TO_NUMBER(text, format): the text must fit the format's 9s and 0s before and after its
// decimal element (. or D), with group separators only where the format has some (, or G), a
// sign in front or, with S or MI at the end, behind. Returns "-1234.5" or "" when it does not fit.
std::string byNumberFormat(std::string_view s, std::string_view fmt, char decimal, bool& badFormat)
{
    const char group = decimal == ',' ? '.' : ',';
    int before = 0, after = 0;
    bool point = false, groups = false, trailingSign = false, dollar = false;
    std::string f = asciiUpper(fmt);
    for (std::size_t k = 0; k < f.size(); ++k) {
        const char ch = f[k];
        if (ch == '9' || ch == '0')
            (point ? after : before) += 1;
        else if (ch == '.' || ch == 'D')
            point = true;
        else if (ch == ',' || ch == 'G')
            groups = true;
        else if (ch == '$')
            dollar = true;
        else if (ch == 'S' && (k == 0 || k + 1 == f.size()))
            trailingSign = trailingSign || k + 1 == f.size();
        else if (f.compare(k, 2, "MI") == 0 && k + 2 == f.size())
            trailingSign = true, ++k;
        else if (f.compare(k, 2, "FM") == 0)
            ++k;
        else
            return badFormat = true, std::string();
    }
    std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    s = s.substr(b, e - b + 1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    } else if (trailingSign && !s.empty() && (s.back() == '-' || s.back() == '+')) {
        negative = s.back() == '-';
        s.remove_suffix(1);
    }
    if (dollar && !s.empty() && s.front() == '$')
        s.remove_prefix(1);
    std::string out = negative ? "-" : "";
    int whole = 0, fraction = 0;
    bool inFraction = false;
    for (const char ch : s) {
        if (ch >= '0' && ch <= '9') {
            out += ch;
            (inFraction ? fraction : whole) += 1;
        } else if (!inFraction && point && (ch == decimal || (ch == '.' && f.find('.') != std::string::npos))) {
            inFraction = true;
            out += '.';
        } else if (!inFraction && groups && whole > 0 && (ch == group || (ch == ',' && f.find(',') != std::string::npos))) {
        } else {
            return {};
        }
    }
    if (whole + fraction == 0 || whole > before || fraction > after)
        return {};
    return out;
}

void toNumber(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (n == 2 && !isNull(a[0]) && !isNull(a[1]) && sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        bool badFormat = false;
        const std::string plain = byNumberFormat(rawText(a[0]), rawText(a[1]), decimalChar(c), badFormat);
        if (badFormat)
            return resultError(c, OraError::NumberFormatInvalid);
        if (plain.empty())
            return resultError(c, OraError::InvalidNumber);
        double d = 0;
        if (!parseNumber(plain, '.', d))
            return resultError(c, OraError::InvalidNumber);
        return resultDouble(c, d);
    }
    Number x;
    if (!oneNumber(c, a[0], x))
        return;
    x.isInt ? sqlite3_result_int64(c, x.i) : resultDouble(c, x.d);
}

// Oracle's message names the argument that is outside the function's domain.
void outOfRange(sqlite3_context* c, double v)
{
    std::string& m = scratchBuffer(1);
    appendNumber(v, decimalChar(c), m);
    resultError(c, OraError::ArgumentOutOfRange, QString::fromStdString(m));
}

void sqrtFn(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x;
    if (!oneNumber(c, a[0], x))
        return;
    if (x.d < 0)
        return outOfRange(c, x.d);
    resultDouble(c, std::sqrt(x.d));
}

void lnFn(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x;
    if (!oneNumber(c, a[0], x))
        return;
    if (x.d <= 0)
        return outOfRange(c, x.d);
    resultDouble(c, std::log(x.d));
}

// LOG(base, x)
void logFn(sqlite3_context* c, int, sqlite3_value** a)
{
    Number base, x;
    if (!oneNumber(c, a[0], base) || !oneNumber(c, a[1], x))
        return;
    if (base.d <= 0 || base.d == 1)
        return outOfRange(c, base.d);
    if (x.d <= 0)
        return outOfRange(c, x.d);
    resultDouble(c, std::log(x.d) / std::log(base.d));
}

void expFn(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x;
    if (oneNumber(c, a[0], x))
        resultDouble(c, std::exp(x.d));
}

void powerFn(sqlite3_context* c, int, sqlite3_value** a)
{
    Number x, y;
    if (!oneNumber(c, a[0], x) || !oneNumber(c, a[1], y))
        return;
    if ((x.d < 0 && y.d != std::trunc(y.d)) || (x.d == 0 && y.d < 0))
        return outOfRange(c, x.d);
    resultDouble(c, std::pow(x.d, y.d));
}

const FunctionDef kFunctions[] = {
    {"ora_add", 2, oraAdd, true},   {"ora_sub", 2, oraSub, true},
    {"ora_mul", 2, oraMul, true},   {"ora_div", 2, oraDiv, true},
    {"ora_cat", -1, oraCat, true},  {"nvl", 2, nvl, true},
    {"nvl2", 3, nvl2, true},        {"decode", -1, decode, true},
    {"ora_decode_match", 2, decodeMatch, true},
    {"greatest", -1, greatest, true}, {"least", -1, least, true},
    {"trunc", 1, trunc, true},      {"trunc", 2, trunc, true},
    {"round", 1, round, true},      {"round", 2, round, true},
    {"abs", 1, abs, true},          {"sign", 1, sign, true},
    {"floor", 1, floorFn, true},    {"ceil", 1, ceilFn, true},
    {"mod", 2, mod, true},          {"to_number", 1, toNumber, true},
    {"to_number", 2, toNumber, true},
    {"sqrt", 1, sqrtFn, true},      {"ln", 1, lnFn, true},
    {"log", 2, logFn, true},        {"exp", 1, expFn, true},
    {"power", 2, powerFn, true},
};

} // namespace

std::span<const FunctionDef> arithmeticFunctions()
{
    return kFunctions;
}

} // namespace db::dialect::detail
