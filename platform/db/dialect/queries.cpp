// Queries: compounds, select blocks, their items, GROUP BY and ORDER BY.
#include "platform/db/dialect/translator.h"

#include <algorithm>

namespace db::dialect::detail {

// Writes an optional WITH list, then the query's members with their set operators in between.
// Members are found at this level only, and each is handed to compoundMember.
void Translator::query(int b, int e, Out& o)
{
    const Deeper deeper(*this);
    int i = b;
    if (word(i, "WITH")) {
        o.add("WITH");
        ++i;
        for (;;) {
            // Tokens running out after WITH, or after a comma in its list, is reported as a
            // missing SELECT, since no query body follows.
            if (i >= e)
                fail(928, "missing SELECT keyword");
            o.add(spelled(i));
            ++i;
            // A column list after the CTE name is copied through expr as a comma-separated list;
            // .match is the index of the closing parenthesis.
            if (i < e && t[std::size_t(i)].type == Tok::LParen) {
                o.add("(");
                expr(i + 1, t[std::size_t(i)].match, o);
                o.add(")");
                i = t[std::size_t(i)].match + 1;
            }
            // The body must be AS followed directly by an opening parenthesis, and it is
            // translated recursively as a full query.
            if (!word(i, "AS") || i + 1 >= e || t[std::size_t(i + 1)].type != Tok::LParen)
                fail(905, "missing keyword");
            o.add("AS (");
            query(i + 2, t[std::size_t(i + 1)].match, o);
            o.add(")");
            i = t[std::size_t(i + 1)].match + 1;
            if (i < e && t[std::size_t(i)].type == Tok::Comma) {
                o.add(",");
                ++i;
                continue;
            }
            break;
        }
    }
    std::string order;
    // selectBlock stores keys under from + 2, which is the first token inside its FROM parenthesis
    // and so equals b for that sub-query. The exchange clears the keys, so queries nested deeper
    // cannot take them too.
    if (m_branchOrder.first == b)
        order = std::exchange(m_branchOrder, {-1, {}}).second;
    // Whether the query is compound is settled before any member is written, because each member's
    // select block needs to know it when it places a ROWNUM limit.
    bool compound = false;
    for (int j = i; j < e && !compound; j = skip(j, e))
        compound = word(j, "UNION") || word(j, "INTERSECT") || word(j, "MINUS") || word(j, "EXCEPT");
    // The flag is set again before every member because selectBlock resets it. With branch keys,
    // each member is written as "(member ORDER BY n ...)" so every UNION ALL branch sorts by the
    // outer keys.
    auto member = [&](int from, int to) {
        m_compoundMember = compound;
        if (order.empty())
            return compoundMember(from, to, o);
        o.add("(");
        compoundMember(from, to, o);
        o.add(order);
        o.add(")");
    };
    int start = i;
    for (int j = i; j < e;) {
        // MINUS becomes EXCEPT and INTERSECT is kept. UNION ALL also consumes the ALL token.
        if (word(j, "UNION") || word(j, "INTERSECT") || word(j, "MINUS") || word(j, "EXCEPT")) {
            member(start, j);
            if (word(j, "UNION")) {
                o.add("UNION");
                if (word(j + 1, "ALL")) {
                    o.add("ALL");
                    ++j;
                }
            } else {
                o.add(word(j, "INTERSECT") ? "INTERSECT" : "EXCEPT");
            }
            // For "SELECT a FROM x UNION ALL SELECT a FROM y", the first member ends at UNION. j
            // then passes ALL, and start lands on the second SELECT.
            start = ++j;
            continue;
        }
        j = skip(j, e);
    }
    // The last member runs to e; a query with no set operator is a single member.
    member(start, e);
}

void Translator::compoundMember(int b, int e, Out& o)
{
    // An empty member, as after a trailing UNION, has no SELECT.
    if (b >= e)
        fail(928, "missing SELECT keyword");
    if (t[std::size_t(b)].type == Tok::LParen) {
        // SQLite takes no parenthesised members; a sub-query in FROM means the same.
        const int close = t[std::size_t(b)].match;
        o.add("SELECT * FROM (");
        query(b + 1, close, o);
        o.add(")");
        // Under strict naming every derived table needs a name, so a generated one is added.
        if (m_backend.strictNaming())
            o.add(derivedName());
        // Only ORDER BY may follow the parenthesised member, and it applies to the wrapping
        // SELECT.
        if (close + 1 < e) {
            if (!word(close + 1, "ORDER") || !word(close + 2, "BY"))
                fail(933, "SQL command not properly ended");
            orderBy(close + 3, e, o);
        }
        return;
    }
    selectBlock(b, e, o);
}

void Translator::selectBlock(int b, int e, Out& o)
{
    if (!word(b, "SELECT"))
        fail(928, "missing SELECT keyword");
    o.add("SELECT");
    // The flag is read and cleared together, so sub-queries inside this block's items or FROM are
    // not treated as compound members.
    const bool compoundMember = std::exchange(m_compoundMember, false);
    int i = b + 1;
    bool distinct = false;
    // UNIQUE is Oracle's synonym for DISTINCT. ALL is the default, so it is dropped.
    if (word(i, "DISTINCT") || word(i, "UNIQUE")) {
        o.add("DISTINCT");
        distinct = true;
        ++i;
    } else if (word(i, "ALL")) {
        ++i;
    }
    // Each clause keeps the index of its first keyword at this level, and e means the clause is
    // absent. tail marks FOR UPDATE, which is never written, so the clause before it ends there.
    int from = e, where = e, group = e, having = e, order = e, tail = e;
    for (int j = i; j < e; j = skip(j, e)) {
        // INTO before any FROM is Oracle's SELECT INTO.
        if (word(j, "FROM") && from == e)
            from = j;
        else if (word(j, "WHERE") && where == e)
            where = j;
        else if (word(j, "GROUP") && word(j + 1, "BY") && group == e)
            group = j;
        else if (word(j, "HAVING") && having == e)
            having = j;
        else if (word(j, "ORDER") && word(j + 1, "BY") && order == e)
            order = j;
        else if (word(j, "INTO") && from == e)
            fail(900, "SELECT INTO cannot be translated");
        else if ((word(j, "CONNECT") && word(j + 1, "BY")) || (word(j, "START") && word(j + 1, "WITH")))
            fail(900, "hierarchical queries cannot be translated");
        else if (word(j, "FOR") && word(j + 1, "UPDATE") && tail == e)
            tail = j;   // row locks mean nothing in a single-writer store
    }
    // Returns where the clause beginning at pos ends: at the nearest clause keyword after pos, or
    // at tail. For "SELECT a FROM x WHERE c ORDER BY d", next(from) is where, and next(order) is
    // e.
    auto next = [&](int pos) {
        int n = tail;
        for (const int p : {from, where, group, having, order})
            if (p > pos && p < n)
                n = p;
        return n;
    };
    // A clause with nothing after its keyword: Oracle's parser stops there (the stores took
    // "... WHERE" alone as no condition at all).
    for (const auto& [at, width] : {std::pair{where, 1}, {group, 2}, {having, 1}, {order, 2}})
        if (at < e && at + width >= next(at))
            fail(936, "missing expression");
    // i - 1 is SELECT or DISTINCT, so the list runs up to the first clause keyword.
    const int listEnd = next(i - 1);
    // Keys are kept only when branchOrder finds every key in the FROM sub-query's first branch.
    if (m_backend.orderedBranches() && from < e && order < e) {
        std::string keys = branchOrder(from + 1, next(from), order + 2, next(order));
        if (!keys.empty())
            m_branchOrder = {from + 2, std::move(keys)};
    }
    // ROWNUM counts rows before grouping: in a grouped block it is no row's number.
    bool grouped = group < e || having < e;
    // An aggregate call in the select list, such as COUNT(...), makes the block grouped even
    // without GROUP BY.
    for (int j = i; j < listEnd && !grouped; j = skip(j, listEnd))
        grouped = t[std::size_t(j)].type == Tok::Word && t[std::size_t(j + 1)].type == Tok::LParen &&
                  (word(j, "COUNT") || word(j, "SUM") || word(j, "AVG") || word(j, "MIN") || word(j, "MAX"));
    // With no WHERE the range is empty, and rowLimit returns no limit.
    const int whereB = where < e ? where + 1 : e, whereE = where < e ? next(where) : e;
    const RowLimit limit = rowLimit(whereB, whereE);
    // ROWNUM is a row number only in the items of an ungrouped block. The outer block's setting is
    // restored at the end.
    const bool outerRowNumbers = std::exchange(m_rowNumbers, !grouped);
    const auto items = split(i, listEnd, Tok::Comma);
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k)
            o.add(",");
        selectItem(items[k].first, items[k].second, o);
    }
    // FROM, WHERE, GROUP BY and HAVING do not get row numbers.
    m_rowNumbers = false;
    // The WHERE conjuncts that rowLimit turned into a limit are listed so that the WHERE
    // translation leaves them out. The outer block's list is restored afterwards.
    const auto outerDropped = std::exchange(m_droppedConditions, limit.dropped);
    // The limit comes before sorting, grouping and the set operators: on the rows of FROM
    // alone when any of them follows.
    const bool limitFirst = limit.limits() && (order < e || grouped || distinct || compoundMember);
    if (limitFirst)
        limitedFromWhere(from < e ? from + 1 : e, from < e ? next(from) : e, whereB, whereE, limit.rows, o);
    else
        fromWhere(from < e ? from + 1 : e, from < e ? next(from) : e, whereB, whereE, o);
    m_droppedConditions = outerDropped;
    // GROUP BY keys go through key(), so a bare text or null constant is cast.
    if (group < e) {
        o.add("GROUP BY");
        const auto keys = split(group + 2, next(group), Tok::Comma);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (k)
                o.add(",");
            key(keys[k].first, keys[k].second, o);
        }
    }
    if (having < e) {
        o.add("HAVING");
        expr(having + 1, next(having), o);
    }
    // ORDER BY may use ROWNUM again in an ungrouped block.
    m_rowNumbers = !grouped;
    if (order < e)
        orderBy(order + 2, next(order), o);
    m_rowNumbers = outerRowNumbers;
    if (limit.limits() && !limitFirst)
        o.add("LIMIT " + std::to_string(limit.rows));
}

