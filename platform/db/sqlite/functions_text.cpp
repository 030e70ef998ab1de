// Text functions with Oracle's semantics: positions count characters, not bytes; an empty
// result is null; LIKE is case-sensitive.
#include "platform/db/ascii.h"
#include "platform/db/sqlite/function_support.h"
#include "platform/db/text_case.h"

#include <QString>

#include <cmath>

namespace db::dialect::detail {

namespace {

// When every byte is below 0x80, byte offsets equal character offsets, so callers can skip UTF-8
// decoding.
bool isAscii(std::string_view s)
{
    for (const char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

// ASCII text is changed byte by byte in scratchBuffer(1). Any other text goes through QString and
// oracleUpper/oracleLower and is converted back to UTF-8.
void changeCase(sqlite3_context* c, sqlite3_value* v, bool upper)
{
    if (isNull(v))
        return sqlite3_result_null(c);
    std::string tmp;
    const std::string_view s = textArg(c, v, tmp);
    if (!isAscii(s)) {
        const QString q = QString::fromUtf8(s.data(), qsizetype(s.size()));
        const QByteArray r = (upper ? oracleUpper(q) : oracleLower(q)).toUtf8();
        return resultText(c, std::string_view(r.constData(), std::size_t(r.size())));
    }
    std::string& out = scratchBuffer(1);
    out.assign(s);
    for (char& ch : out)
        ch = upper ? asciiUpper(ch) : asciiLower(ch);
    resultText(c, out);
}
void upper(sqlite3_context* c, int, sqlite3_value** a) { changeCase(c, a[0], true); }
void lower(sqlite3_context* c, int, sqlite3_value** a) { changeCase(c, a[0], false); }

// Non-integer numbers are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. On false the
// caller returns without setting a result of its own.
bool integerArg(sqlite3_context* c, sqlite3_value* v, std::int64_t& out)
{
    Number n;
    if (!numberArg(c, v, n))
        return false;
    out = n.isInt ? n.i : std::int64_t(std::trunc(n.d));
    return true;
}

// SUBSTR(s, pos [, len]): pos 0 is 1, a negative pos counts from the end.
void substr(sqlite3_context* c, int n, sqlite3_value** a)
{
    for (int k = 0; k < n; ++k)
        if (isNull(a[k]))
            return sqlite3_result_null(c);
    std::string tmp;
    const std::string_view s = textArg(c, a[0], tmp);
    // The default length INT64_MAX means "to the end of the text".
    std::int64_t pos, len = INT64_MAX;
    if (!integerArg(c, a[1], pos) || (n > 2 && !integerArg(c, a[2], len)))
        return;
    if (len < 1)
        return sqlite3_result_null(c);
    const bool ascii = isAscii(s);
    const std::int64_t chars = std::int64_t(ascii ? s.size() : utf8Length(s));
    // Example: with "abcde" (5 characters) and pos -2, start is 3; a len of 2 gives end 5 and the
    // result "de". With pos 7, start is 6, which is at least 5, so the result is null.
    std::int64_t start = pos > 0 ? pos - 1 : pos == 0 ? 0 : chars + pos;
    if (start < 0 || start >= chars)
        return sqlite3_result_null(c);
    // Comparing len with the characters left, instead of computing start + len, keeps the default
    // INT64_MAX from overflowing.
    const std::int64_t end = len >= chars - start ? chars : start + len;
    if (ascii)
        return resultText(c, s.substr(std::size_t(start), std::size_t(end - start)));
    // For non-ASCII text, character offsets become byte offsets. The end is measured from b, so
    // only the selected part is scanned a second time.
    const std::size_t b = utf8Offset(s, std::size_t(start));
    const std::size_t e = b + utf8Offset(s.substr(b), std::size_t(end - start));
    resultText(c, s.substr(b, e - b));
}

// REPLACE(s, search [, replacement]): a null search leaves the text as it is.
void replace(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(c);
    std::string t0, t1, t2;
    const std::string_view s = textArg(c, a[0], t0);
    if (isNull(a[1]))
        return resultText(c, s);
    const std::string_view from = textArg(c, a[1], t1);
    // A missing or null replacement is empty, so every occurrence of the search text is removed.
    const std::string_view to = n > 2 && !isNull(a[2]) ? textArg(c, a[2], t2) : std::string_view();
    std::string& out = scratchBuffer(1);
    std::size_t at = 0;
    for (;;) {
        const std::size_t hit = s.find(from, at);
        if (hit == std::string_view::npos)
            break;
        out.append(s.substr(at, hit - at));
        out.append(to);
        at = hit + from.size();
        // The size is checked after each replacement, which stops the result growing past
        // kMaxTextBytes.
        if (out.size() > kMaxTextBytes)
            return resultError(c, OraError::TextTooLong);
    }
    out.append(s.substr(at));
    resultText(c, out);
}

// RPAD/LPAD(s, n [, pad]): the result has exactly n characters (s is cut when longer).
void pad(sqlite3_context* c, int n, sqlite3_value** a, bool right)
{
    for (int k = 0; k < n; ++k)
        if (isNull(a[k]))
            return sqlite3_result_null(c);
    std::string t0, t2;
    const std::string_view s = textArg(c, a[0], t0);
    std::int64_t width;
    if (!integerArg(c, a[1], width))
        return;
    // A width below 1 gives null, and widths above 32767 are capped.
    if (width < 1)
        return sqlite3_result_null(c);
    if (width > 32767)
        width = 32767;
    const std::string_view fill = n > 2 ? textArg(c, a[2], t2) : std::string_view(" ");
    const std::size_t have = utf8Length(s);
    std::string& out = scratchBuffer(1);
    // Text that already has width characters or more is cut at a character boundary, so
    // RPAD('abcdef', 3) gives 'abc' with no padding.
    if (have >= std::size_t(width))
        return resultText(c, s.substr(0, utf8Offset(s, std::size_t(width))));
    std::size_t missing = std::size_t(width) - have;
    if (right)
        out.append(s);
    // The fill is copied one character at a time and wraps to its start, so a multi-byte fill
    // character is never split. For example, LPAD('7', 4, 'ab') needs 3 characters and gives
    // "aba7".
    for (std::size_t i = 0; missing > 0;) {
        const std::size_t from = i;
        utf8Next(fill, i);
        out.append(fill.substr(from, i - from));
        --missing;
        if (i >= fill.size())
            i = 0;
    }
    if (!right)
        out.append(s);
    resultText(c, out);
}
void rpad(sqlite3_context* c, int n, sqlite3_value** a) { pad(c, n, a, true); }
void lpad(sqlite3_context* c, int n, sqlite3_value** a) { pad(c, n, a, false); }

// Decodes the set character by character and compares whole code points, so a multi-byte character
// in the set matches only as a whole.
bool inSet(std::string_view set, char32_t ch)
{
    for (std::size_t i = 0; i < set.size();)
        if (utf8Next(set, i) == ch)
            return true;
    return false;
}

// b and e are byte bounds. The left side moves forward one decoded character at a time while that
// character is in the set. The right side steps back to the lead byte of the last character before
// testing it.
void trimSides(sqlite3_context* c, int n, sqlite3_value** a, bool left, bool right)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1])))
        return sqlite3_result_null(c);
    std::string t0, t1;
    const std::string_view s = textArg(c, a[0], t0);
    const std::string_view set = n > 1 ? textArg(c, a[1], t1) : std::string_view(" ");
    std::size_t b = 0, e = s.size();
    if (left) {
        while (b < e) {
            std::size_t i = b;
            if (!inSet(set, utf8Next(s, i)))
                break;
            b = i;
        }
    }
    if (right) {
        while (e > b) {
            std::size_t start = e - 1;
            // Continuation bytes have the form 10xxxxxx. Skipping them finds where the character
            // before e starts, never going back past b.
            while (start > b && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
                --start;
            std::size_t i = start;
            if (!inSet(set, utf8Next(s, i)))
                break;
            e = start;
        }
    }
    resultText(c, s.substr(b, e - b));
}
void trim(sqlite3_context* c, int n, sqlite3_value** a) { trimSides(c, n, a, true, true); }
void ltrim(sqlite3_context* c, int n, sqlite3_value** a) { trimSides(c, n, a, true, false); }
void rtrim(sqlite3_context* c, int n, sqlite3_value** a) { trimSides(c, n, a, false, true); }

