// FROM and WHERE of one SELECT. Oracle's (+) on comma joins becomes LEFT JOINs: a table whose
// columns carry (+) is optional, its (+) conditions become its ON clause, and it is placed
// after every table that clause refers to. Anything that would not keep Oracle's meaning
// exactly fails with Oracle's own error for it, never turning into an inner join.
#include "platform/db/dialect/names.h"
#include "platform/db/dialect/translator.h"
#include "platform/db/types.h"

#include <algorithm>
#include <set>

namespace db::dialect::detail {

namespace {

// Keywords of ANSI join syntax; tableRef refuses them as aliases and fromItem copies them through
// upper-cased.
bool isJoinWord(const Token& k)
{
    static const std::set<std::string> words = {"JOIN", "LEFT",    "RIGHT", "FULL", "INNER",
                                                "CROSS", "NATURAL", "OUTER"};
    return k.type == Tok::Word && words.count(k.upper);
}

} // namespace

// Keys are each item's alias, else its last object name, plus those of tables joined inside it;
// the first item holding the key wins, and -1 means none does.
int JoinPlan::itemOf(const std::string& key) const
{
    for (std::size_t k = 0; k < items.size(); ++k)
        for (const std::string& name : items[k].keys)
            if (name == key)
                return int(k);
    return -1;
}

bool Translator::hasMarker(int b, int e) const
{
    // Steps one raw token at a time, so a marker nested in any parentheses other than a sub-query
    // counts.
    for (int j = b; j < e; ++j) {
        if (isMarker(j))
            return true;
        // Sub-queries handle their own markers.
        if (t[std::size_t(j)].type == Tok::LParen && (word(j + 1, "SELECT") || word(j + 1, "WITH")))
            j = t[std::size_t(j)].match;
    }
    return false;
}

// Top-level AND terms; the AND of BETWEEN ... AND ... belongs to its BETWEEN.
std::vector<std::pair<int, int>> Translator::conjuncts(int b, int e) const
{
    const Deeper deeper(*this);
    std::vector<std::pair<int, int>> out;
    int start = b;
    // After BETWEEN the next AND is its own: a BETWEEN 1 AND 2 AND b = 3 gives two terms.
    bool between = false;
    for (int j = b; j < e; j = skip(j, e)) {
        if (word(j, "BETWEEN")) {
            between = true;
        } else if (word(j, "AND")) {
            if (between) {
                between = false;
            } else {
                out.emplace_back(start, j);
                start = j + 1;
            }
        }
    }
    out.emplace_back(start, e);
    // (a AND b) is a conjunction too.
    std::vector<std::pair<int, int>> flat;
    for (const auto& [cb, ce] : out) {
        // A fully parenthesized term is flattened only if it is no sub-query, has no top-level OR
        // and carries a marker: (a.x = b.x(+) AND b.y = 1) gives two terms, each able to reach its
        // own ON list.
        if (ce - cb >= 2 && t[std::size_t(cb)].type == Tok::LParen &&
            t[std::size_t(cb)].match == ce - 1 && !word(cb + 1, "SELECT") &&
            find(cb + 1, ce - 1, "OR") == ce - 1 && hasMarker(cb, ce)) {
            for (const auto& inner : conjuncts(cb + 1, ce - 1))
                flat.push_back(inner);
        } else {
            flat.emplace_back(cb, ce);
        }
    }
    return flat;
}

int Translator::tableRef(int b, int e, Out& o, std::vector<std::string>* keys)
{
    int i = b;
    if (i >= e)
        fail(903, "invalid table name");
    std::string lastName;
    bool subquery = false;
    if (t[std::size_t(i)].type == Tok::LParen) {
        o.add("(");
        query(i + 1, t[std::size_t(i)].match, o);
        o.add(")");
        i = t[std::size_t(i)].match + 1;
        subquery = true;
    } else {
        i = objectName(i, e, o, &lastName);
    }
    if (word(i, "AS"))
        ++i;
    // An alias is a quoted name or a word that does not begin a join, ON or USING.
    if (i < e && (t[std::size_t(i)].type == Tok::Quoted ||
                  (t[std::size_t(i)].type == Tok::Word && !isJoinWord(t[std::size_t(i)]) &&
                   !word(i, "ON") && !word(i, "USING")))) {
        o.add(spelled(i));
        if (keys)
            keys->push_back(nameKey(t[std::size_t(i)]));
        ++i;
    } else if (keys && !lastName.empty()) {
        // Unaliased, the object's last name is the key; an unaliased sub-query records no key and,
        // under strict naming, gets a generated name.
        keys->push_back(lastName);
    } else if (subquery && m_backend.strictNaming()) {
        o.add(derivedName());
    }
    return i;
}

// One entry of a FROM list, with any ANSI joins it carries.
void Translator::fromItem(int b, int e, Out& o, std::vector<std::string>* keys)
{
    // Tables after join words add their keys to the same list, so itemOf maps all of them to this
    // one FROM entry.
    int i = tableRef(b, e, o, keys);
    while (i < e) {
        if (isJoinWord(t[std::size_t(i)])) {
            o.add(t[std::size_t(i)].upper);
            ++i;
        } else if (word(i, "ON")) {
            int j = i + 1;
            while (j < e && !isJoinWord(t[std::size_t(j)]))
                j = skip(j, e);
            o.add("ON");
            expr(i + 1, j, o);
            i = j;
        } else if (word(i, "USING")) {
            o.add("USING");
            if (i + 1 >= e || t[std::size_t(i + 1)].type != Tok::LParen)
                fail(906, "missing left parenthesis");
            o.add("(" + exprText(i + 2, t[std::size_t(i + 1)].match) + ")");
            i = t[std::size_t(i + 1)].match + 1;
        } else {
            i = tableRef(i, e, o, keys);
        }
    }
}

void Translator::fromWhere(int fromB, int fromE, int whereB, int whereE, Out& o)
{
    if (whereB >= whereE || !hasMarker(whereB, whereE))
        return plainFromWhere(fromB, fromE, whereB, whereE, o);
    for (int j = fromB; j < fromE; j = skip(j, fromE))
        if (isJoinWord(t[std::size_t(j)]) || word(j, "ON"))
            fail(25156, "old style outer join (+) cannot be used with ANSI joins");
    // A top-level OR fails before any planning, as its markers could not become ON clauses.
    if (find(whereB, whereE, "OR") < whereE)
        fail(1719, "outer join operator (+) not allowed in operand of OR or IN");

    JoinPlan plan;
    // Each comma entry becomes one JoinItem, rendered into its own Out so emitJoins can reorder
    // the texts.
    for (const auto& [b, e] : split(fromB, fromE, Tok::Comma)) {
        JoinItem item;
        Out text;
        fromItem(b, e, text, &item.keys);
        item.text = text.take();
        plan.items.push_back(std::move(item));
    }
    const auto terms = conjuncts(whereB, whereE);
    const auto planned = plannedTerms(terms);
    // Each term goes to at most one place: nowhere when dropped or planned away, the WHERE when
    // planned or free of top-level markers, else the ON list of the item its markers name.
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const auto [cb, ce] = terms[k];
        if (m_droppedConditions.count(cb))
            continue;
        if (planned[k]) {
            if (!planned[k]->empty())
                plan.remaining.push_back(*planned[k]);
            continue;
        }
        std::vector<int> markers;
        for (int j = cb; j < ce; j = skip(j, ce))
            if (isMarker(j))
                markers.push_back(j);
        // A marker found only below the top level, inside parentheses that were not flattened, has
        // no ON list to join and fails.
        if (markers.empty()) {
            if (hasMarker(cb, ce))
                fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
            plan.remaining.push_back(exprText(cb, ce));
            continue;
        }
        const int optional = outerJoinedItem(cb, ce, markers, plan);
        addJoinDependencies(cb, ce, optional, plan);
        // The markers are recorded before the term's text is taken below, and the term makes its
        // item optional.
        for (const int m : markers)
            m_removedMarkers.insert(m);
        JoinItem& item = plan.items[std::size_t(optional)];
        item.optional = true;
        item.on.push_back(exprText(cb, ce));
    }
    // A table joined by its own filters only hangs off every required table.
    for (JoinItem& item : plan.items)
        if (item.optional && item.deps.empty())
            for (std::size_t r = 0; r < plan.items.size(); ++r)
                if (!plan.items[r].optional)
                    item.deps.insert(r);
    // After the loop above, b.flag(+) = 'Y', which reads only B, leaves B depending on every
    // required item, so it follows all of them.
    emitJoins(plan, o);
}

