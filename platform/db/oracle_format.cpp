/*
 * Renders numbers and dates as Oracle's TO_CHAR does and reads date text as TO_DATE does, working
 * straight on the format text with no parsed model built first. For numbers the format is
 * uppercased, FM and the sign element are taken off, and the rest splits into integer and fraction
 * digit models that the rounded digits are then laid into. For dates both directions walk the
 * format from left to right and match, at each place, the first element in a fixed order where
 * longer names come before the names they begin with, case-insensitively. Failures come back as an
 * OraError inside OraResult, and dates go through Civil and whole-day counts taken from toSeconds.
 */
#include "platform/db/oracle_format.h"

#include "platform/db/ascii.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace db {

namespace {

// True when s holds word at position at, comparing each byte of s uppercased against word, so word
// must be written in upper case; a word that would run past the end of s never matches.
bool startsWith(std::string_view s, std::size_t at, const char* word)
{
    const std::size_t n = std::strlen(word);
    if (at + n > s.size())
        return false;
    for (std::size_t k = 0; k < n; ++k)
        if (asciiUpper(s[at + k]) != word[k])
            return false;
    return true;
}

// ---- numbers -------------------------------------------------------------------------------

// Renders |v| rounded to `fraction` decimals as a digit string (no separator).
bool scaledDigits(double v, int fraction, std::string& out)
{
    // Scales before rounding, so the rounding falls on the last decimal the format shows.
    const double scaled = std::round(roundSignificant(std::fabs(v) * std::pow(10.0, fraction)));
    // A false return sends the caller to the all-# result, the same as a value wider than the
    // format.
    if (scaled >= 1e30)
        return false;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    out = buf;
    // Pads with zeros so at least one digit stands before the last `fraction` digits: 0.05 with
    // two decimals scales to 5, and "5" becomes "005", which is later split as "0" and "05".
    if (int(out.size()) <= fraction)
        out.insert(0, std::size_t(fraction + 1) - out.size(), '0');
    return true;
}

// Default keeps a blank or a minus in front of the digits; Leading and TrailingS come from an S at
// either end and always print + or -; TrailingMI comes from a trailing MI and prints - or a blank.
enum class Sign { Default, Leading, TrailingS, TrailingMI };

// ---- dates ---------------------------------------------------------------------------------

const char* const kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",
                               "MAIO",    "JUNHO",     "JULHO",    "AGOSTO",
                               "SETEMBRO", "OUTUBRO",  "NOVEMBRO", "DEZEMBRO"};
// Indexed like kMonths by month minus one; parseDateText also accepts these forms when reading.
const char* const kMonthsShort[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                    "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Indexed by dayOfWeek minus one, so Sunday comes first; SEGUNDA-FEIRA, the longest name, sets
// DAY's padding of 13.
const char* const kDays[] = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                             "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
const char* const kDaysShort[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Case of a name follows the format: "MON" upper, "Mon" capitalised, "mon" lower.
void appendName(std::string& out, const char* name, std::string_view model)
{
    // Only the first two characters of the element decide the case, so "MONTH" and "MOnth" both
    // give upper case, and "Month" gives "Fevereiro".
    const bool upper1 = model[0] >= 'A' && model[0] <= 'Z';
    const bool upper2 = model.size() > 1 && model[1] >= 'A' && model[1] <= 'Z';
    // Goes through QString because the names hold non-ASCII letters such as Ç, which lowering byte
    // by byte would leave as they are.
    QString q = QString::fromUtf8(name);
    if (!upper1)
        q = q.toLower();
    else if (!upper2)
        q = q.left(1) + q.mid(1).toLower();
    out += q.toUtf8().constData();
}

// With fill the number is zero-padded to width (5 at width 2 gives "05"); without it the width
// becomes 0 and no padding is added, which is how FM drops leading zeros.
void appendPadded(std::string& out, std::int64_t v, int width, bool fill)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, fill ? "%0*lld" : "%*lld", fill ? width : 0,
                  static_cast<long long>(v));
    out += buf;
}

