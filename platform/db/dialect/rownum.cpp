// ROWNUM. Oracle numbers a query block's rows as they pass its WHERE clause, before GROUP BY,
// DISTINCT and ORDER BY; a row that fails a ROWNUM test does not take the number, so
// ROWNUM = 2 finds nothing. A comparison with a number in WHERE becomes a row limit, the
// pseudo-column in the select list the row's number in arrival order.
#include "platform/db/dialect/translator.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace db::dialect::detail {

namespace {

constexpr long long kNoLimit = std::numeric_limits<long long>::max();

// The comparison seen from ROWNUM's side: 5 > ROWNUM is ROWNUM < 5.
std::string mirrored(const std::string& o)
{
    if (o == "<")
        return ">";
    if (o == ">")
        return "<";
    if (o == "<=")
        return ">=";
    if (o == ">=")
        return "<=";
    return o;
}

// How many rows pass "ROWNUM op v" (kNoLimit: all of them).
long long rowsPassing(const std::string& o, long double v)
{
    const long double big = 9.0e18L;
    if (o == "<=")
        return v < 1 ? 0 : (v >= big ? kNoLimit : (long long)std::floor(v));
    if (o == "<")
        return v <= 1 ? 0 : (v > big ? kNoLimit : (long long)std::ceil(v) - 1);
    if (o == "=")
        return v == 1 ? 1 : 0;
    if (o == ">=")
        return v <= 1 ? kNoLimit : 0;
    if (o == ">")
        return v < 1 ? kNoLimit : 0;
    // <>, !=, ^=: the first row to fail ends the numbering.
    if (v >= 1 && v < big && v == std::floor(v))
        return (long long)v - 1;
    return kNoLimit;
}

bool isComparison(const Token& k)
{
    static const char* const ops[] = {"=", "<", ">", "<=", ">=", "<>", "!=", "^="};
    if (k.type != Tok::Op)
        return false;
    for (const char* o : ops)
        if (k.text == o)
            return true;
    return false;
}

} // namespace

// A number literal, signed or not, spanning [b, e).
bool Translator::numberLiteral(int b, int e, long double& value) const
{
    bool negative = false;
    if (b < e && (op(b, "-") || op(b, "+"))) {
        negative = op(b, "-");
        ++b;
    }
    if (e != b + 1 || t[std::size_t(b)].type != Tok::Number)
        return false;
    value = std::strtold(t[std::size_t(b)].text.c_str(), nullptr);
    if (negative)
        value = -value;
    return true;
}

Translator::RowLimit Translator::rowLimit(int whereB, int whereE) const
{
    RowLimit limit;
    if (whereB >= whereE)
        return limit;
    for (const auto& [cb, ce] : conjuncts(whereB, whereE)) {
        int at = -1;
        for (int j = cb; j < ce; j = skip(j, ce))
            if (isComparison(t[std::size_t(j)])) {
                at = j;
                break;
            }
        if (at < 0)
            continue;
        long double v = 0;
        std::string o = t[std::size_t(at)].text;
        if (at == cb + 1 && word(cb, "ROWNUM") && numberLiteral(at + 1, ce, v)) {
        } else if (at == ce - 2 && word(ce - 1, "ROWNUM") && numberLiteral(cb, at, v)) {
            o = mirrored(o);
        } else {
            continue;   // any other use of ROWNUM here is refused where it is written
        }
        limit.dropped.insert(cb);
        const long long rows = rowsPassing(o, v);
        if (rows < limit.rows)
            limit.rows = rows;
    }
    return limit;
}

// FROM (SELECT * FROM item WHERE ... LIMIT n) alias: the rows are counted before the block
// sorts, groups or unites them, and the block's names still reach the item's columns.
void Translator::limitedFromWhere(int fromB, int fromE, int whereB, int whereE, long long rows, Out& o)
{
    const auto entries = split(fromB, fromE, Tok::Comma);
    if (entries.size() != 1)
        fail(900, "ROWNUM over a join cannot be translated before ORDER BY, GROUP BY, DISTINCT or a set operator");
    const auto [b, e] = entries.front();
    int i = b;
    int name = -1;
    if (t[std::size_t(i)].type == Tok::LParen) {
        i = t[std::size_t(i)].match + 1;
    } else {
        const DottedName d = dottedName(i, e);
        if (d.parts.empty())
            fail(903, "invalid table name");
        name = d.parts.back();
        i = d.end;
    }
    if (word(i, "AS"))
        ++i;
    if (i < e && (t[std::size_t(i)].type == Tok::Quoted || t[std::size_t(i)].type == Tok::Word))
        name = i++;
    if (i != e)
        fail(900, "ROWNUM over a join cannot be translated before ORDER BY, GROUP BY, DISTINCT or a set operator");
    o.add("FROM");
    o.add("(SELECT *");
    plainFromWhere(fromB, fromE, whereB, whereE, o);
    o.add("LIMIT " + std::to_string(rows) + ")");
    o.add(name >= 0 ? spelled(name) : derivedName());
}

} // namespace db::dialect::detail