// A blob's length is its byte count; any other value counts characters of its text.
void length(sqlite3_context* c, int, sqlite3_value** a)
{
    if (isNull(a[0]))
        return sqlite3_result_null(c);
    if (sqlite3_value_type(a[0]) == SQLITE_BLOB)
        return sqlite3_result_int(c, sqlite3_value_bytes(a[0]));
    std::string tmp;
    sqlite3_result_int64(c, std::int64_t(utf8Length(textArg(c, a[0], tmp))));
}

// INSTR(s, sub [, pos [, occurrence]]): character position, 0 when absent; a negative pos
// searches backwards from that many characters before the end.
void instr(sqlite3_context* c, int n, sqlite3_value** a)
{
    for (int k = 0; k < n; ++k)
        if (isNull(a[k]))
            return sqlite3_result_null(c);
    std::string t0, t1;
    const std::string_view s = textArg(c, a[0], t0);
    const std::string_view sub = textArg(c, a[1], t1);
    std::int64_t pos = 1, occurrence = 1;
    if ((n > 2 && !integerArg(c, a[2], pos)) || (n > 3 && !integerArg(c, a[3], occurrence)))
        return;
    // An occurrence below 1 is an error that names the value. A pos of 0 always gives 0.
    if (occurrence < 1)
        return resultError(c, OraError::ArgumentOutOfRange, QString::number(occurrence));
    if (pos == 0)
        return sqlite3_result_int(c, 0);
    const std::int64_t chars = std::int64_t(utf8Length(s));
    std::size_t found = std::string_view::npos;
    if (pos > 0) {
        if (pos > chars)
            return sqlite3_result_int(c, 0);
        // The search starts one byte past the previous hit, so matches may overlap: INSTR('aaa',
        // 'aa', 1, 2) finds bytes 0 and 1 and returns 2.
        std::size_t at = utf8Offset(s, std::size_t(pos - 1));
        for (std::int64_t k = 0; k < occurrence; ++k) {
            found = s.find(sub, at);
            if (found == std::string_view::npos)
                break;
            at = found + 1;
        }
    } else {
        if (-pos > chars)
            return sqlite3_result_int(c, 0);
        // rfind accepts matches that begin at or before at. For example, INSTR('abcabc', 'bc', -1)
        // has 6 characters, so at is 5, rfind returns 4 and the result is 5.
        std::size_t at = utf8Offset(s, std::size_t(chars + pos));
        for (std::int64_t k = 0; k < occurrence; ++k) {
            found = s.rfind(sub, at);
            if (found == std::string_view::npos || k + 1 == occurrence)
                break;
            // A hit at byte 0 with more occurrences still needed means there is no earlier match;
            // stopping here also keeps found - 1 from wrapping.
            if (found == 0) {
                found = std::string_view::npos;
                break;
            }
            at = found - 1;
        }
    }
    if (found == std::string_view::npos)
        return sqlite3_result_int(c, 0);
    // Converts the byte offset of the hit into a 1-based character position.
    sqlite3_result_int64(c, std::int64_t(utf8Length(s.substr(0, found))) + 1);
}

