// Expressions: operators as the ora_* calls, operand kinds, names, calls and literals.
#include "platform/db/dialect/translator.h"

#include "platform/db/ascii.h"
#include "platform/db/dialect/names.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>

namespace db::dialect::detail {

namespace {

// The functions of Oracle's that the dialect gives on every store.
bool isOracleFunction(const std::string& upper)
{
    // Built once on first use and looked up by the capitalized name; chain() uses it to let a
    // one-part name be called only when it is one of these functions.
    static const std::set<std::string_view> names = {
        "NVL",    "NVL2",   "DECODE",  "COALESCE", "NULLIF", "GREATEST", "LEAST",  "TRUNC", "ROUND",
        "ABS",    "SIGN",   "FLOOR",   "CEIL",     "MOD",    "SQRT",     "LN",     "LOG",   "EXP",
        "POWER",  "TO_NUMBER", "TO_CHAR", "TO_DATE", "UPPER", "LOWER",   "SUBSTR", "REPLACE",
        "RPAD",   "LPAD",   "TRIM",    "LTRIM",    "RTRIM",  "LENGTH",   "INSTR",  "CHR",   "CONCAT",
        "CAST",   "COUNT",  "SUM",     "AVG",      "MIN",    "MAX"};
    return names.count(upper) > 0;
}

// Maps an operator character to the opening of its ora_* call; any character other than + - * /
// yields ora_cat(, so '|' stands for ||.
const char* functionOf(char op)
{
    return op == '+' ? "ora_add(" : op == '-' ? "ora_sub(" : op == '*' ? "ora_mul(" : op == '/' ? "ora_div(" : "ora_cat(";
}

// A left-deep chain of binary operators written as nested calls in one pass: the openings
// gather apart and are written outermost first, so a long chain costs no more than its length.
// A store that spells concatenation its own way gets each run of || as one call of its own.
class Fold {
public:
    // The body starts as the first operand's text; each apply() extends it to the right.
    Fold(std::string first, const Backend& backend) : m_body(std::move(first)), m_backend(backend) {}
    // Two paths. When the store spells || itself, each run of || gathers its operands in
    // m_catArgs, with the chain so far (take()) as the first. Otherwise each operator adds its
    // opening to m_openings and appends ", right)" to the body. For a - b + c the openings are
    // ora_sub( then ora_add( and the body is "a, b), c)", which take() turns into
    // ora_add(ora_sub(a, b), c).
    void apply(char op, std::string right)
    {
        if (op == '|' && m_backend.ownConcatenation()) {
            if (m_catArgs.empty())
                m_catArgs.push_back(take());
            m_catArgs.push_back(std::move(right));
            return;
        }
        // A non-|| operator ends any gathered run, so the run becomes one closed operand of what
        // follows.
        closeConcatenation();
        // For a || b || c the body after a || b is "a, b)"; dropping the ')' and adding ", c)"
        // gives "a, b, c)" under the same single ora_cat( opening.
        if (op == '|' && m_lastCat)
            m_body.pop_back(); // a || b || c is one ora_cat(a, b, c)
        else
            m_openings.push_back(functionOf(op));
        m_body += ", ";
        m_body += right;
        m_body += ')';
        m_lastCat = op == '|';
    }
    // Prepends the openings in reverse, so the last operator applied becomes the outermost call,
    // then clears them. A second take() returns the same text.
    std::string take()
    {
        closeConcatenation();
        if (!m_openings.empty()) {
            std::string out;
            for (auto it = m_openings.rbegin(); it != m_openings.rend(); ++it)
                out += *it;
            m_body = out + m_body;
            m_openings.clear();
        }
        return m_body;
    }

private:
    // Replaces the body with the store's own call for the gathered run. m_lastCat is reset because
    // that body does not end in an open ora_cat argument list that could be reopened.
    void closeConcatenation()
    {
        if (m_catArgs.empty())
            return;
        m_body = m_backend.call("ORA_CAT", m_catArgs);
        m_catArgs.clear();
        m_lastCat = false;
    }