int dayOfWeek(const Civil& d)   // 1 = Sunday
{
    // The time is midnight, so the seconds are an exact multiple of a day and the division loses
    // nothing, before 1970 as well. The double modulo keeps the result in 1..7 for negative day
    // counts: day -5 gives ((-1) + 7) % 7 + 1 = 7, a Saturday.
    const std::int64_t days = toSeconds({d.year, d.month, d.day, 0, 0, 0}) / 86400;
    return int(((days + 4) % 7 + 7) % 7) + 1;   // 1970-01-01 was a Thursday
}

// ISO 8601 week of the year: weeks start on Monday, week 1 holds the year's first Thursday.
int isoWeek(const Civil& d)
{
    const std::int64_t days = toSeconds({d.year, d.month, d.day, 0, 0, 0}) / 86400;
    const int weekday = int(((days + 3) % 7 + 7) % 7);   // 0 = Monday
    // Moves to the Thursday of the same Monday-to-Sunday week. The year that Thursday falls in
    // owns the week, and the week's number is the whole weeks since that year's 1 January. For
    // Friday 2021-01-01 the Thursday is 2020-12-31, offset 365 in leap 2020, so 365 / 7 + 1 = 53.
    const std::int64_t thursday = days - weekday + 3;
    Civil t = fromSeconds(thursday * 86400);
    const std::int64_t jan1 = toSeconds({t.year, 1, 1, 0, 0, 0}) / 86400;
    return int((thursday - jan1) / 7) + 1;
}

// ---- TO_DATE -------------------------------------------------------------------------------

struct DateParts {
    // -1 marks a year, month or day the text did not give; these are filled later from today, or
    // with day 1. Time fields stay 0 when absent.
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0;
    // pm records a PM read from the text, and twelveHour records that HH or HH12 was used; 12
    // hours are added only when both hold, after the whole text is read.
    bool pm = false, twelveHour = false;
};

// The two-digit elements of a date format: where the value goes and the range Oracle accepts.
// Longer names come first where one begins another (HH24 before HH).
struct NumericElement {
    const char* name;
    int min, max;
    OraError error;
    // Member pointer to the DateParts field that receives the value, so one branch of
    // parseDateText serves every element.
    int DateParts::*field;
    // Marks the 12-hour elements, whose value is stored modulo 12 so that 12 becomes hour 0 until
    // a PM adds 12.
    bool twelveHour;
};
// Each range is checked on the value as it was read. DD allows up to 31 here, because the month's
// own length is checked only at the end.
const NumericElement kNumericElements[] = {
    {"MM", 1, 12, OraError::NotAMonth, &DateParts::month, false},
    {"MI", 0, 59, OraError::MinuteOutOfRange, &DateParts::minute, false},
    {"DD", 1, 31, OraError::DayOutOfRange, &DateParts::day, false},
    {"HH24", 0, 23, OraError::Hour24OutOfRange, &DateParts::hour, false},
    {"HH12", 1, 12, OraError::Hour12OutOfRange, &DateParts::hour, true},
    {"HH", 1, 12, OraError::Hour12OutOfRange, &DateParts::hour, true},
    {"SS", 0, 59, OraError::SecondOutOfRange, &DateParts::second, false},
};

// The element that the format has at k, moving k past it; null when none is there.
const NumericElement* takeNumericElement(std::string_view f, std::size_t& k)
{
    // Takes the first matching entry in table order, so HH24 beats HH only because it is listed
    // earlier.
    for (const NumericElement& e : kNumericElements)
        if (startsWith(f, k, e.name)) {
            k += std::strlen(e.name);
            return &e;
        }
    return nullptr;
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }
// Bytes of 0x80 and above count as letters, so the UTF-8 bytes of a name such as MARÇO are never
// taken for punctuation.
bool isAlnum(char ch)
{
    return isDigit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
           static_cast<unsigned char>(ch) >= 0x80;
}