// Oracle LIKE: case-sensitive, '%' any run, '_' one character, optional escape character.
bool likeMatch(std::string_view p, std::string_view t, char32_t escape)
{
    // Greedy matching with backtracking. starP is the pattern position after the last '%', and
    // starT is where that '%' began absorbing text. On a mismatch, the '%' takes one more
    // character and matching resumes. For example, 'a%c' against "abc": 'c' fails against 'b', '%'
    // absorbs 'b', and then 'c' matches.
    constexpr std::size_t none = std::string_view::npos;
    std::size_t pi = 0, ti = 0, starP = none, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            std::size_t pj = pi;
            char32_t pc = utf8Next(p, pj);
            bool literal = false;
            // The escape marks the next pattern character as literal only when one follows; an
            // escape at the very end is compared as an ordinary character.
            if (escape && pc == escape && pj < p.size()) {
                pc = utf8Next(p, pj);
                literal = true;
            }
            if (!literal && pc == U'%') {
                starP = pj;
                starT = ti;
                pi = pj;
                continue;
            }
            std::size_t tj = ti;
            const char32_t tc = utf8Next(t, tj);
            // Code points are compared exactly, which makes the match case-sensitive.
            if ((!literal && pc == U'_') || tc == pc) {
                pi = pj;
                ti = tj;
                continue;
            }
        }
        if (starP == none)
            return false;
        utf8Next(t, starT);
        ti = starT;
        pi = starP;
    }
    // Once the text is used up, the rest of the pattern may hold only '%'.
    while (pi < p.size()) {
        std::size_t pj = pi;
        if (utf8Next(p, pj) != U'%')
            return false;
        pi = pj;
    }
    return true;
}

// like(pattern, text [, escape]), the function behind SQLite's LIKE operator.
void like(sqlite3_context* c, int n, sqlite3_value** a)
{
    for (int k = 0; k < n; ++k)
        if (isNull(a[k]))
            return sqlite3_result_null(c);
    std::string t0, t1, t2;
    const std::string_view pattern = textArg(c, a[0], t0);
    const std::string_view text = textArg(c, a[1], t1);
    char32_t escape = 0;
    if (n > 2) {
        const std::string_view e = textArg(c, a[2], t2);
        std::size_t i = 0;
        escape = utf8Next(e, i);
        if (i != e.size())
            return resultError(c, OraError::EscapeNotOneCharacter);
    }
    sqlite3_result_int(c, likeMatch(pattern, text, escape) ? 1 : 0);
}

// Each arity is registered separately, and all of them are deterministic.
const FunctionDef kFunctions[] = {
    {"upper", 1, upper, true},    {"lower", 1, lower, true},    {"substr", 2, substr, true},
    {"substr", 3, substr, true},  {"replace", 2, replace, true}, {"replace", 3, replace, true},
    {"rpad", 2, rpad, true},      {"rpad", 3, rpad, true},      {"lpad", 2, lpad, true},
    {"lpad", 3, lpad, true},      {"trim", 1, trim, true},      {"trim", 2, trim, true},
    {"ltrim", 1, ltrim, true},    {"ltrim", 2, ltrim, true},    {"rtrim", 1, rtrim, true},
    {"rtrim", 2, rtrim, true},    {"length", 1, length, true},  {"instr", 2, instr, true},
    {"instr", 3, instr, true},    {"instr", 4, instr, true},    {"like", 2, like, true},
    {"like", 3, like, true},
};

} // namespace

std::span<const FunctionDef> textFunctions()
{
    return kFunctions;
}

} // namespace db::dialect::detail