    // Points at string literals from functionOf, which live for the whole program.
    std::vector<const char*> m_openings;
    std::string m_body;
    const Backend& m_backend;
    std::vector<std::string> m_catArgs; // a run of || the store spells itself
    // True when the body ends with the ')' of an ora_cat that a following || may reopen.
    bool m_lastCat = false;
};

// Digits of a field of an ANSI date literal; -1 when there are none or too many.
int literalField(std::string_view s, std::size_t& i, std::size_t maxDigits)
{
    // Reads at most maxDigits digits from position i and advances i past them.
    int v = 0;
    std::size_t n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < maxDigits) {
        v = v * 10 + (s[i++] - '0');
        ++n;
    }
    // Fails when no digit was read or when a digit still follows the limit. With maxDigits 4,
    // "20245" gives -1, while "1-" gives 1, so one-digit months and days pass.
    return n == 0 || (i < s.size() && s[i] >= '0' && s[i] <= '9') ? -1 : v;
}

} // namespace

// DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF]' as the store keeps dates
// ("YYYY-MM-DD HH:MM:SS"), or Oracle's error for text that is no such date.
std::string dateLiteral(std::string_view s)
{
    std::size_t i = 0;
    int f[6] = {0, 0, 0, 0, 0, 0};
    const char separators[] = {'-', '-', ' ', ':', ':'};
    const std::size_t widths[] = {4, 2, 2, 2, 2, 2};
    int fields = 0;
    // The six fields are year, month, day, hour, minute and second. Each field after the first
    // must follow its separator from separators[fields - 1].
    for (; fields < 6; ++fields) {
        if (fields > 0) {
            // Text that ends right after the day is a date alone, and hour, minute and second stay
            // 0.
            if (i >= s.size() && fields == 3)
                break; // a date without a time
            if (i >= s.size() || s[i] != separators[fields - 1])
                fail(1861, "literal does not match format string");
            ++i;
            // Only after the space between date and time may further spaces come.
            while (fields == 3 && i < s.size() && s[i] == ' ')
                ++i;
        }
        f[fields] = literalField(s, i, widths[fields]);
        if (f[fields] < 0)
            fail(1861, "literal does not match format string");
    }
    // A fraction is taken only after a full time of six fields. Its digits are skipped, not
    // rounded.
    if (i < s.size() && s[i] == '.' && fields == 6) {
        std::size_t j = i + 1;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j;
        i = j; // fractions of a second: dates keep whole seconds
    }
    // Anything left over, such as a trailing space or a fraction after a date without a time, is
    // Oracle's format error.
    if (i != s.size())
        fail(1861, "literal does not match format string");
    // The year holds digits only, so it cannot be negative; 0 is the one year refused.
    if (f[0] == 0)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    if (f[1] < 1 || f[1] > 12)
        fail(1843, "not a valid month");
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2024 and 2000 are leap years, 1900 is not. So 2024-02-30 fails with 1847
    // and 2024-02-29 passes.
    const bool leap = (f[0] % 4 == 0 && f[0] % 100 != 0) || f[0] % 400 == 0;
    if (f[2] < 1 || f[2] > days[f[1] - 1] + (f[1] == 2 && leap ? 1 : 0))
        fail(1847, "day of month must be between 1 and last day of month");
    if (f[3] > 23)
        fail(1850, "hour must be between 0 and 23");
    if (f[4] > 59)
        fail(1851, "minutes must be between 0 and 59");
    if (f[5] > 59)
        fail(1852, "seconds must be between 0 and 59");
    char out[64]; // room for any int, though the checks above keep every field short
    // Pads each field, so "2024-1-5" becomes "2024-01-05 00:00:00".
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", f[0], f[1], f[2], f[3], f[4], f[5]);
    return out;
}

// Translates the tokens [b, e) as one expression into a fresh Out and returns its text.
std::string Translator::exprText(int b, int e)
{
    Out o;
    expr(b, e, o);
    return o.take();
}

// Raises the translator's nesting depth and fails once it passes kMaxDepth. Every expr() call
// holds one, which bounds the recursion of nested parentheses, calls and sub-queries.
Translator::Deeper::Deeper(const Translator& tr) : m_tr(tr)
{
    if (++m_tr.m_depth > kMaxDepth)
        fail(900, "invalid SQL statement: nested more than " + std::to_string(kMaxDepth) +
                      " levels deep");
}

