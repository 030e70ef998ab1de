/*
 * Splits SQL text into tokens in one left-to-right pass, dropping whitespace and comments and
 * keeping each token's exact spelling, plus an upper-case copy for words. A stack of open
 * parenthesis indices pairs each '(' with its ')' through match, so later passes can jump over a
 * group in one step. Failures throw db::Error with Oracle's code, and quote and unquote undo each
 * other for one quote character.
 */
#include "platform/db/dialect/lexer.h"
#include "platform/db/ascii.h"
#include "platform/db/types.h"

namespace db::dialect::detail {

namespace {
bool wordStart(unsigned char ch)
{
    // Bytes from 0x80 up count as letters, so UTF-8 names lex as one word.
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_' || ch >= 0x80;
}
bool wordChar(unsigned char ch)
{
    return wordStart(ch) || (ch >= '0' && ch <= '9') || ch == '$' || ch == '#';
}
bool digit(char ch)
{
    return ch >= '0' && ch <= '9';
}
} // namespace

std::vector<Token> tokenize(const std::string& s)
{
    std::vector<Token> out;
    std::vector<int> open;
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto push = [&](Tok type, std::size_t from, std::size_t to) {
        Token t{type, s.substr(from, to - from), {}, -1};
        if (type == Tok::Word)
            t.upper = asciiUpper(t.text);
        out.push_back(std::move(t));
    };
    while (i < n) {
        const char ch = s[i];
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f') {
            ++i;
        } else if (ch == '-' && i + 1 < n && s[i + 1] == '-') {
            // A -- comment runs to the newline, which the next round skips as whitespace.
            while (i < n && s[i] != '\n')
                ++i;
        } else if (ch == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            if (end == std::string::npos)
                throw Error(1742, "comment not properly terminated");
            i = end + 2;
        } else if (ch == '\'' || ch == '"') {
            std::size_t j = i + 1;
            for (;;) {
                if (j >= n)
                    ch == '\'' ? fail(1756, "quoted string not properly terminated")
                                : fail(1740, "missing double quote in identifier");
                // A doubled quote is one quote inside the token: 'it''s' is one String.
                if (s[j] == ch) {
                    if (j + 1 < n && s[j + 1] == ch) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            push(ch == '\'' ? Tok::String : Tok::Quoted, i, j + 1);
            i = j + 1;
        } else if (digit(ch) || (ch == '.' && i + 1 < n && digit(s[i + 1]))) {
            std::size_t j = i;
            while (j < n && digit(s[j]))
                ++j;
            // A dot followed by another dot is no fraction, so the number ends before the pair.
            if (j < n && s[j] == '.' && !(j + 1 < n && s[j + 1] == '.')) {
                ++j;
                while (j < n && digit(s[j]))
                    ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-'))
                    ++k;
                // The exponent needs a digit after e and its optional sign: 1.5e+3 is one Number,
                // while 2e is Number 2 then Word e.
                if (k < n && digit(s[k])) {
                    while (k < n && digit(s[k]))
                        ++k;
                    j = k;
                }
            }
            push(Tok::Number, i, j);
            i = j;
        } else if (ch == '?') {
            // Both ? and ?12 are Param tokens.
            std::size_t j = i + 1;
            while (j < n && digit(s[j]))
                ++j;
            push(Tok::Param, i, j);
            i = j;
        } else if (wordStart(static_cast<unsigned char>(ch))) {
            std::size_t j = i + 1;
            while (j < n && wordChar(static_cast<unsigned char>(s[j])))
                ++j;
            push(Tok::Word, i, j);
            i = j;
        } else if (ch == '(') {
            open.push_back(int(out.size()));
            push(Tok::LParen, i, i + 1);
            ++i;
        } else if (ch == ')') {
            if (open.empty())
                throw Error(933, "SQL command not properly ended");
            // Each parenthesis records the other's index; the LParen's index was pushed on open
            // just before that token was added.
            out[std::size_t(open.back())].match = int(out.size());
            push(Tok::RParen, i, i + 1);
            out.back().match = open.back();
            open.pop_back();
            ++i;
        } else if (ch == ',') {
            push(Tok::Comma, i, i + 1);
            ++i;
        } else if (ch == ';') {
            push(Tok::Semicolon, i, i + 1);
            ++i;
        } else if (ch == '.') {
            push(Tok::Dot, i, i + 1);
            ++i;
        } else {
            static const char* const twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>"};
            std::size_t len = 1;
            // Any other character is a one-character Op unless it begins one of these pairs.
            for (const char* op : twoChar)
                if (i + 1 < n && s[i] == op[0] && s[i + 1] == op[1])
                    len = 2;
            push(Tok::Op, i, i + len);
            i += len;
        }
    }
    if (!open.empty())
        throw Error(907, "missing right parenthesis");
    return out;
}

std::string unquote(const std::string& quoted)
{
    Q_ASSERT(quoted.size() >= 2);
    std::string out;
    // The first and last characters are the quotes, and only the opening one is checked for
    // doubling, so "a""b" gives a"b.
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        out += quoted[i];
        if (quoted[i] == quoted.front() && quoted[i + 1] == quoted.front())
            ++i;
    }
    return out;
}

std::string quote(std::string_view text, char quoteChar)
{
    std::string out(1, quoteChar);
    for (const char ch : text) {
        out += ch;
        if (ch == quoteChar)
            out += quoteChar;
    }
    return out + quoteChar;
}

std::string nameKey(const Token& k)
{
    // Quoted names keep their case, so "abc" differs from abc while abc and ABC match.
    return k.type == Tok::Quoted ? unquote(k.text) : k.upper;
}

} // namespace db::dialect::detail
