/*
 * Converts dates, numbers and UTF-8 text to and from byte strings. Dates exist as a Civil of
 * separate fields, as seconds since 1970-01-01 (toSeconds and fromSeconds, over a day count), and
 * as the fixed text "YYYY-MM-DD HH:MM:SS" (parseDate and appendDate). appendNumber first rounds
 * with roundSignificant and then writes digits with the given decimal character. parseNumber
 * accepts either '.' or that character. The UTF-8 helpers count and step by code points by
 * skipping continuation bytes.
 */
#include "platform/db/values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace db {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counts years from March, so January and February belong to the year before and the leap day
    // falls at its end: 2000-02-29 uses y = 1999.
    y -= m <= 2;
    // Floors the division for negative years, where C++ would truncate toward zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and 4*146097+135080 = 719468,
    // giving 0.
    return era * 146097 + std::int64_t(doe) - 719468;
}

// The caller must ensure at+n fits inside s. parseDate does this by checking the length first.
bool digits(std::string_view s, std::size_t at, int n, int& out)
{
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char c = s[at + k];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Writes exactly two digits, so v must lie in 0..99.
void append2(int v, std::string& out)
{
    out += char('0' + v / 10);
    out += char('0' + v % 10);
}

} // namespace

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Leap years follow the Gregorian rule: 1900 has 28 days in February and 2000 has 29.
    if (month == 2 && (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)))
        return 29;
    return days[(month - 1) % 12];
}

std::int64_t toSeconds(const Civil& c)
{
    return daysFromCivil(c.year, unsigned(c.month), unsigned(c.day)) * 86400 + c.hour * 3600 +
           c.minute * 60 + c.second;
}

Civil fromSeconds(std::int64_t seconds)
{
    // Division truncates toward zero, so a negative remainder is moved into the day before. For
    // -1, days 0 and rest -1 become days -1 and rest 86399, which is 1969-12-31 23:59:59.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    Civil c;
    c.day = int(doy - (153 * mp + 2) / 5 + 1);
    c.month = int(mp < 10 ? mp + 3 : mp - 9);
    c.year = int(std::int64_t(yoe) + era * 400 + (c.month <= 2));
    c.hour = int(rest / 3600);
    c.minute = int(rest / 60 % 60);
    c.second = int(rest % 60);
    return c;
}

bool parseDate(std::string_view s, Civil& c)
{
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':')
        return false;
    if (!digits(s, 0, 4, c.year) || !digits(s, 5, 2, c.month) || !digits(s, 8, 2, c.day) ||
        !digits(s, 11, 2, c.hour) || !digits(s, 14, 2, c.minute) || !digits(s, 17, 2, c.second))
        return false;
    // Rejects year 0 and out-of-range fields, and checks the day against the month, leap day
    // included.
    return c.year >= 1 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= daysInMonth(c.year, c.month) && c.hour < 24 && c.minute < 60 && c.second < 60;
}

void appendDate(const Civil& c, std::string& out)
{
    // The year is written as two pairs of digits, so it always fills four places for years
    // 1..9999.
    append2(c.year / 100, out);
    append2(c.year % 100, out);
    out += '-';
    append2(c.month, out);
    out += '-';
    append2(c.day, out);
    out += ' ';
    append2(c.hour, out);
    out += ':';
    append2(c.minute, out);
    out += ':';
    append2(c.second, out);
}

bool isExactInteger(double v, std::int64_t& out)
{
    // 2^53 is where doubles stop holding every integer. The negated test also turns NaN away.
    if (!(std::fabs(v) < 9007199254740992.0) || v != std::trunc(v))
        return false;
    out = std::int64_t(v);
    return true;
}

void appendInteger(std::int64_t v, std::string& out)
{
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void appendNumber(double v, char decimalChar, std::string& out)
{
    if (!std::isfinite(v)) {
        // Non-finite values get fixed markers instead of digits.
        out += v != v ? "Nan" : (v > 0 ? "~" : "-~");
        return;
    }
    v = roundSignificant(v);
    std::int64_t i;
    if (isExactInteger(v, i)) {
        appendInteger(i, out);
        return;
    }
    // 15 significant digits as d.dddddddddddddde±x, then placed by hand.
    char buf[40];
    // One digit, a point and 14 more make 15 significant digits: 0.000123 gives
    // "1.23000000000000e-04".
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    char mant[16];
    int n = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mant[n++] = *p;
    const int exp = std::atoi(p + 1);
    // Trailing zeros are dropped, which leaves mant "123" and exp -4 in that example.
    while (n > 1 && mant[n - 1] == '0')
        --n;
    if (v < 0)
        out += '-';
    const int intDigits = exp + 1;   // digits before the separator (may be <= 0)
    // Exponents outside this window are written in E notation with at least two exponent digits.
    if (intDigits > 40 || intDigits < -38) {
        out += mant[0];
        if (n > 1) {
            out += decimalChar;
            out.append(mant + 1, std::size_t(n - 1));
        }
        out += 'E';
        out += exp < 0 ? '-' : '+';
        char e[16];
        std::snprintf(e, sizeof e, "%02d", exp < 0 ? -exp : exp);
        out += e;
        return;
    }
    // 0.000123 has intDigits -3 and gives the separator, "000" and "123", with no leading zero.
    if (intDigits <= 0) {
        out += decimalChar;
        out.append(std::size_t(-intDigits), '0');
        out.append(mant, std::size_t(n));
        return;
    }
    // Pads with zeros past the mantissa: 1.5e20 has mant "15" and 21 integer digits, so 19 zeros
    // follow.
    for (int k = 0; k < intDigits; ++k)
        out += k < n ? mant[k] : '0';
    if (n > intDigits) {
        out += decimalChar;
        out.append(mant + intDigits, std::size_t(n - intDigits));
    }
}

bool parseNumber(std::string_view s, char decimalChar, double& out)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r'))
        --e;
    // At most 120 characters are copied, so buf and its terminator always fit.
    if (b == e || e - b > 120)
        return false;
    char buf[128];
    std::size_t n = 0, i = b;
    if (s[i] == '+' || s[i] == '-')
        buf[n++] = s[i++];
    bool any = false, sep = false;
    for (; i < e; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            buf[n++] = c;
            any = true;
        } else if ((c == '.' || c == decimalChar) && !sep) {
            buf[n++] = '.';
            sep = true;
        } else {
            break;
        }
    }
    // The mantissa needs a digit, so "-" or "." alone fails.
    if (!any)
        return false;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        buf[n++] = 'e';
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-'))
            buf[n++] = s[i++];
        bool expDigits = false;
        for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i) {
            buf[n++] = s[i];
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    // Anything left over, as in "12abc" or "1e", fails the whole parse.
    if (i != e)
        return false;
    buf[n] = 0;
    out = std::strtod(buf, nullptr);
    return true;
}

std::size_t utf8Length(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::size_t utf8Offset(std::string_view s, std::size_t chars)
{
    std::size_t i = 0;
    // Moves past up to chars code points. With fewer in s it returns s.size().
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --chars;
    }
    return i;
}

char32_t utf8Next(std::string_view s, std::size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    // A stray continuation byte as lead has no extra bytes and is returned as its own value.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
    if (extra == 0)
        return c;
    // Stops early at a byte that is not a continuation or at the end, returning the bits gathered
    // so far with i left on that byte.
    for (; extra > 0 && i < s.size(); --extra) {
        const unsigned char d = static_cast<unsigned char>(s[i]);
        if ((d & 0xC0) != 0x80)
            break;
        cp = (cp << 6) | (d & 0x3F);
        ++i;
    }
    return cp;
}

} // namespace db