// Copies the tokens of [b, e) into o, translated. Operands go through arithmetic(), and the two
// sides of a comparison are converted to each other's kind as Oracle converts them. Every other
// token is written as it stands.
void Translator::expr(int b, int e, Out& o)
{
    Q_ASSERT(b >= 0 && b <= e && e <= int(t.size()));
    const Deeper deeper(*this);
    static const std::set<std::string_view> comparisons = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    // The operand before a comparison, where it starts in o and what it is.
    std::size_t leftAt = std::string::npos;
    Kind left = Kind::Unknown;
    for (int i = b; i < e;) {
        // A (+) marker is allowed only where outer-join planning has already removed it; the walk
        // jumps past its closing parenthesis.
        if (isMarker(i)) {
            if (!m_removedMarkers.count(i))
                fail(900, "the outer-join marker (+) cannot be translated here");
            i = t[std::size_t(i)].match + 1;
            continue;
        }
        if (operandStart(i, e)) {
            // Records where the operand starts in o, so a comparison that follows can take its
            // text back and wrap it.
            const std::size_t at = o.str().size();
            i = arithmetic(i, e, o);
            leftAt = at;
            left = m_lastKind;
            continue;
        }
        // A comparison counts only right after an operand and before another one. Otherwise the
        // operator is copied in the switch below.
        if (t[std::size_t(i)].type == Tok::Op && comparisons.count(t[std::size_t(i)].text) && leftAt != std::string::npos
            && operandStart(i + 1, e)) {
            Out right;
            const int next = arithmetic(i + 1, e, right);
            const Kind rightKind = m_lastKind;
            std::string text = right.take();
            // With SAL typed as a number column, SAL = '100' becomes SAL = to_number('100'). With
            // the sides swapped, the text already written on the left is taken back from leftAt
            // and converted instead.
            if ((left == Kind::Number || left == Kind::Date) && rightKind == Kind::Text)
                text = converted(left, text);
            else if (left == Kind::Text && (rightKind == Kind::Number || rightKind == Kind::Date))
                o.add(converted(rightKind, o.takeFrom(leftAt)));
            o.add(t[std::size_t(i)].text == "^=" ? "<>" : t[std::size_t(i)].text);
            o.add(text);
            // Resetting the left operand means that in a = b = c the second comparison has no
            // typed left side and is not converted.
            leftAt = std::string::npos;
            i = next;
            continue;
        }
        // Any other token ends the operand before it, so no comparison reaches across a keyword.
        leftAt = std::string::npos;
        const Token& k = t[std::size_t(i)];
        // Applies only when the back end needs a suffix after the pattern. The pattern is
        // translated as one operand, and the suffix is added unless an ESCAPE clause follows it.
        if (word(i, "LIKE") && *m_backend.likeWithoutEscape() && operandStart(i + 1, e)) {
            o.add(k.text);
            i = arithmetic(i + 1, e, o);
            if (i >= e || !word(i, "ESCAPE"))
                o.add(m_backend.likeWithoutEscape());
            continue;
        }
        switch (k.type) {
        case Tok::Op:
            // A || or a / that arithmetic() did not consume has no operand before it.
            if (k.text == "||" || k.text == "/")
                fail(936, "missing expression");
            o.add(k.text == "^=" ? "<>" : k.text);
            break;
        case Tok::Semicolon:
            fail(911, "invalid character");
        default:
            o.add(k.text);
        }
        ++i;
    }
}