void Translator::plainFromWhere(int fromB, int fromE, int whereB, int whereE, Out& o)
{
    // Entries keep their order, comma-separated, with their ANSI joins as given.
    if (fromB < fromE) {
        o.add("FROM");
        const auto entries = split(fromB, fromE, Tok::Comma);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (k)
                o.add(",");
            fromItem(entries[k].first, entries[k].second, o, nullptr);
        }
    }
    if (whereB >= whereE)
        return;
    // Only with nothing dropped does where plan optional filters; otherwise the kept AND terms are
    // written back, each in parentheses.
    if (m_droppedConditions.empty())
        return where(whereB, whereE, o);
    std::string kept;
    for (const auto& [cb, ce] : conjuncts(whereB, whereE))
        if (!m_droppedConditions.count(cb))
            kept += (kept.empty() ? "(" : " AND (") + exprText(cb, ce) + ")";
    if (!kept.empty()) {
        o.add("WHERE");
        o.add(kept);
    }
}

// The FROM item whose columns carry the (+) markers of one condition; Oracle allows one.
int Translator::outerJoinedItem(int cb, int ce, const std::vector<int>& markers,
                                const JoinPlan& plan) const
{
    // A raw scan, so a sub-query or IN anywhere in the condition, nested or not, fails.
    for (int j = cb; j < ce; ++j) {
        if (t[std::size_t(j)].type == Tok::LParen && (word(j + 1, "SELECT") || word(j + 1, "WITH")))
            fail(1799, "a column may not be outer-joined to a subquery");
        if (word(j, "IN"))
            fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
    }
    int optional = -1;
    for (const int m : markers) {
        // The token just before a marker is the column it outer-joins; in B.X(+) that is X, and B,
        // two tokens back past the dot, names the FROM item.
        const int col = m - 1;
        if (col < cb || (t[std::size_t(col)].type != Tok::Word && t[std::size_t(col)].type != Tok::Quoted))
            fail(936, "missing expression");
        if (col - 2 < cb || t[std::size_t(col - 1)].type != Tok::Dot)
            fail(900, "cannot translate (+) on \"" + t[std::size_t(col)].text +
                 "\": qualify the column with its table");
        const int k = plan.itemOf(nameKey(t[std::size_t(col - 2)]));
        if (k < 0)
            fail(904, "\"" + nameKey(t[std::size_t(col - 2)]) + "\": invalid identifier");
        // All markers of one condition must name the same item, so a.x(+) = b.y(+) fails.
        if (optional >= 0 && optional != k)
            fail(1468, "a predicate may reference only one outer-joined table");
        optional = k;
    }
    Q_ASSERT(optional >= 0 && optional < int(plan.items.size()));
    return optional;
}