// A key of GROUP BY or ORDER BY. A text or null constant there groups and sorts nothing in
// Oracle; the server refuses it bare.
void Translator::key(int b, int e, Out& o)
{
    if (e == b + 1 && (t[std::size_t(b)].type == Tok::String || word(b, "NULL")))
        o.add("CAST(" + exprText(b, e) + " AS VARCHAR(4000))");
    else
        expr(b, e, o);
}

// Oracle sorts nulls as the largest value: last going up, first going down. SQLite does the
// opposite, so every key without its own NULLS clause gets Oracle's.
void Translator::orderBy(int b, int e, Out& o)
{
    o.add("ORDER BY");
    const auto keys = split(b, e, Tok::Comma);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        int end = keys[k].second;
        // A trailing NULLS FIRST or NULLS LAST is stripped first, then ASC or DESC. For "a DESC
        // NULLS LAST", end moves back by three tokens to the end of "a".
        const bool nulls = end - keys[k].first >= 2 && word(end - 2, "NULLS") &&
                           (word(end - 1, "FIRST") || word(end - 1, "LAST"));
        if (nulls)
            end -= 2;
        const bool descending = end > keys[k].first && word(end - 1, "DESC");
        // ASC is dropped because ascending is the default.
        if (end > keys[k].first && (descending || word(end - 1, "ASC")))
            --end;
        // A key made only of modifiers has no expression.
        if (end <= keys[k].first)
            fail(936, "missing expression");
        if (k)
            o.add(",");
        key(keys[k].first, end, o);
        if (descending)
            o.add("DESC");
        o.add(nulls ? "NULLS " + t[std::size_t(keys[k].second - 1)].upper
                    : descending ? "NULLS FIRST" : "NULLS LAST");
    }
}