// Loops rather than recursion for the operators of one level: a chain of terms or signs as
// long as a statement can be costs neither stack nor more than linear time.
int Translator::arithmetic(int i, int e, Out& o)
{
    // Fails with Oracle's "missing expression" when no operand begins at the position.
    auto need = [&](int at) {
        if (!operandStart(at, e))
            fail(936, "missing expression");
    };
    struct Typed {
        std::string text;
        Kind kind;
    };
    // Counts the leading signs, where only '-' counts toward negations, and then translates the
    // operand after them.
    auto unary = [&](int& at) -> Typed {
        int negations = 0;
        while (op(at, "-") || op(at, "+")) {
            negations += op(at, "-");
            ++at;
        }
        need(at);
        std::string leaf;
        const int start = at;
        at = operand(at, e, leaf);
        const Kind kind = leafKind(start, at);
        if (negations == 0)
            return {leaf, kind};
        // A negative number literal stays one; anything else converts as binary minus does.
        const bool number = !leaf.empty() && (std::isdigit(static_cast<unsigned char>(leaf[0])) || leaf[0] == '.');
        std::string out;
        if (number) {
            leaf = "-" + leaf;
            --negations;
        }
        // A negated text operand is converted first, so -'3' becomes ora_sub(0, to_number('3'))
        // and is a Number.
        if (kind == Kind::Text)
            leaf = converted(Kind::Number, leaf);
        for (int k = 0; k < negations; ++k)
            out += "ora_sub(0, ";
        out += leaf;
        out.append(std::size_t(negations), ')');
        return {out, Kind::Number};
    };
    // Text meeting + - * / is the number it writes, as Oracle reads it.
    auto numeric = [&](Typed x) { return x.kind == Kind::Text ? converted(Kind::Number, x.text) : x.text; };
    // The multiplicative level. A lone operand keeps its own kind; a product or quotient is always
    // a Number, with every factor converted when it is text.
    auto mul = [&](int& at) -> Typed {
        Typed first = unary(at);
        if (!op(at, "*") && !op(at, "/"))
            return first;
        Fold f(numeric(first), m_backend);
        while (op(at, "*") || op(at, "/")) {
            const char c = t[std::size_t(at)].text[0];
            ++at;
            need(at);
            f.apply(c, numeric(unary(at)));
        }
        return {f.take(), Kind::Number};
    };
    // The additive level: + - and ||, folded left to right.
    int at = i;
    Typed first = mul(at);
    // Without an additive operator the term is written directly and its kind passes on to expr().
    if (!op(at, "+") && !op(at, "-") && !op(at, "||")) {
        o.add(first.text);
        m_lastKind = first.kind;
        return at;
    }
    Kind kind = first.kind;
    // When the chain starts with arithmetic, the first term is read as a number. When it starts
    // with ||, the first term stays as written.
    const bool arithmeticFirst = !op(at, "||");
    // Kept in an optional so it can be re-emplaced when the text built so far must become a
    // number.
    std::optional<Fold> f(std::in_place, arithmeticFirst ? numeric(first) : first.text, m_backend);
    if (arithmeticFirst && kind == Kind::Text)
        kind = Kind::Number;
    while (op(at, "+") || op(at, "-") || op(at, "||")) {
        const char c = t[std::size_t(at)].text == "||" ? '|' : t[std::size_t(at)].text[0];
        ++at;
        need(at);
        Typed next = mul(at);
        // 'a' || b - 1 is ('a' || b) - 1, Oracle's left to right: the text so far is a number.
        if (c != '|' && kind == Kind::Text) {
            // The whole chain so far is closed and wrapped in a conversion, and a new Fold starts
            // with it as its first operand.
            std::string text = f->take();
            f.emplace(converted(Kind::Number, text), m_backend);
            kind = Kind::Number;
        }
        // What the sum so far is: a date stays a date by a number, two dates differ by a number.
        if (c == '|')
            kind = Kind::Text;
        else if (kind == Kind::Date || next.kind == Kind::Date)
            kind = c == '-' && kind == Kind::Date && next.kind == Kind::Date ? Kind::Number
                 : kind == Kind::Unknown || next.kind == Kind::Unknown ? Kind::Unknown : Kind::Date;
        else
            kind = kind == Kind::Unknown && next.kind == Kind::Unknown ? Kind::Unknown : Kind::Number;
        // Operands of || stay as written, while arithmetic operands are converted when they are
        // text.
        f->apply(c, c == '|' ? next.text : numeric(next));
    }
    o.add(f->take());
    // m_lastKind is how expr() learns the kind of what was just written.
    m_lastKind = kind;
    return at;
}

