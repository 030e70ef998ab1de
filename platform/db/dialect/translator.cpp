// What every part of the translation shares: the words that end an operand, the output's
// spacing and the tests of tokens.
#include "platform/db/dialect/translator.h"

#include <set>
#include <string_view>

namespace db::dialect::detail {

namespace {

// Words that end an operand; everything else that looks like a word is a name.
const std::set<std::string_view> kDelimiters = {
    "AND",    "OR",        "NOT",   "IS",     "IN",      "LIKE",   "ESCAPE", "BETWEEN", "EXISTS",
    "SELECT", "FROM",      "WHERE", "GROUP",  "BY",      "HAVING", "ORDER",  "ASC",     "DESC",
    "NULLS",  "AS",        "DISTINCT", "ALL", "ANY",     "SOME",   "UNION",  "INTERSECT",
    "MINUS",  "EXCEPT",    "WHEN",  "THEN",   "ELSE",    "END",    "ON",     "JOIN",    "LEFT",
    "RIGHT",  "FULL",      "INNER", "OUTER",  "CROSS",   "NATURAL", "USING", "SET",     "VALUES",
    "INTO",   "CONNECT",   "START", "WITH",   "FOR",     "UPDATE", "DELETE", "INSERT",  "PRIOR",
    "UNIQUE", "COLLATE",   "OF",    "NOWAIT", "MERGE",   "IDENTIFIED",
};

} // namespace

// Expects the word already in capitals, as Token::upper holds it; the test is an exact set lookup.
bool isDelimiter(const std::string& upper)
{
    return kDelimiters.count(upper) > 0;
}

void Out::add(const std::string& text)
{
    if (text.empty())
        return;
    if (!m_s.empty()) {
        const char last = m_s.back();
        const char first = text.front();
        // No space after "(", "." or an existing space, and none before ")", "," or ".". Adding
        // "a", ",", "b" gives "a, b"; adding "f", "(", "x", ")" gives "f (x)".
        const bool glue = last == '(' || last == '.' || last == ' ' || first == ')' ||
                          first == ',' || first == '.';
        if (!glue)
            m_s += ' ';
    }
    m_s += text;
}

std::string Out::takeFrom(std::size_t from)
{
    Q_ASSERT(from <= m_s.size());
    // Drops the single space that add() may have put at the cut, so the returned text starts with
    // its own first token.
    std::string tail = m_s.substr(from < m_s.size() && m_s[from] == ' ' ? from + 1 : from);
    m_s.resize(from);
    return tail;
}

// ---- token tests ---------------------------------------------------------------------------

bool Translator::word(int i, const char* w) const
{
    return i >= 0 && i < int(t.size()) && t[std::size_t(i)].type == Tok::Word &&
           t[std::size_t(i)].upper == w;
}

bool Translator::op(int i, const char* o) const
{
    return i >= 0 && i < int(t.size()) && t[std::size_t(i)].type == Tok::Op &&
           t[std::size_t(i)].text == o;
}

bool Translator::isMarker(int i) const
{
    // Matches exactly "(", "+", ")": a left parenthesis whose match lies two tokens on, with "+"
    // between.
    return i < int(t.size()) && t[std::size_t(i)].type == Tok::LParen &&
           t[std::size_t(i)].match == i + 2 && op(i + 1, "+");
}

bool Translator::operandStart(int i, int e) const
{
    // Leading unary signs are skipped, so "- -5" starts an operand; a "(+)" marker and any keyword
    // do not.
    while (i < e && (op(i, "-") || op(i, "+")))
        ++i;
    if (i >= e)
        return false;
    const Token& k = t[std::size_t(i)];
    switch (k.type) {
    case Tok::Number:
    case Tok::String:
    case Tok::Param:
    case Tok::Quoted:
        return true;
    case Tok::LParen:
        return !isMarker(i);
    case Tok::Word:
        return !isDelimiter(k.upper);
    default:
        return false;
    }
}

int Translator::caseEnd(int i, int e) const
{
    int depth = 0;
    // Parenthesised groups are jumped over whole, so a CASE or END inside parentheses never
    // changes the depth.
    for (int j = i + 1; j < e;) {
        if (word(j, "CASE"))
            ++depth;
        else if (word(j, "END") && depth-- == 0)
            return j;
        j = t[std::size_t(j)].type == Tok::LParen ? t[std::size_t(j)].match + 1 : j + 1;
    }
    // Reached when no matching END lies before e.
    fail(905, "missing keyword");
}

int Translator::skip(int i, int e) const
{
    Q_ASSERT(i >= 0 && i < e && e <= int(t.size()));
    // A group is passed by its match index, which the tokenizer must have filled in for every left
    // parenthesis.
    if (t[std::size_t(i)].type == Tok::LParen)
        return t[std::size_t(i)].match + 1;
    if (word(i, "CASE"))
        return caseEnd(i, e) + 1;
    return i + 1;
}

int Translator::find(int b, int e, const char* w) const
{
    // Since skip() jumps over groups and whole CASE expressions, only top-level keywords are
    // found; a nested "FROM" is passed by.
    for (int j = b; j < e; j = skip(j, e))
        if (word(j, w))
            return j;
    return e;
}

std::vector<std::pair<int, int>> Translator::split(int b, int e, Tok separator) const
{
    Q_ASSERT(b >= 0 && b <= e && e <= int(t.size()));
    std::vector<std::pair<int, int>> parts;
    int start = b;
    // Separators inside parentheses or CASE are passed over by skip(), so only top-level ones
    // split.
    for (int j = b; j < e; j = skip(j, e)) {
        if (t[std::size_t(j)].type == separator) {
            parts.emplace_back(start, j);
            start = j + 1;
        }
    }
    // There is always at least one part: an empty range gives {(b, b)}, and a trailing separator
    // gives an empty last part.
    parts.emplace_back(start, e);
    return parts;
}

} // namespace db::dialect::detail
