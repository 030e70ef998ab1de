#pragma once
// Tokens of an Oracle SQL text. Comments are dropped; literals keep their exact spelling.
#include "platform/db/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace db::dialect::detail {

enum class Tok { Word, Quoted, String, Number, Param, Op, LParen, RParen, Comma, Semicolon, Dot };

struct Token {
    Tok type;
    std::string text;    // as written ("''" for the empty literal, "\"Descrição\"" quoted)
    std::string upper;   // words in capitals, for keyword tests
    int match = -1;      // for parentheses: index of the other one
};

// Every translation failure: Oracle's error for the construct.
[[noreturn]] inline void fail(int oraCode, const std::string& text)
{
    throw Error(oraCode, QString::fromStdString(text));
}

// The text of a quoted literal or name without its quotes, doubled quotes made single.
std::string unquote(const std::string& quoted);
// Text in the given quotes (' for a literal, " for a name), inner quotes doubled.
std::string quote(std::string_view text, char quoteChar);
// A name as Oracle compares it: a word in capitals, a quoted name as written.
std::string nameKey(const Token& k);

// Throws db::Error for unterminated literals, comments and unbalanced parentheses.
std::vector<Token> tokenize(const std::string& sql);

} // namespace db::dialect::detail
