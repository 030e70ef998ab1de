// Optional filters: conditions of a WHERE that a null bind turns off. Written as they stand they
// compare a column with an expression of itself, which no index serves, so a query narrowed to
// one value reads every row its other conditions leave. A planned translation writes each for the
// null-ness of its bind, keeping Oracle's answer for every row:
//
//   COL = DECODE(?N, NULL, COL, ?N), COL = NVL(?N, COL)   (either way round)
//     ?N null: COL = COL, true where COL is not null       -> COL IS NOT NULL
//     ?N a value: COL = ?N                                  -> COL = ?N
//   (?N IS NULL OR COL = ?N)                              (either way round, ?N = COL too)
//     ?N null: true for every row, COL null included        -> dropped
//     ?N a value: false OR COL = ?N, which is COL = ?N      -> COL = ?N
//
// Only a whole WHERE or a whole term of its AND is planned, where a row is kept when its
// condition is true and dropped when it is false or unknown alike: there COL = COL and
// COL IS NOT NULL keep the same rows, as they would not under a NOT. COL is a plain column (ALIAS.NAME or NAME), so
// that nothing a term would evaluate (a call that fails, a sequence) is skipped.
#include "platform/db/dialect/translator.h"

#include "platform/db/dialect/names.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

namespace db::dialect::detail {

int Translator::marker(int b, int e) const
{
    if (e != b + 1 || t[std::size_t(b)].type != Tok::Param || t[std::size_t(b)].text.size() < 2)
        return 0;
    return std::atoi(t[std::size_t(b)].text.c_str() + 1);
}

bool Translator::plainColumn(int b, int e) const
{
    if (b >= e)
        return false;
    const DottedName d = dottedName(b, e);
    if (d.end != e || d.star || d.parts.size() > 2)
        return false;
    // Words that read as a name here but are none: the session's values, pseudo-columns.
    static const std::set<std::string_view> notColumns = {"SYSDATE", "USER", "ROWNUM", "ROWID", "LEVEL",
                                                          "NULL", "NEXTVAL", "CURRVAL"};
    for (const int p : d.parts) {
        const Token& k = t[std::size_t(p)];
        if (k.type == Tok::Word && (isDelimiter(k.upper) || notColumns.count(k.upper)))
            return false;
    }
    return !(d.parts.size() == 2 && isKnownSchema(nameKey(t[std::size_t(d.parts[0])])));
}

bool Translator::sameTokens(int b1, int e1, int b2, int e2) const
{
    if (e1 - b1 != e2 - b2)
        return false;
    for (int k = 0; k < e1 - b1; ++k) {
        const Token& x = t[std::size_t(b1 + k)];
        const Token& y = t[std::size_t(b2 + k)];
        if (x.type != y.type || (x.type == Tok::Word || x.type == Tok::Quoted ? nameKey(x) != nameKey(y) : x.text != y.text))
            return false;
    }
    return true;
}

// COL = ?N (f.plain), COL = DECODE(?N, NULL, COL, ?N) or COL = NVL(?N, COL), either way round.
bool Translator::optionalComparison(int b, int e, OptionalFilter& f) const
{
    int at = -1;
    for (int j = b; j < e; j = skip(j, e)) {
        if (t[std::size_t(j)].type == Tok::Op && t[std::size_t(j)].text != "=")
            return false;
        if (op(j, "=")) {
            if (at >= 0)
                return false;
            at = j;
        }
    }
    if (at < 0)
        return false;
    auto matches = [&](int cb, int ce, int xb, int xe) {
        if (!plainColumn(cb, ce))
            return false;
        f.columnB = cb;
        f.columnE = ce;
        f.plain = (f.marker = marker(xb, xe)) > 0;
        if (f.plain)
            return true;
        // DECODE(?N, NULL, COL, ?N) or NVL(?N, COL)
        if (xe - xb < 4 || t[std::size_t(xb + 1)].type != Tok::LParen || t[std::size_t(xb + 1)].match != xe - 1)
            return false;
        const auto args = split(xb + 2, xe - 1, Tok::Comma);
        if (word(xb, "DECODE") && args.size() == 4) {
            const int n = marker(args[0].first, args[0].second);
            const bool ok = n > 0 && args[1].second == args[1].first + 1 && word(args[1].first, "NULL")
                            && sameTokens(args[2].first, args[2].second, cb, ce)
                            && marker(args[3].first, args[3].second) == n;
            f.marker = ok ? n : 0;
            return ok;
        }
        if (word(xb, "NVL") && args.size() == 2) {
            const int n = marker(args[0].first, args[0].second);
            const bool ok = n > 0 && sameTokens(args[1].first, args[1].second, cb, ce);
            f.marker = ok ? n : 0;
            return ok;
        }
        return false;
    };
    return matches(b, at, at + 1, e) || matches(at + 1, e, b, at);
}

bool Translator::optionalFilter(int b, int e, OptionalFilter& f) const
{
    while (e - b >= 2 && t[std::size_t(b)].type == Tok::LParen && t[std::size_t(b)].match == e - 1
           && !word(b + 1, "SELECT") && !word(b + 1, "WITH")) {
        ++b;
        --e;
    }
    if (b >= e)
        return false;
    const int orAt = find(b, e, "OR");
    if (orAt == e) {
        // COL = ?N alone is no optional filter: a null bind keeps no row.
        f.keepsEveryRow = false;
        return optionalComparison(b, e, f) && !f.plain;
    }
    if (find(orAt + 1, e, "OR") < e)
        return false;
    auto nullTest = [&](int xb, int xe) {
        return xe == xb + 3 && word(xb + 1, "IS") && word(xb + 2, "NULL") ? marker(xb, xb + 1) : 0;
    };
    int n = nullTest(b, orAt);
    int cb = orAt + 1, ce = e;
    if (n == 0) {
        n = nullTest(orAt + 1, e);
        cb = b;
        ce = orAt;
    }
    if (n == 0 || find(cb, ce, "AND") < ce || find(cb, ce, "NOT") < ce)
        return false;
    // (?N IS NULL OR COL = NVL(?N, COL)) and the like stay as written.
    if (!optionalComparison(cb, ce, f) || !f.plain || f.marker != n)
        return false;
    f.keepsEveryRow = true;
    return true;
}

std::vector<std::optional<std::string>> Translator::plannedTerms(const std::vector<std::pair<int, int>>& terms)
{
    std::vector<std::optional<std::string>> out(terms.size());
    for (std::size_t k = 0; k < terms.size(); ++k) {
        OptionalFilter f;
        if (!optionalFilter(terms[k].first, terms[k].second, f))
            continue;
        if (!m_plan) {
            const bool known = std::find(m_optionalMarkers.begin(), m_optionalMarkers.end(), f.marker)
                               != m_optionalMarkers.end();
            if (!known && int(m_optionalMarkers.size()) < kMaxOptionalMarkers)
                m_optionalMarkers.push_back(f.marker);
            continue;
        }
        const auto it = m_plan->find(f.marker);
        if (it == m_plan->end())
            continue;
        const std::string column = exprText(f.columnB, f.columnE);
        if (!it->second)
            out[k] = column + " = ?" + std::to_string(f.marker);
        else
            out[k] = f.keepsEveryRow ? std::string() : column + " IS NOT NULL";
    }
    return out;
}

void Translator::where(int b, int e, Out& o)
{
    // A top-level OR makes the condition one term; else its terms are those of its AND.
    const auto terms = find(b, e, "OR") < e ? std::vector<std::pair<int, int>>{{b, e}} : conjuncts(b, e);
    const auto planned = plannedTerms(terms);
    if (std::none_of(planned.begin(), planned.end(), [](const auto& p) { return p.has_value(); })) {
        o.add("WHERE");
        expr(b, e, o);
        return;
    }
    std::string kept;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const std::string text = planned[k] ? *planned[k] : exprText(terms[k].first, terms[k].second);
        if (!text.empty())
            kept += (kept.empty() ? "(" : " AND (") + text + ")";
    }
    if (!kept.empty()) {
        o.add("WHERE");
        o.add(kept);
    }
}

} // namespace db::dialect::detail