// Classifies one operand of tokens [b, e) from its tokens alone, for the conversions that expr()
// and arithmetic() make.
Translator::Kind Translator::leafKind(int b, int e) const
{
    Q_ASSERT(b < e);
    const Token& k = t[std::size_t(b)];
    if (e == b + 1) {
        if (k.type == Tok::Number)
            return Kind::Number;
        if (k.type == Tok::String)
            return k.text == "''" ? Kind::Unknown : Kind::Text;
        if (word(b, "SYSDATE"))
            return Kind::Date;
        if (word(b, "USER"))
            return Kind::Text;
    }
    // A column of the schema: ALIAS.NAME or NAME.
    if ((k.type == Tok::Word || k.type == Tok::Quoted) && dottedName(b, e).end == e) {
        const DottedName d = dottedName(b, e);
        if (!d.star) {
            const char c = columnKind(nameKey(t[std::size_t(d.parts.back())]));
            return c == 'n' ? Kind::Number : c == 't' ? Kind::Text : c == 'd' ? Kind::Date : Kind::Unknown;
        }
    }
    if (e == b + 1)
        return Kind::Unknown;
    if ((word(b, "DATE") || word(b, "TIMESTAMP")) && e == b + 2 && t[std::size_t(b + 1)].type == Tok::String)
        return Kind::Date;
    // A CASE is what its first result is.
    if (word(b, "CASE") && word(e - 1, "END")) {
        // Only the first THEN's result is classified. skip() advances over it one token or group
        // at a time until a WHEN or an ELSE is reached.
        const int then = find(b + 1, e - 1, "THEN");
        if (then < e - 1) {
            int end = then + 1;
            while (end < e - 1 && !word(end, "WHEN") && !word(end, "ELSE"))
                end = skip(end, e - 1);
            return end > then + 1 ? chainKind(then + 1, end) : Kind::Unknown;
        }
    }
    // A parenthesized expression is what its inside is, but a sub-query is not classified.
    if (k.type == Tok::LParen && k.match == e - 1 && !word(b + 1, "SELECT") && !word(b + 1, "WITH"))
        return chainKind(b + 1, e - 1);
    // A call whose parentheses close at the end of the range.
    if (k.type == Tok::Word && e >= b + 3 && t[std::size_t(b + 1)].type == Tok::LParen
        && t[std::size_t(b + 1)].match == e - 1) {
        static const std::set<std::string_view> numbers = {
            "LENGTH", "INSTR", "TO_NUMBER", "ABS", "SIGN", "CEIL", "FLOOR", "MOD", "SQRT", "LN", "LOG",
            "EXP", "POWER", "COUNT", "SUM", "AVG"};
        static const std::set<std::string_view> texts = {
            "UPPER", "LOWER", "SUBSTR", "LPAD", "RPAD", "TRIM", "LTRIM", "RTRIM", "REPLACE", "TO_CHAR", "CHR",
            "CONCAT"};
        if (numbers.count(k.upper))
            return Kind::Number;
        if (texts.count(k.upper))
            return Kind::Text;
        if (k.upper == "TO_DATE")
            return Kind::Date;
        if (k.upper == "CAST") {
            // A CAST is a Number only when a numeric type follows its AS; any other target is
            // Unknown.
            const int as = find(b + 2, e - 1, "AS");
            static const std::set<std::string_view> numeric = {"NUMBER", "NUMERIC", "DECIMAL", "INTEGER", "INT", "FLOAT"};
            return as + 1 < e - 1 && numeric.count(t[std::size_t(as + 1)].upper) ? Kind::Number : Kind::Unknown;
        }
        if (k.upper == "NVL2" || k.upper == "DECODE") {
            // The result argument for NVL2 is the second one; for DECODE it is the first result,
            // the third argument.
            const std::size_t result = k.upper == "NVL2" ? 1 : 2;
            const auto args = split(b + 2, e - 1, Tok::Comma);
            return args.size() > result && args[result].first < args[result].second
                       ? chainKind(args[result].first, args[result].second)
                       : Kind::Unknown;
        }
        // The kind of the first argument: ROUND and TRUNC of a number or a date, NVL, GREATEST.
        if (k.upper == "ROUND" || k.upper == "TRUNC" || k.upper == "NVL" || k.upper == "GREATEST"
            || k.upper == "LEAST") {
            const auto args = split(b + 2, e - 1, Tok::Comma);
            return args.front().first < args.front().second ? chainKind(args.front().first, args.front().second)
                                                            : Kind::Unknown;
        }
    }
    return Kind::Unknown;
}

// The kind of an operand chain (a + b || c), from its words alone; Unknown for anything more.
Translator::Kind Translator::chainKind(int b, int e) const
{
    Kind kind = Kind::Unknown;
    bool first = true, date = false, product = false;
    char pending = 0;
    for (int j = b; j < e;) {
        int negations = 0;
        // Any leading sign makes the operand a Number.
        while (op(j, "-") || op(j, "+")) {
            ++negations;
            ++j;
        }
        if (j >= e || !operandStart(j, e))
            return Kind::Unknown;
        int next = skip(j, e);
        // A word operand takes in any dotted parts after it and a call's parenthesized arguments.
        if (next < e && t[std::size_t(j)].type == Tok::Word) {
            // a call or a dotted name runs on past its first token
            while (next + 1 < e && t[std::size_t(next)].type == Tok::Dot)
                next += 2;
            if (next < e && t[std::size_t(next)].type == Tok::LParen)
                next = t[std::size_t(next)].match + 1;
        }
        // A DATE or TIMESTAMP literal is two tokens.
        if ((word(j, "DATE") || word(j, "TIMESTAMP")) && next < e && t[std::size_t(next)].type == Tok::String)
            ++next;
        Kind here = leafKind(j, next);
        if (negations)
            here = Kind::Number;
        date = date || here == Kind::Date;
        product = product || pending == '*' || pending == '/';
        if (first)
            kind = here;
        else if (pending == '|')
            kind = Kind::Text;
        else if (pending == '*' || pending == '/')
            kind = Kind::Number;
        else if (kind == Kind::Date || here == Kind::Date)
            kind = pending == '-' && kind == Kind::Date && here == Kind::Date ? Kind::Number
                 : kind == Kind::Unknown || here == Kind::Unknown ? Kind::Unknown : Kind::Date;
        else if (kind != Kind::Unknown || here != Kind::Unknown)
            kind = Kind::Number;
        first = false;
        j = next;
        if (j >= e)
            break;
        // Any token other than these operators, such as a comparison or a keyword, leaves the
        // chain Unknown.
        if (!op(j, "+") && !op(j, "-") && !op(j, "*") && !op(j, "/") && !op(j, "||"))
            return Kind::Unknown;
        pending = t[std::size_t(j)].text == "||" ? '|' : t[std::size_t(j)].text[0];
        ++j;
    }
    // A date beside a product: read left to right it would be mistaken.
    return date && product ? Kind::Unknown : kind;
}