// The outer ORDER BY as each branch of a UNION ALL that is all of FROM can repeat it: the
// derived table's columns by position, with the same direction and null order. Empty when a key
// is not a plain column of it or the union is not a plain UNION ALL of SELECTs.
std::string Translator::branchOrder(int fromB, int fromE, int orderB, int orderE) const
{
    // FROM must be a single parenthesised sub-query, optionally followed by one alias token;
    // anything else gives no keys.
    if (fromB >= fromE || t[std::size_t(fromB)].type != Tok::LParen)
        return {};
    const int close = t[std::size_t(fromB)].match;
    std::string alias;
    // The alias is recorded so that keys written as alias.column can be resolved.
    if (close + 2 == fromE && (t[std::size_t(close + 1)].type == Tok::Word || t[std::size_t(close + 1)].type == Tok::Quoted))
        alias = nameKey(t[std::size_t(close + 1)]);
    else if (close + 1 != fromE)
        return {};
    const int b = fromB + 1;
    int firstEnd = -1;
    // Every set operator must be UNION ALL followed by SELECT, and an ORDER BY at this level also
    // gives no keys. firstEnd is where the first branch ends, and ++j steps past ALL.
    for (int j = b; j < close; j = skip(j, close)) {
        if (word(j, "UNION") && word(j + 1, "ALL") && word(j + 2, "SELECT")) {
            if (firstEnd < 0)
                firstEnd = j;
            ++j;
        } else if (word(j, "UNION") || word(j, "INTERSECT") || word(j, "MINUS") || word(j, "EXCEPT")
                   || (word(j, "ORDER") && word(j + 1, "BY"))) {
            return {};
        }
    }
    if (firstEnd < 0 || !word(b, "SELECT"))
        return {};
    // The names the first branch gives its columns; a union's columns are its first branch's.
    int listB = b + 1;
    if (word(listB, "DISTINCT") || word(listB, "UNIQUE") || word(listB, "ALL"))
        ++listB;
    std::vector<std::string> names;
    // The first branch's items run up to its FROM. An item ending in a name that is not preceded
    // by an operator gives that name, as in "x AS y" or "t.c". Other items give an empty name, and
    // the empty key check below never matches it.
    for (const auto& [ib, ie] : split(listB, find(listB, firstEnd, "FROM"), Tok::Comma)) {
        const Token& last = t[std::size_t(ie - 1)];
        if (last.type == Tok::Op && last.text == "*")
            return {}; // the positions after it are unknown
        const bool named = last.type == Tok::Word || last.type == Tok::Quoted;
        const bool expression = ie - ib >= 2 && t[std::size_t(ie - 2)].type == Tok::Op;
        names.push_back(named && !expression ? nameKey(last) : std::string());
    }
    std::string out = "ORDER BY";
    const auto keys = split(orderB, orderE, Tok::Comma);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto [kb, ke] = keys[k];
        int end = ke;
        const bool nulls = end - kb >= 2 && word(end - 2, "NULLS") && (word(end - 1, "FIRST") || word(end - 1, "LAST"));
        if (nulls)
            end -= 2;
        const bool descending = end > kb && word(end - 1, "DESC");
        if (end > kb && (descending || word(end - 1, "ASC")))
            --end;
        const auto isName = [&](int i) {
            return t[std::size_t(i)].type == Tok::Word || t[std::size_t(i)].type == Tok::Quoted;
        };
        std::string column;
        if (end - kb == 1 && isName(kb))
            column = nameKey(t[std::size_t(kb)]);
        else if (end - kb == 3 && !alias.empty() && isName(kb) && nameKey(t[std::size_t(kb)]) == alias
                 && t[std::size_t(kb + 1)].type == Tok::Dot && isName(kb + 2))
            column = nameKey(t[std::size_t(kb + 2)]);
        const auto at = std::find(names.begin(), names.end(), column);
        // A key that is missing, or whose name appears twice among the columns, gives no keys.
        // Position is one-based: in "SELECT id, name ...", ORDER BY name DESC gives " 2 DESC NULLS
        // FIRST".
        if (column.empty() || at == names.end() || std::find(at + 1, names.end(), column) != names.end())
            return {};
        out += (k ? ", " : " ") + std::to_string(at - names.begin() + 1) + (descending ? " DESC" : "")
            + " NULLS " + (nulls ? t[std::size_t(ke - 1)].upper : descending ? "FIRST" : "LAST");
    }
    return out;
}