// The other FROM items a condition on the optional one reads: they are placed before it.
void Translator::addJoinDependencies(int cb, int ce, int optional, JoinPlan& plan) const
{
    // Words that may stand unqualified without being a column.
    static const std::set<std::string> notColumns = {
        "NULL", "SYSDATE", "USER", "CASE", "END", "DATE", "TIMESTAMP", "AND", "OR", "NOT",
        "IS", "LIKE", "ESCAPE", "BETWEEN", "WHEN", "THEN", "ELSE", "IN", "EXISTS"};
    for (int j = cb; j < ce; ++j) {
        const Token& k = t[std::size_t(j)];
        if (k.type != Tok::Word && k.type != Tok::Quoted)
            continue;
        if (j > cb && t[std::size_t(j - 1)].type == Tok::Dot)
            continue;
        // A qualifier that is not a known schema names a FROM item the optional one must follow;
        // qualifiers naming no item, or the optional item itself, add nothing.
        if (j + 2 < ce && t[std::size_t(j + 1)].type == Tok::Dot) {
            if (!isKnownSchema(nameKey(k))) {
                const int dep = plan.itemOf(nameKey(k));
                if (dep >= 0 && dep != optional)
                    plan.items[std::size_t(optional)].deps.insert(std::size_t(dep));
            }
            continue;
        }
        // A word before a '(' that is not a marker is a function name, which needs no table.
        const bool call = j + 1 < ce && t[std::size_t(j + 1)].type == Tok::LParen && !isMarker(j + 1);
        if (k.type == Tok::Word && (call || notColumns.count(k.upper)))
            continue;
        if (k.type == Tok::Word && j > cb && word(j - 1, "DATE"))
            continue;
        // Any other bare name, quoted ones included, could belong to any table, so the condition
        // cannot be placed.
        fail(900, "cannot translate (+): qualify the column \"" + k.text + "\" with its table");
    }
}

// Required items in their order, each optional one as a LEFT JOIN once everything it reads is placed.
void Translator::emitJoins(JoinPlan& plan, Out& o) const
{
    std::vector<JoinItem>& items = plan.items;
    o.add("FROM");
    bool first = true;
    // Each round places the first unplaced item whose dependencies are all placed; an optional
    // item cannot come first, since a LEFT JOIN needs a left side.
    for (std::size_t placed = 0; placed < items.size(); ++placed) {
        std::size_t pick = items.size();
        for (std::size_t k = 0; k < items.size() && pick == items.size(); ++k) {
            if (items[k].emitted)
                continue;
            const bool ready = std::all_of(items[k].deps.begin(), items[k].deps.end(),
                                           [&](std::size_t d) { return items[d].emitted; });
            // Required items never get dependencies, so they keep their FROM order, and each
            // optional one follows as soon as everything it reads is placed.
            if (ready && !(items[k].optional && first))
                pick = k;
        }
        // Nothing ready means a cycle or only optional items left for the first place: A.x =
        // B.x(+) AND B.y = A.y(+) makes A and B wait on each other.
        if (pick == items.size())
            fail(1416, "two tables cannot be outer-joined to each other");
        JoinItem& it = items[pick];
        if (it.optional) {
            o.add("LEFT JOIN");
            o.add(it.text);
            o.add("ON");
            for (std::size_t c = 0; c < it.on.size(); ++c) {
                if (c)
                    o.add("AND");
                o.add("(" + it.on[c] + ")");
            }
        } else {
            // Required items after the first are joined with the backend's join text.
            if (!first)
                o.add(m_backend.requiredJoin());
            o.add(it.text);
        }
        it.emitted = true;
        first = false;
    }
    if (!plan.remaining.empty()) {
        o.add("WHERE");
        for (std::size_t c = 0; c < plan.remaining.size(); ++c) {
            if (c)
                o.add("AND");
            o.add(plan.remaining[c]);
        }
    }
}

} // namespace db::dialect::detail