// Uses the back end's own spelling of TO_DATE or TO_NUMBER when it has one, and otherwise the
// lowercase call, such as to_number('5').
std::string Translator::converted(Kind to, const std::string& text) const
{
    const char* name = to == Kind::Date ? "TO_DATE" : "TO_NUMBER";
    std::string own = m_backend.call(name, {text});
    return own.empty() ? asciiLower(name) + "(" + text + ")" : own;
}

// Translates one operand that starts at i into text and returns the index after it, including any
// removed (+) marker.
int Translator::operand(int i, int e, std::string& text)
{
    const Token& k = t[std::size_t(i)];
    int next = i + 1;
    switch (k.type) {
    case Tok::Number:
        // A number literal that does not fit a double is Oracle's numeric overflow error.
        if (!std::isfinite(std::strtod(k.text.c_str(), nullptr)))
            fail(1426, "numeric overflow");
        text = k.text;
        break;
    case Tok::Param:
        text = k.text;
        break;
    case Tok::String:
        text = k.text == "''" ? "NULL" : k.text;   // Oracle has no empty text
        break;
    case Tok::LParen:
        next = k.match + 1;
        // A sub-query in parentheses goes through query(); other parentheses go through expr().
        if (word(i + 1, "SELECT") || word(i + 1, "WITH")) {
            Out o;
            o.add("(");
            query(i + 1, k.match, o);
            o.add(")");
            text = o.take();
        } else {
            text = "(" + exprText(i + 1, k.match) + ")";
        }
        break;
    default:
        // The tokens between CASE and its END are translated as one expression, so WHEN, THEN and
        // ELSE are copied as words.
        if (word(i, "CASE")) {
            const int end = caseEnd(i, e);
            text = "CASE " + exprText(i + 1, end) + " END";
            next = end + 1;
        } else if ((word(i, "DATE") || word(i, "TIMESTAMP")) && i + 1 < e &&
                   t[std::size_t(i + 1)].type == Tok::String) {
            // The literal is checked and normalized by dateLiteral() and then spelled by the back
            // end. By default that spelling is the quoted store text.
            text = m_backend.dateValue(dateLiteral(unquote(t[std::size_t(i + 1)].text)));
            next = i + 2;
        } else if (word(i, "INTERVAL")) {
            fail(900, "INTERVAL literals cannot be translated");
        } else {
            next = chain(i, e, text);
        }
    }
    if (next < e && isMarker(next)) {
        if (!m_removedMarkers.count(next))
            fail(900, "the outer-join marker (+) cannot be translated here");
        next = t[std::size_t(next)].match + 1;
    }
    return next;
}

// A dotted name, perhaps called: columns, schema objects, routines and sequences.
DottedName Translator::dottedName(int i, int e) const
{
    DottedName d;
    d.parts.push_back(i);
    int j = i + 1;
    // Collects the index of each name part joined by dots. A '*' after a dot ends the name as
    // ALIAS.*, and a dot followed by anything else ends it before that dot.
    while (j + 1 < e && t[std::size_t(j)].type == Tok::Dot) {
        const Token& n = t[std::size_t(j + 1)];
        if (n.type == Tok::Op && n.text == "*") {
            d.star = true;
            j += 2;
            break;
        }
        if (n.type != Tok::Word && n.type != Tok::Quoted)
            break;
        d.parts.push_back(j + 1);
        j += 2;
    }
    d.end = j;
    return d;
}