// Reads a number of up to `width` digits; Oracle lets the input skip separators and leading
// blanks. Returns false when no digit is there (ORA-01858).
bool readNumber(std::string_view s, std::size_t& i, int width, int& out, int* digitsRead = nullptr)
{
    // The width limit lets elements split a run of digits: under "YYYYMMDD", the text "20240115"
    // reads as 2024, 01 and 15.
    while (i < s.size() && s[i] == ' ')
        ++i;
    int v = 0, n = 0;
    while (i < s.size() && n < width && isDigit(s[i])) {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    // out is left untouched on failure.
    if (n == 0)
        return false;
    out = v;
    if (digitsRead)
        *digitsRead = n;
    return true;
}

} // namespace

OraResult<std::string> toCharNumber(double v, std::string_view format, char decimalMark, char groupMark)
{
    // The format is uppercased once, so every test below sees upper-case letters only; fm, s, mi,
    // g and d written in lower case work the same.
    std::string f;
    for (const char ch : format)
        f += asciiUpper(ch);
    bool fm = false;
    // FM is recognised only at the very start. It trims the blanks around the result and the
    // trailing fraction zeros that sit under 9s.
    if (f.rfind("FM", 0) == 0) {
        fm = true;
        f.erase(0, 2);
    }
    Sign sign = Sign::Default;
    // A leading S wins over a trailing one, and only one sign element is taken, so "S999S" leaves
    // its last S in the model, where it fails as NumberFormatInvalid.
    if (!f.empty() && f.front() == 'S') {
        sign = Sign::Leading;
        f.erase(0, 1);
    } else if (!f.empty() && f.back() == 'S') {
        sign = Sign::TrailingS;
        f.pop_back();
    } else if (f.size() >= 2 && f.compare(f.size() - 2, 2, "MI") == 0) {
        sign = Sign::TrailingMI;
        f.resize(f.size() - 2);
    }
    std::string intModel, fracModel;
    bool decimal = false;
    char mark = '.';
    // Any other character fails the whole format, and so does a second D or ., or a group mark
    // after the decimal point. D uses the session's decimal mark, while . always gives a point.
    for (const char ch : f) {
        if (ch == '9' || ch == '0') {
            (decimal ? fracModel : intModel) += ch;
        } else if ((ch == ',' || ch == 'G') && !decimal) {
            intModel += ch;
        } else if ((ch == '.' || ch == 'D') && !decimal) {
            decimal = true;
            mark = ch == 'D' ? decimalMark : '.';
        } else {
            return OraError::NumberFormatInvalid;
        }
    }
    const int fraction = int(fracModel.size());
    int intPositions = 0;
    int firstZero = -1;
    // firstZero counts digit positions, not characters, so in "9G099" it is 1 and leading zeros
    // show from the second digit on.
    for (const char ch : intModel) {
        if (ch == '0' && firstZero < 0)
            firstZero = intPositions;
        intPositions += ch == '9' || ch == '0';
    }
    // With no 0 in the model, no leading zero is ever forced.
    if (firstZero < 0)
        firstZero = intPositions;
    std::string digits;
    const bool fits = scaledDigits(v, fraction, digits);
    // The last `fraction` digits are the decimals. The rest, with leading zeros stripped, must fit
    // the integer positions; a zero integer part becomes empty.
    std::string intDigits = fits ? digits.substr(0, digits.size() - std::size_t(fraction)) : "";
    const std::string fracDigits = fits ? digits.substr(digits.size() - std::size_t(fraction)) : "";
    std::size_t lead = intDigits.find_first_not_of('0');
    intDigits = lead == std::string::npos ? "" : intDigits.substr(lead);
    // Too wide: the result is all #s, one per format character plus the sign's place, so 1234
    // under "999" gives "####".
    if (!fits || int(intDigits.size()) > intPositions) {
        const std::size_t width = f.size() + (sign == Sign::Default || sign == Sign::TrailingMI ? 1 : 0) +
                                  (sign == Sign::TrailingMI ? 1 : 0);
        return std::string(width, '#');
    }
    // Negative only when a nonzero digit survives rounding, so -0.001 under "9.99" prints as zero
    // with no minus.
    const bool negative = v < 0 && digits.find_first_not_of('0') != std::string::npos;
    // Digit positions before printFrom stay blank. Printing starts at the model's first 0 or at
    // the value's first digit, whichever comes earlier: 5 under "0999" gives "0005", and under
    // "9999" gives "   5".
    int printFrom = std::min(firstZero, intPositions - int(intDigits.size()));
    // With no decimals, a zero would otherwise print nothing. With decimals the integer part stays
    // blank, so 0.5 under "999.99" shows ".50".
    if (intDigits.empty() && fraction == 0 && printFrom == intPositions && intPositions > 0)
        printFrom = intPositions - 1;   // zero shows as "0"
    std::string out;
    // Default reserves a place in front for the minus sign, which is filled in below.
    if (sign == Sign::Default)
        out += ' ';
    // Positions from printFrom up to offset lie before the value's first digit and print as 0.
    const int offset = intPositions - int(intDigits.size());
    int position = 0;
    bool started = false;
    for (const char ch : intModel) {
        if (ch == '9' || ch == '0') {
            if (position >= printFrom) {
                out += position >= offset ? intDigits[std::size_t(position - offset)] : '0';
                started = true;
            } else {
                out += ' ';
            }
            ++position;
        } else {
            // A group mark before any digit becomes a blank, so 5 under "9,999" does not start
            // with a comma. The comma is fixed, and G takes the session's mark.
            out += started ? (ch == 'G' ? groupMark : ',') : ' ';
        }
    }
    if (decimal) {
        out += mark;
        std::string frac = fracDigits;
        // Only zeros under a 9 are trimmed; a 0 in the model stops the trimming, so 1.5 gives
        // "1.5" under "FM9.99" and "1.50" under "FM9.90".
        if (fm) {
            std::size_t keep = frac.size();
            while (keep > 0 && fracModel[keep - 1] == '9' && frac[keep - 1] == '0')
                --keep;
            frac.resize(keep);
        }
        out += frac;
    }
    // The sign goes just before the first nonblank character. Under Default it overwrites the
    // reserved blank, which exists because out began with one. With ',' as decimal mark and '.' as
    // group mark, -1234.5 under "9G999D99" becomes "-1.234,50".
    const std::size_t firstMark = out.find_first_not_of(' ');
    const std::size_t at = firstMark == std::string::npos ? out.size() : firstMark;
    if (sign == Sign::Default && negative)
        out[at - 1] = '-';
    else if (sign == Sign::Leading)
        out.insert(at, 1, negative ? '-' : '+');
    else if (sign == Sign::TrailingS)
        out += negative ? '-' : '+';
    else if (sign == Sign::TrailingMI)
        out += negative ? '-' : ' ';
    // Also removes the sign place and the trailing blank of a positive MI.
    if (fm) {
        const std::size_t b = out.find_first_not_of(' ');
        const std::size_t e = out.find_last_not_of(' ');
        out = b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
    }
    return out;
}