void Translator::selectItem(int b, int e, Out& o)
{
    if (b >= e)
        fail(936, "missing expression");
    int exprEnd = e;
    std::string alias;
    const Token& last = t[std::size_t(e - 1)];
    // The last token is an alias if it is quoted or a non-delimiter word other than NULL, and it
    // follows AS or a token that can end an expression. "a b" takes b as the alias; "a + b" has
    // none.
    if (e - b >= 2 &&
        (last.type == Tok::Quoted ||
         (last.type == Tok::Word && !isDelimiter(last.upper) && last.upper != "NULL"))) {
        const Token& prev = t[std::size_t(e - 2)];
        if (word(e - 2, "AS")) {
            exprEnd = e - 2;
        } else if (prev.type == Tok::RParen || prev.type == Tok::Quoted ||
                   prev.type == Tok::String || prev.type == Tok::Number ||
                   prev.type == Tok::Param ||
                   (prev.type == Tok::Word && (!isDelimiter(prev.upper) || prev.upper == "END"))) {
            exprEnd = e - 1;
        }
        if (exprEnd < e)
            alias = m_backend.quotedName(last.type == Tok::Quoted ? last.text : quote(last.upper, '"'));
    }
    const std::string text = exprText(b, exprEnd);
    o.add(text);
    if (!alias.empty()) {
        o.add("AS");
        o.add(alias);
        return;
    }
    // Unnamed expressions get Oracle's column name instead of SQLite's spelling of the
    // rewritten text.
    std::string written;
    // written is the raw token text joined without spaces. It is compared with the translation to
    // see whether the translation changed anything.
    for (int k = b; k < exprEnd; ++k)
        written += t[std::size_t(k)].text;
    const Tok first = t[std::size_t(b)].type;
    const bool column = written == "*" || ((first == Tok::Word || first == Tok::Quoted) &&
                                           dottedName(b, exprEnd).end == exprEnd && !word(b, "NULL"));
    // A changed expression, or under strict naming anything but a plain column or *, is named as
    // Oracle would name it. For example, "nvl(a,0)" becomes "NVL(A,0)".
    if (written != text || (m_backend.strictNaming() && !column)) {
        // Oracle names ALIAS.ROWID after the pseudo-column alone.
        const bool rowId = column && isRowId(dottedName(b, exprEnd), exprEnd);
        o.add("AS");
        o.add(quote(rowId ? std::string("ROWID") : oracleColumnName(b, exprEnd), '"'));
    }
}

std::string Translator::spelled(int i) const
{
    const Token& k = t[std::size_t(i)];
    // Quoted names are quoted again by the backend; other tokens are written as they are.
    return k.type == Tok::Quoted ? m_backend.quotedName(k.text) : k.text;
}

std::string Translator::derivedName()
{
    // The counter keeps every generated name distinct within this translator.
    return "morva_subquery_" + std::to_string(++m_derivedTables);
}

std::string Translator::oracleColumnName(int b, int e) const
{
    std::string name;
    for (int k = b; k < e; ++k) {
        const Token& tok = t[std::size_t(k)];
        // Words are upper-cased, quoted names unquoted, and all other tokens copied, with no
        // spaces between them.
        name += tok.type == Tok::Word ? tok.upper : tok.type == Tok::Quoted ? unquote(tok.text)
                                                                            : tok.text;
    }
    return name;
}

} // namespace db::dialect::detail