// SEQ.NEXTVAL, SCHEMA.SEQ.CURRVAL and the like; false for anything else.
bool Translator::sequenceReference(const DottedName& d, std::string& text) const
{
    const std::size_t n = d.parts.size();
    if (d.star || n < 2)
        return false;
    const std::string last = nameKey(t[std::size_t(d.parts.back())]);
    if (last != "NEXTVAL" && last != "CURRVAL")
        return false;
    const std::string first = nameKey(t[std::size_t(d.parts[0])]);
    std::string sequence;
    if (n == 2)
        sequence = asciiLower(first);
    else if (n == 3 && isKnownSchema(first))
        sequence = m_backend.objectName(first, nameKey(t[std::size_t(d.parts[1])]));
    else
        fail(2289, "sequence does not exist");
    // Oracle takes one value per row however often the row names NEXTVAL: the first reference
    // (SQLite evaluates a row left to right) takes it, the others read it back.
    const bool next = last == "NEXTVAL" && m_nextvalTaken.insert(sequence).second;
    text = (next ? "ora_nextval('" : "ora_currval('") + sequence + "')";
    return true;
}

// ROWID or ALIAS.ROWID, not called.
bool Translator::isRowId(const DottedName& d, int e) const
{
    const std::size_t n = d.parts.size();
    // Matches ROWID or X.ROWID where X is not a known schema, and only when it is not called. A
    // following parenthesis that is a (+) marker still counts as not called.
    if (d.star || n < 1 || n > 2 || nameKey(t[std::size_t(d.parts.back())]) != "ROWID")
        return false;
    if (n == 2 && isKnownSchema(nameKey(t[std::size_t(d.parts[0])])))
        return false;
    return d.end >= e || t[std::size_t(d.end)].type != Tok::LParen || isMarker(d.end);
}

// A word alone: the session functions Oracle calls without parentheses, or a column.
std::string Translator::bareWord(int i) const
{
    // SYSDATE and USER become session calls. ROWNUM is allowed only where m_rowNumbers is set, and
    // LEVEL always fails. Every other word is a column and stays as written.
    const std::string& u = t[std::size_t(i)].upper;
    if (u == "SYSDATE")
        return "ora_sysdate()";
    if (u == "USER")
        return "ora_user()";
    if (u == "ROWNUM" && m_rowNumbers)
        return "ROW_NUMBER() OVER ()";
    if (u == "ROWNUM")
        fail(900, "ROWNUM is translated in the select list, in ORDER BY and compared with a number in WHERE");
    if (u == "LEVEL")
        fail(900, u + " cannot be translated");
    return t[std::size_t(i)].text;
}

// Resolves a name in order: a sequence reference, then ROWID, then a bare word, then a routine of
// a known schema, and last any other dotted name or call.
int Translator::chain(int i, int e, std::string& text)
{
    const DottedName d = dottedName(i, e);
    const int j = d.end;
    if (sequenceReference(d, text))
        return j;
    const std::size_t n = d.parts.size();
    const bool callFollows = j < e && t[std::size_t(j)].type == Tok::LParen && !isMarker(j);
    auto key = [&](std::size_t k) { return nameKey(t[std::size_t(d.parts[k])]); };
    if (isRowId(d, e)) {
        // An empty answer from the back end means the store has its own ROWID, and the name is
        // then handled like any other.
        if (std::string own = m_backend.rowId(n == 2 ? spelled(d.parts[0]) : std::string()); !own.empty()) {
            text = std::move(own);
            return j;
        }
    }
    if (!d.star && n == 1 && t[std::size_t(i)].type == Tok::Word && !callFollows) {
        text = bareWord(i);
        return j;
    }
    std::string name;
    // A name of two or three parts under a known schema is a schema object or a package routine.
    // Written without parentheses, it becomes a call with no arguments.
    if (!d.star && (n == 2 || n == 3) && isKnownSchema(key(0))) {
        // A routine: MORVA.PKG_MORVA.GET_EMPRESA, MORVA.PERMISSAO_EMPRESA(x).
        name = n == 3 ? m_backend.objectName(key(0), key(1), key(2)) : m_backend.objectName(key(0), key(1));
        if (!callFollows) {
            text = name + "()";
            return j;
        }
    } else {
        // Each part is spelled as it must reach the store, with quoted parts through the back end.
        for (std::size_t k = 0; k < n; ++k)
            name += (k ? "." : "") + spelled(d.parts[k]);
        if (d.star)
            name += ".*";
        // Only Oracle's functions reach a store: its own (files, settings, sleeps) are unknown
        // names to Oracle.
        if (callFollows && !word(i - 1, "AS") && (n > 1 || !isOracleFunction(key(0))))
            fail(904, "\"" + oracleColumnName(i, j) + "\": invalid identifier");
    }
    if (!callFollows) {
        text = name;
        return j;
    }
    // The call's text is built from the tokens between the parentheses, and translation resumes
    // after the closing one.
    call(name, j, text);
    return t[std::size_t(j)].match + 1;
}