OraResult<std::string> toCharDate(const Civil& d, std::string_view f)
{
    std::string out;
    // Each FM flips filling, so a second FM brings padding back for the elements after it.
    bool fill = true;
    // dayOfYear is 1 on 1 January; days also feeds the J element.
    const std::int64_t days = toSeconds({d.year, d.month, d.day, 0, 0, 0}) / 86400;
    const std::int64_t dayOfYear = days - toSeconds({d.year, 1, 1, 0, 0, 0}) / 86400 + 1;
    for (std::size_t i = 0; i < f.size();) {
        const char ch = f[i];
        // Quoted text is copied as written, and an unclosed quote runs to the end of the format.
        if (ch == '"') {
            const std::size_t end = f.find('"', i + 1);
            const std::size_t stop = end == std::string_view::npos ? f.size() : end;
            out.append(f.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // take matches case-insensitively and advances i. The order of the tests below is
        // therefore their precedence: YYYY, MONTH, DDD, HH24 and SSSSS are tried before the
        // shorter elements they begin with.
        auto take = [&](const char* w) {
            if (!startsWith(f, i, w))
                return false;
            i += std::strlen(w);
            return true;
        };
        // at keeps the element's start so appendName can read the case of its letters. Year
        // elements are always zero-padded whatever FM says, so YY of 2005 gives "05".
        const std::size_t at = i;
        if (take("FM")) fill = !fill;
        else if (take("YYYY") || take("RRRR")) appendPadded(out, d.year, 4, true);
        else if (take("YYY")) appendPadded(out, d.year % 1000, 3, true);
        else if (take("YY") || take("RR")) appendPadded(out, d.year % 100, 2, true);
        else if (take("Y")) appendPadded(out, d.year % 10, 1, true);
        else if (take("MONTH")) {
            // The padding toward 9 is measured with utf8Length over the name just appended, not
            // with its byte size.
            const std::size_t before = out.size();
            appendName(out, kMonths[d.month - 1], f.substr(at));
            if (fill)
                out.append(std::size_t(std::max<std::int64_t>(0, 9 - std::int64_t(utf8Length(std::string_view(out).substr(before))))), ' ');
        }
        else if (take("MON")) appendName(out, kMonthsShort[d.month - 1], f.substr(at));
        else if (take("MM")) appendPadded(out, d.month, 2, fill);
        else if (take("MI")) appendPadded(out, d.minute, 2, fill);
        else if (take("DDD")) appendPadded(out, dayOfYear, 3, fill);
        else if (take("DAY")) {
            const std::size_t before = out.size();
            appendName(out, kDays[dayOfWeek(d) - 1], f.substr(at));
            if (fill)   // as long as the longest name
                out.append(std::size_t(std::max<std::int64_t>(0, 13 - std::int64_t(utf8Length(std::string_view(out).substr(before))))), ' ');
        }
        else if (take("DY")) appendName(out, kDaysShort[dayOfWeek(d) - 1], f.substr(at));
        else if (take("DD")) appendPadded(out, d.day, 2, fill);
        else if (take("D")) appendPadded(out, dayOfWeek(d), 1, true);
        else if (take("HH24")) appendPadded(out, d.hour, 2, fill);
        else if (take("HH12") || take("HH")) appendPadded(out, d.hour % 12 == 0 ? 12 : d.hour % 12, 2, fill);
        else if (take("SSSSS")) appendPadded(out, d.hour * 3600 + d.minute * 60 + d.second, 5, fill);
        else if (take("SS")) appendPadded(out, d.second, 2, fill);
        else if (take("AM") || take("PM")) out += d.hour < 12 ? "AM" : "PM";
        else if (take("Q")) appendPadded(out, (d.month - 1) / 3 + 1, 1, true);
        else if (take("WW")) appendPadded(out, (dayOfYear - 1) / 7 + 1, 2, fill);
        else if (take("IW")) appendPadded(out, isoWeek(d), 2, fill);
        else if (take("W")) appendPadded(out, (d.day - 1) / 7 + 1, 1, true);
        else if (take("J")) appendPadded(out, days + 2440588, 7, fill);
        else if (take("CC")) appendPadded(out, d.year > 0 ? (d.year + 99) / 100 : -((-d.year + 99) / 100), 2, fill);
        else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
            // Any other letter is an unknown element and fails the whole format; digits and
            // punctuation are copied as they are.
            return OraError::DateFormatUnknown;
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

OraResult<Civil> parseDateText(std::string_view s, std::string_view f, const std::function<QDate()>& today)
{
    DateParts p;
    std::size_t i = 0;
    for (std::size_t k = 0; k < f.size();) {
        // Blanks in the input are skipped before each element unless the format itself has a blank
        // to match at this place.
        while (i < s.size() && s[i] == ' ' && f[k] != ' ')
            ++i;
        if (i >= s.size())
            break;   // a shorter input leaves the remaining fields at their defaults
        auto take = [&](const char* w) {
            if (!startsWith(f, k, w))
                return false;
            k += std::strlen(w);
            return true;
        };
        int v = 0, digits = 0;
        // FM and FX are accepted and have no effect when reading.
        if (take("FM") || take("FX")) {
            continue;
        } else if (take("YYYY") || take("RRRR") || take("SYYYY")) {
            // Reads up to four digits, and year 0 is refused.
            if (!readNumber(s, i, 4, v, &digits))
                return OraError::NotANumeral;
            p.year = v;
            if (v == 0)
                return OraError::YearOutOfRange;
        } else if (take("YY") || take("RR")) {
            if (!readNumber(s, i, 4, v, &digits))
                return OraError::NotANumeral;
            // More than two digits are taken as the year itself. Otherwise RR puts 50–99 in the
            // 1900s and 0–49 in the 2000s, while YY always means the 2000s: "75" gives 1975 under
            // RR and 2075 under YY. f[k-1] is the element's last letter, in the format's own case.
            p.year = digits > 2 ? v : (f[k - 1] == 'R' || f[k - 1] == 'r') && v >= 50 ? 1900 + v : 2000 + v;
        } else if (take("MONTH") || take("MON")) {
            int found = -1;
            // Both elements accept any of the three spellings. Months are tried in order, and for
            // each the full Portuguese name before the short one, so "MAIO" is taken whole instead
            // of leaving its "O" behind.
            for (int m = 0; m < 12 && found < 0; ++m) {
                static const char* const english[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
                for (const char* name : {kMonths[m], kMonthsShort[m], english[m]})
                    if (startsWith(s, i, name)) {
                        found = m;
                        i += std::strlen(name);
                        break;
                    }
            }
            if (found < 0)
                return OraError::NotAMonth;
            p.month = found + 1;
        } else if (const NumericElement* e = takeNumericElement(f, k)) {
            // Two digits at most.
            if (!readNumber(s, i, 2, v))
                return OraError::NotANumeral;
            if (v < e->min || v > e->max)
                return e->error;
            p.*(e->field) = e->twelveHour ? v % 12 : v;
            // Once any 12-hour element has been seen, twelveHour stays set.
            p.twelveHour = p.twelveHour || e->twelveHour;
        } else if (take("AM") || take("PM")) {
            // The text may say AM or PM whichever one the format wrote; anything else fails.
            if (startsWith(s, i, "PM"))
                p.pm = true;
            else if (!startsWith(s, i, "AM"))
                return OraError::MeridianRequired;
            i += 2;
        } else if (f[k] == '"') {
            const std::size_t end = f.find('"', k + 1);
            const std::size_t stop = end == std::string_view::npos ? f.size() : end;
            // A quoted literal skips as many input bytes as it has between its quotes, without
            // comparing them, and never goes past the end of the input.
            i += std::min(stop - k - 1, s.size() - i);
            k = stop + 1;
        } else if (isAlnum(f[k])) {
            return OraError::DateFormatUnknown;
        } else {
            // Any punctuation in the input matches any punctuation of the format.
            ++k;
            // An input letter or digit is left for the next element, so the text may leave
            // separators out: "20240115" reads under "YYYY-MM-DD".
            if (!isAlnum(s[i]))
                ++i;
        }
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    // Input left over once the format is used up fails, apart from blanks; format left over once
    // the input ends does not.
    if (i < s.size())
        return OraError::FormatEndsBeforeInput;
    // Twelve-hour values were stored modulo 12, so 12 PM becomes 12 and 3 PM becomes 15. A PM next
    // to 24-hour elements changes nothing.
    if (p.twelveHour && p.pm)
        p.hour += 12;
    // today is called at most once, and only when the year or the month is missing.
    if (p.year < 0 || p.month < 0) {
        const QDate now = today();
        if (p.year < 0)
            p.year = now.year();
        if (p.month < 0)
            p.month = now.month();
    }
    if (p.day < 0)
        p.day = 1;
    // The day was checked only against 1..31 when read, because the month's length is known only
    // now; "31/02/2024" under "DD/MM/YYYY" fails here.
    if (p.day > daysInMonth(p.year, p.month))
        return OraError::DayNotInMonth;
    return Civil{p.year, p.month, p.day, p.hour, p.minute, p.second};
}

} // namespace db