void Translator::call(const std::string& name, int open, std::string& text)
{
    const int close = t[std::size_t(open)].match;
    const std::string upper = asciiUpper(name);
    // TRIM(LEADING '0' FROM X) becomes ltrim(X, '0'), and BOTH or no keyword gives trim. A TRIM
    // without FROM takes the generic path below.
    if (upper == "TRIM") {
        // TRIM([LEADING|TRAILING|BOTH] [c] FROM s)
        const int from = find(open + 1, close, "FROM");
        if (from < close) {
            int b = open + 1;
            std::string fn = "trim";
            if (word(b, "LEADING") || word(b, "TRAILING") || word(b, "BOTH")) {
                fn = word(b, "LEADING") ? "ltrim" : word(b, "TRAILING") ? "rtrim" : "trim";
                ++b;
            }
            text = fn + "(" + exprText(from + 1, close);
            if (b < from)
                text += ", " + exprText(b, from);
            text += ")";
            return;
        }
    }
    if (upper == "CAST") {
        const int as = find(open + 1, close, "AS");
        if (as < close && as + 1 < close && t[std::size_t(as + 1)].type == Tok::Word) {
            static const std::set<std::string> numeric = {"NUMBER", "NUMERIC", "DECIMAL", "DEC",
                                                          "INTEGER", "INT", "SMALLINT", "FLOAT"};
            const std::string& type = t[std::size_t(as + 1)].upper;
            // CAST(X AS NUMBER(10,2)) becomes round(to_number(X), 2), and NUMBER(10) or INTEGER
            // rounds to 0. FLOAT and a bare NUMBER stay unrounded. A non-numeric target takes the
            // generic path.
            if (numeric.count(type)) {
                // SQLite's CAST makes 0 of any text; Oracle converts or fails.
                const std::string value = exprText(open + 1, as);
                text = m_backend.call("TO_NUMBER", {value});
                if (text.empty())
                    text = "to_number(" + value + ")";
                int scale = -1; // NUMBER, FLOAT: as it is
                const int args = as + 2;
                if (type == "INTEGER" || type == "INT" || type == "SMALLINT") {
                    scale = 0;
                } else if (type != "FLOAT" && args < close && t[std::size_t(args)].type == Tok::LParen) {
                    const int m = t[std::size_t(args)].match;
                    // Here args is the index of the '(' after the type. "(10)" closes two tokens
                    // later, and "(10,2)" has its scale at args + 3 and closes at args + 4.
                    if (m == args + 2)
                        scale = 0;
                    else if (m == args + 4 && t[std::size_t(args + 2)].type == Tok::Comma &&
                             t[std::size_t(args + 3)].type == Tok::Number)
                        scale = std::atoi(t[std::size_t(args + 3)].text.c_str());
                }
                if (scale >= 0)
                    text = "round(" + text + ", " + std::to_string(scale) + ")";
                return;
            }
        }
    }
    // Each comma-separated argument is translated separately so that the back end may spell the
    // call its own way.
    std::vector<std::string> args;
    if (open + 1 < close)
        for (const auto& [b, e] : split(open + 1, close, Tok::Comma))
            args.push_back(exprText(b, e));
    if (std::string own = m_backend.call(upper, args); !own.empty()) {
        text = std::move(own);
        return;
    }
    // Without the back end's own spelling, the name stays as written, except that CONCAT becomes
    // ora_cat and CHR becomes char. The argument list is then translated again as one expression,
    // with its commas copied.
    std::string fn = name;
    if (upper == "CONCAT")
        fn = "ora_cat";
    else if (upper == "CHR")
        fn = "char";
    text = fn + "(" + exprText(open + 1, close) + ")";
}

} // namespace db::dialect::detail
