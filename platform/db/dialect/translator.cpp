#include "platform/db/dialect/translator.h"

#include "platform/db/ascii.h"
#include "platform/db/dialect/names.h"
#include "platform/db/types.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

bool isDelimiter(const std::string& upper)
{
    return kDelimiters.count(upper) > 0;
}

// The functions of Oracle's that the dialect gives on every store.
bool isOracleFunction(const std::string& upper)
{
    static const std::set<std::string_view> names = {
        "NVL",    "NVL2",   "DECODE",  "COALESCE", "NULLIF", "GREATEST", "LEAST",  "TRUNC", "ROUND",
        "ABS",    "SIGN",   "FLOOR",   "CEIL",     "MOD",    "SQRT",     "LN",     "LOG",   "EXP",
        "POWER",  "TO_NUMBER", "TO_CHAR", "TO_DATE", "UPPER", "LOWER",   "SUBSTR", "REPLACE",
        "RPAD",   "LPAD",   "TRIM",    "LTRIM",    "RTRIM",  "LENGTH",   "INSTR",  "CHR",   "CONCAT",
        "CAST",   "COUNT",  "SUM",     "AVG",      "MIN",    "MAX"};
    return names.count(upper) > 0;
}

// Tables of the store's own: its catalogs, which Oracle does not have.
bool isStoreOwn(const std::string& upper)
{
    return upper.rfind("SQLITE_", 0) == 0 || upper.rfind("PG_", 0) == 0 || upper == "INFORMATION_SCHEMA";
}

const char* functionOf(char op)
{
    return op == '+' ? "ora_add(" : op == '-' ? "ora_sub(" : op == '*' ? "ora_mul(" : op == '/' ? "ora_div(" : "ora_cat(";
}

// A left-deep chain of binary operators written as nested calls in one pass: the openings
// gather apart and are written outermost first, so a long chain costs no more than its length.
// A store that spells concatenation its own way gets each run of || as one call of its own.
class Fold {
public:
    Fold(std::string first, const Backend& backend) : m_body(std::move(first)), m_backend(backend) {}
    void apply(char op, std::string right)
    {
        if (op == '|' && m_backend.ownConcatenation()) {
            if (m_catArgs.empty())
                m_catArgs.push_back(take());
            m_catArgs.push_back(std::move(right));
            return;
        }
        closeConcatenation();
        if (op == '|' && m_lastCat)
            m_body.pop_back(); // a || b || c is one ora_cat(a, b, c)
        else
            m_openings.push_back(functionOf(op));
        m_body += ", ";
        m_body += right;
        m_body += ')';
        m_lastCat = op == '|';
    }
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
    void closeConcatenation()
    {
        if (m_catArgs.empty())
            return;
        m_body = m_backend.call("ORA_CAT", m_catArgs);
        m_catArgs.clear();
        m_lastCat = false;
    }

    std::vector<const char*> m_openings;
    std::string m_body;
    const Backend& m_backend;
    std::vector<std::string> m_catArgs; // a run of || the store spells itself
    bool m_lastCat = false;
};

// Digits of a field of an ANSI date literal; -1 when there are none or too many.
int literalField(std::string_view s, std::size_t& i, std::size_t maxDigits)
{
    int v = 0;
    std::size_t n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < maxDigits) {
        v = v * 10 + (s[i++] - '0');
        ++n;
    }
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
    for (; fields < 6; ++fields) {
        if (fields > 0) {
            if (i >= s.size() && fields == 3)
                break; // a date without a time
            if (i >= s.size() || s[i] != separators[fields - 1])
                fail(1861, "literal does not match format string");
            ++i;
            while (fields == 3 && i < s.size() && s[i] == ' ')
                ++i;
        }
        f[fields] = literalField(s, i, widths[fields]);
        if (f[fields] < 0)
            fail(1861, "literal does not match format string");
    }
    if (i < s.size() && s[i] == '.' && fields == 6) {
        std::size_t j = i + 1;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j;
        i = j; // fractions of a second: dates keep whole seconds
    }
    if (i != s.size())
        fail(1861, "literal does not match format string");
    if (f[0] == 0)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    if (f[1] < 1 || f[1] > 12)
        fail(1843, "not a valid month");
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", f[0], f[1], f[2], f[3], f[4], f[5]);
    return out;
}

void Out::add(const std::string& text)
{
    if (text.empty())
        return;
    if (!m_s.empty()) {
        const char last = m_s.back();
        const char first = text.front();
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
    return i < int(t.size()) && t[std::size_t(i)].type == Tok::LParen &&
           t[std::size_t(i)].match == i + 2 && op(i + 1, "+");
}

bool Translator::operandStart(int i, int e) const
{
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
    for (int j = i + 1; j < e;) {
        if (word(j, "CASE"))
            ++depth;
        else if (word(j, "END") && depth-- == 0)
            return j;
        j = t[std::size_t(j)].type == Tok::LParen ? t[std::size_t(j)].match + 1 : j + 1;
    }
    fail(905, "missing keyword");
}

int Translator::skip(int i, int e) const
{
    Q_ASSERT(i >= 0 && i < e && e <= int(t.size()));
    if (t[std::size_t(i)].type == Tok::LParen)
        return t[std::size_t(i)].match + 1;
    if (word(i, "CASE"))
        return caseEnd(i, e) + 1;
    return i + 1;
}

int Translator::find(int b, int e, const char* w) const
{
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
    for (int j = b; j < e; j = skip(j, e)) {
        if (t[std::size_t(j)].type == separator) {
            parts.emplace_back(start, j);
            start = j + 1;
        }
    }
    parts.emplace_back(start, e);
    return parts;
}

// ---- statements ----------------------------------------------------------------------------

Translation Translator::run()
{
    Translation tr;
    for (const Token& k : t)
        if (k.type == Tok::Quoted)
            tr.quotedNames.insert(QString::fromStdString(unquote(k.text)));
    int e = int(t.size());
    while (e > 0 && (t[std::size_t(e - 1)].type == Tok::Semicolon || op(e - 1, "/")))
        --e;
    if (e == 0)
        fail(900, "invalid SQL statement");
    if (word(0, "BEGIN") || word(0, "DECLARE")) {
        tr.kind = StatementKind::Block;
        tr.statements = block(0, e);
    } else if (word(0, "SET") && word(1, "ROLE")) {
        tr.kind = StatementKind::Block;
        tr.carriesSecret = true;
        tr.statements.push_back(setRole(0, e));
    } else {
        tr.statements.push_back(statement(0, e, tr.kind));
    }
    return tr;
}

std::string Translator::statement(int b, int e, StatementKind& kind)
{
    m_nextvalTaken.clear();
    for (const auto& part : split(b, e, Tok::Semicolon))
        if (part.second != e)
            fail(911, "invalid character");
    Out o;
    if (word(b, "SELECT") || word(b, "WITH") || t[std::size_t(b)].type == Tok::LParen) {
        kind = StatementKind::Select;
        query(b, e, o);
    } else if (word(b, "INSERT")) {
        kind = StatementKind::Insert;
        insert(b, e, o);
    } else if (word(b, "UPDATE")) {
        kind = StatementKind::Update;
        update(b, e, o);
    } else if (word(b, "DELETE")) {
        kind = StatementKind::Delete;
        remove(b, e, o);
    } else {
        // Statements that only the embedded store knows would reach past the engine (files,
        // the store's settings); Oracle does not know them either.
        for (const char* w : {"PRAGMA", "ATTACH", "DETACH", "VACUUM", "REINDEX", "SHOW", "RESET", "COPY", "DO",
                              "CALL", "LISTEN", "NOTIFY", "LOAD", "DISCARD", "EXPLAIN", "ANALYZE", "CHECKPOINT"})
            if (word(b, w))
                fail(900, "invalid SQL statement");
        if ((word(b, "CREATE") && word(b + 1, "VIRTUAL")) || word(b, "SET"))
            fail(900, "invalid SQL statement");
        kind = StatementKind::Other;
        return {};   // passed through as written
    }
    return o.take();
}

std::vector<std::string> Translator::block(int b, int e)
{
    if (word(b, "DECLARE"))
        fail(900, "cannot translate PL/SQL declarations");
    if (!word(e - 1, "END"))
        fail(6550, "PLS-00103: the block does not end with END;");
    std::vector<std::string> out;
    for (const auto& [ib, ie] : split(b + 1, e - 1, Tok::Semicolon)) {
        if (ib == ie || (word(ib, "NULL") && ie == ib + 1))
            continue;
        if (word(ib, "INSERT") || word(ib, "UPDATE") || word(ib, "DELETE")) {
            StatementKind kind;
            out.push_back(statement(ib, ie, kind));
            continue;
        }
        const Tok type = t[std::size_t(ib)].type;
        if ((type != Tok::Word && type != Tok::Quoted) ||
            (type == Tok::Word && isDelimiter(t[std::size_t(ib)].upper)) || word(ib, "BEGIN") ||
            word(ib, "IF") || word(ib, "COMMIT") || word(ib, "ROLLBACK") || word(ib, "LOOP"))
            fail(900, "cannot translate PL/SQL statement \"" + t[std::size_t(ib)].text + "\"");
        // A procedure call, with or without arguments.
        std::string call;
        const int next = chain(ib, ie, call);
        if (next != ie)
            fail(900, "cannot translate PL/SQL statement \"" + t[std::size_t(ib)].text + "\"");
        if (call.empty() || call.back() != ')')
            call += "()";
        out.push_back("SELECT " + call);
    }
    return out;
}

std::string Translator::setRole(int b, int e)
{
    auto name = [&](int i, bool upper) {
        const Token& k = t[std::size_t(i)];
        if (k.type == Tok::Quoted || k.type == Tok::String)
            return unquote(k.text);
        if (k.type != Tok::Word)
            fail(933, "SQL command not properly ended");
        return upper ? k.upper : k.text;
    };
    if (e < b + 3)
        fail(1919, "role does not exist");
    const std::string role = name(b + 2, true);
    std::string password = "NULL";
    if (e > b + 3) {
        if (!word(b + 3, "IDENTIFIED") || !word(b + 4, "BY") || e != b + 6)
            fail(933, "SQL command not properly ended");
        password = quote(name(b + 5, false), '\'');
    }
    return "SELECT " + m_backend.objectName("MORVA", "SET_ROLE") + "(" + quote(role, '\'') + ", " + password + ")";
}

int Translator::objectName(int i, int e, Out& o, std::string* key)
{
    std::vector<int> parts{i};
    if (i >= e || (t[std::size_t(i)].type != Tok::Word && t[std::size_t(i)].type != Tok::Quoted))
        fail(903, "invalid table name");
    int j = i + 1;
    while (j + 1 < e && t[std::size_t(j)].type == Tok::Dot) {
        parts.push_back(j + 1);
        j += 2;
    }
    const Token& first = t[std::size_t(parts.front())];
    const Token& last = t[std::size_t(parts.back())];
    if (parts.size() == 2 && isKnownSchema(nameKey(first)))
        o.add(m_backend.objectName(nameKey(first), nameKey(last)));
    else if (parts.size() == 1 && isStoreOwn(nameKey(first)))
        fail(942, "table or view does not exist");
    else if (parts.size() == 1)
        o.add(spelled(parts.front()));
    else
        fail(903, "invalid table name");
    if (key)
        *key = nameKey(last);
    return j;
}

int Translator::target(int i, int e, Out& o)
{
    int j = objectName(i, e, o, nullptr);
    if (j < e && (t[std::size_t(j)].type == Tok::Quoted ||
                  (t[std::size_t(j)].type == Tok::Word && !isDelimiter(t[std::size_t(j)].upper)))) {
        o.add("AS");
        o.add(spelled(j));
        ++j;
    }
    return j;
}

void Translator::insert(int b, int e, Out& o)
{
    o.add("INSERT");
    if (!word(b + 1, "INTO"))
        fail(925, "missing INTO keyword");
    o.add("INTO");
    int i = target(b + 2, e, o);
    if (i < e && t[std::size_t(i)].type == Tok::LParen && !word(i + 1, "SELECT") &&
        !word(i + 1, "WITH")) {
        o.add("(");
        expr(i + 1, t[std::size_t(i)].match, o);
        o.add(")");
        i = t[std::size_t(i)].match + 1;
    }
    if (word(i, "VALUES")) {
        o.add("VALUES");
        if (i + 1 >= e || t[std::size_t(i + 1)].type != Tok::LParen)
            fail(926, "missing VALUES keyword");
        const int close = t[std::size_t(i + 1)].match;
        o.add("(");
        expr(i + 2, close, o);
        o.add(")");
        if (close + 1 != e)
            fail(933, "SQL command not properly ended");
        return;
    }
    if (i >= e)
        fail(926, "missing VALUES keyword");
    query(i, e, o);
}

void Translator::update(int b, int e, Out& o)
{
    o.add("UPDATE");
    const int i = target(b + 1, e, o);
    if (!word(i, "SET"))
        fail(971, "missing SET keyword");
    o.add("SET");
    const int w = find(i + 1, e, "WHERE");
    expr(i + 1, w, o);
    if (w < e) {
        o.add("WHERE");
        expr(w + 1, e, o);
    }
}

// Oracle's DELETE may leave out FROM.
void Translator::remove(int b, int e, Out& o)
{
    o.add("DELETE FROM");
    int i = b + 1;
    if (word(i, "FROM"))
        ++i;
    i = target(i, e, o);
    if (i < e) {
        if (!word(i, "WHERE"))
            fail(933, "SQL command not properly ended");
        o.add("WHERE");
        expr(i + 1, e, o);
    }
}

// ---- queries -------------------------------------------------------------------------------

void Translator::query(int b, int e, Out& o)
{
    const Deeper deeper(*this);
    int i = b;
    if (word(i, "WITH")) {
        o.add("WITH");
        ++i;
        for (;;) {
            if (i >= e)
                fail(928, "missing SELECT keyword");
            o.add(spelled(i));
            ++i;
            if (i < e && t[std::size_t(i)].type == Tok::LParen) {
                o.add("(");
                expr(i + 1, t[std::size_t(i)].match, o);
                o.add(")");
                i = t[std::size_t(i)].match + 1;
            }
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
    if (m_branchOrder.first == b)
        order = std::exchange(m_branchOrder, {-1, {}}).second;
    bool compound = false;
    for (int j = i; j < e && !compound; j = skip(j, e))
        compound = word(j, "UNION") || word(j, "INTERSECT") || word(j, "MINUS") || word(j, "EXCEPT");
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
            start = ++j;
            continue;
        }
        j = skip(j, e);
    }
    member(start, e);
}

void Translator::compoundMember(int b, int e, Out& o)
{
    if (b >= e)
        fail(928, "missing SELECT keyword");
    if (t[std::size_t(b)].type == Tok::LParen) {
        // SQLite takes no parenthesised members; a sub-query in FROM means the same.
        const int close = t[std::size_t(b)].match;
        o.add("SELECT * FROM (");
        query(b + 1, close, o);
        o.add(")");
        if (m_backend.strictNaming())
            o.add(derivedName());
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
    const bool compoundMember = std::exchange(m_compoundMember, false);
    int i = b + 1;
    bool distinct = false;
    if (word(i, "DISTINCT") || word(i, "UNIQUE")) {
        o.add("DISTINCT");
        distinct = true;
        ++i;
    } else if (word(i, "ALL")) {
        ++i;
    }
    int from = e, where = e, group = e, having = e, order = e, tail = e;
    for (int j = i; j < e; j = skip(j, e)) {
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
    const int listEnd = next(i - 1);
    if (m_backend.orderedBranches() && from < e && order < e) {
        std::string keys = branchOrder(from + 1, next(from), order + 2, next(order));
        if (!keys.empty())
            m_branchOrder = {from + 2, std::move(keys)};
    }
    // ROWNUM counts rows before grouping: in a grouped block it is no row's number.
    bool grouped = group < e || having < e;
    for (int j = i; j < listEnd && !grouped; j = skip(j, listEnd))
        grouped = t[std::size_t(j)].type == Tok::Word && t[std::size_t(j + 1)].type == Tok::LParen &&
                  (word(j, "COUNT") || word(j, "SUM") || word(j, "AVG") || word(j, "MIN") || word(j, "MAX"));
    const int whereB = where < e ? where + 1 : e, whereE = where < e ? next(where) : e;
    const RowLimit limit = rowLimit(whereB, whereE);
    const bool outerRowNumbers = std::exchange(m_rowNumbers, !grouped);
    const auto items = split(i, listEnd, Tok::Comma);
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k)
            o.add(",");
        selectItem(items[k].first, items[k].second, o);
    }
    m_rowNumbers = false;
    const auto outerDropped = std::exchange(m_droppedConditions, limit.dropped);
    // The limit comes before sorting, grouping and the set operators: on the rows of FROM
    // alone when any of them follows.
    const bool limitFirst = limit.limits() && (order < e || grouped || distinct || compoundMember);
    if (limitFirst)
        limitedFromWhere(from < e ? from + 1 : e, from < e ? next(from) : e, whereB, whereE, limit.rows, o);
    else
        fromWhere(from < e ? from + 1 : e, from < e ? next(from) : e, whereB, whereE, o);
    m_droppedConditions = outerDropped;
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
        const bool nulls = end - keys[k].first >= 2 && word(end - 2, "NULLS") &&
                           (word(end - 1, "FIRST") || word(end - 1, "LAST"));
        if (nulls)
            end -= 2;
        const bool descending = end > keys[k].first && word(end - 1, "DESC");
        if (end > keys[k].first && (descending || word(end - 1, "ASC")))
            --end;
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
    if (fromB >= fromE || t[std::size_t(fromB)].type != Tok::LParen)
        return {};
    const int close = t[std::size_t(fromB)].match;
    std::string alias;
    if (close + 2 == fromE && (t[std::size_t(close + 1)].type == Tok::Word || t[std::size_t(close + 1)].type == Tok::Quoted))
        alias = nameKey(t[std::size_t(close + 1)]);
    else if (close + 1 != fromE)
        return {};
    const int b = fromB + 1;
    int firstEnd = -1;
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
    for (int k = b; k < exprEnd; ++k)
        written += t[std::size_t(k)].text;
    const Tok first = t[std::size_t(b)].type;
    const bool column = written == "*" || ((first == Tok::Word || first == Tok::Quoted) &&
                                           dottedName(b, exprEnd).end == exprEnd && !word(b, "NULL"));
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
    return k.type == Tok::Quoted ? m_backend.quotedName(k.text) : k.text;
}

std::string Translator::derivedName()
{
    return "morva_subquery_" + std::to_string(++m_derivedTables);
}

std::string Translator::oracleColumnName(int b, int e) const
{
    std::string name;
    for (int k = b; k < e; ++k) {
        const Token& tok = t[std::size_t(k)];
        name += tok.type == Tok::Word ? tok.upper : tok.type == Tok::Quoted ? unquote(tok.text)
                                                                            : tok.text;
    }
    return name;
}

// ---- expressions ---------------------------------------------------------------------------

std::string Translator::exprText(int b, int e)
{
    Out o;
    expr(b, e, o);
    return o.take();
}

Translator::Deeper::Deeper(const Translator& tr) : m_tr(tr)
{
    if (++m_tr.m_depth > kMaxDepth)
        fail(900, "invalid SQL statement: nested more than " + std::to_string(kMaxDepth) +
                      " levels deep");
}

void Translator::expr(int b, int e, Out& o)
{
    Q_ASSERT(b >= 0 && b <= e && e <= int(t.size()));
    const Deeper deeper(*this);
    static const std::set<std::string_view> comparisons = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    // The operand before a comparison, where it starts in o and what it is.
    std::size_t leftAt = std::string::npos;
    Kind left = Kind::Unknown;
    for (int i = b; i < e;) {
        if (isMarker(i)) {
            if (!m_removedMarkers.count(i))
                fail(900, "the outer-join marker (+) cannot be translated here");
            i = t[std::size_t(i)].match + 1;
            continue;
        }
        if (operandStart(i, e)) {
            const std::size_t at = o.str().size();
            i = arithmetic(i, e, o);
            leftAt = at;
            left = m_lastKind;
            continue;
        }
        if (t[std::size_t(i)].type == Tok::Op && comparisons.count(t[std::size_t(i)].text) && leftAt != std::string::npos
            && operandStart(i + 1, e)) {
            Out right;
            const int next = arithmetic(i + 1, e, right);
            const Kind rightKind = m_lastKind;
            std::string text = right.take();
            if ((left == Kind::Number || left == Kind::Date) && rightKind == Kind::Text)
                text = converted(left, text);
            else if (left == Kind::Text && (rightKind == Kind::Number || rightKind == Kind::Date))
                o.add(converted(rightKind, o.takeFrom(leftAt)));
            o.add(t[std::size_t(i)].text == "^=" ? "<>" : t[std::size_t(i)].text);
            o.add(text);
            leftAt = std::string::npos;
            i = next;
            continue;
        }
        leftAt = std::string::npos;
        const Token& k = t[std::size_t(i)];
        if (word(i, "LIKE") && *m_backend.likeWithoutEscape() && operandStart(i + 1, e)) {
            o.add(k.text);
            i = arithmetic(i + 1, e, o);
            if (i >= e || !word(i, "ESCAPE"))
                o.add(m_backend.likeWithoutEscape());
            continue;
        }
        switch (k.type) {
        case Tok::Op:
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
    auto need = [&](int at) {
        if (!operandStart(at, e))
            fail(936, "missing expression");
    };
    struct Typed {
        std::string text;
        Kind kind;
    };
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
    int at = i;
    Typed first = mul(at);
    if (!op(at, "+") && !op(at, "-") && !op(at, "||")) {
        o.add(first.text);
        m_lastKind = first.kind;
        return at;
    }
    Kind kind = first.kind;
    const bool arithmeticFirst = !op(at, "||");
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
        f->apply(c, c == '|' ? next.text : numeric(next));
    }
    o.add(f->take());
    m_lastKind = kind;
    return at;
}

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
        const int then = find(b + 1, e - 1, "THEN");
        if (then < e - 1) {
            int end = then + 1;
            while (end < e - 1 && !word(end, "WHEN") && !word(end, "ELSE"))
                end = skip(end, e - 1);
            return end > then + 1 ? chainKind(then + 1, end) : Kind::Unknown;
        }
    }
    if (k.type == Tok::LParen && k.match == e - 1 && !word(b + 1, "SELECT") && !word(b + 1, "WITH"))
        return chainKind(b + 1, e - 1);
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
            const int as = find(b + 2, e - 1, "AS");
            static const std::set<std::string_view> numeric = {"NUMBER", "NUMERIC", "DECIMAL", "INTEGER", "INT", "FLOAT"};
            return as + 1 < e - 1 && numeric.count(t[std::size_t(as + 1)].upper) ? Kind::Number : Kind::Unknown;
        }
        if (k.upper == "NVL2" || k.upper == "DECODE") {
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
        while (op(j, "-") || op(j, "+")) {
            ++negations;
            ++j;
        }
        if (j >= e || !operandStart(j, e))
            return Kind::Unknown;
        int next = skip(j, e);
        if (next < e && t[std::size_t(j)].type == Tok::Word) {
            // a call or a dotted name runs on past its first token
            while (next + 1 < e && t[std::size_t(next)].type == Tok::Dot)
                next += 2;
            if (next < e && t[std::size_t(next)].type == Tok::LParen)
                next = t[std::size_t(next)].match + 1;
        }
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
        if (!op(j, "+") && !op(j, "-") && !op(j, "*") && !op(j, "/") && !op(j, "||"))
            return Kind::Unknown;
        pending = t[std::size_t(j)].text == "||" ? '|' : t[std::size_t(j)].text[0];
        ++j;
    }
    // A date beside a product: read left to right it would be mistaken.
    return date && product ? Kind::Unknown : kind;
}

std::string Translator::converted(Kind to, const std::string& text) const
{
    const char* name = to == Kind::Date ? "TO_DATE" : "TO_NUMBER";
    std::string own = m_backend.call(name, {text});
    return own.empty() ? asciiLower(name) + "(" + text + ")" : own;
}

int Translator::operand(int i, int e, std::string& text)
{
    const Token& k = t[std::size_t(i)];
    int next = i + 1;
    switch (k.type) {
    case Tok::Number:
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
        if (word(i, "CASE")) {
            const int end = caseEnd(i, e);
            text = "CASE " + exprText(i + 1, end) + " END";
            next = end + 1;
        } else if ((word(i, "DATE") || word(i, "TIMESTAMP")) && i + 1 < e &&
                   t[std::size_t(i + 1)].type == Tok::String) {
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
    if (d.star || n < 1 || n > 2 || nameKey(t[std::size_t(d.parts.back())]) != "ROWID")
        return false;
    if (n == 2 && isKnownSchema(nameKey(t[std::size_t(d.parts[0])])))
        return false;
    return d.end >= e || t[std::size_t(d.end)].type != Tok::LParen || isMarker(d.end);
}

// A word alone: the session functions Oracle calls without parentheses, or a column.
std::string Translator::bareWord(int i) const
{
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
    if (!d.star && (n == 2 || n == 3) && isKnownSchema(key(0))) {
        // A routine: MORVA.PKG_MORVA.GET_EMPRESA, MORVA.PERMISSAO_EMPRESA(x).
        name = n == 3 ? m_backend.objectName(key(0), key(1), key(2)) : m_backend.objectName(key(0), key(1));
        if (!callFollows) {
            text = name + "()";
            return j;
        }
    } else {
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
    call(name, j, text);
    return t[std::size_t(j)].match + 1;
}

void Translator::call(const std::string& name, int open, std::string& text)
{
    const int close = t[std::size_t(open)].match;
    const std::string upper = asciiUpper(name);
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
    std::vector<std::string> args;
    if (open + 1 < close)
        for (const auto& [b, e] : split(open + 1, close, Tok::Comma))
            args.push_back(exprText(b, e));
    if (std::string own = m_backend.call(upper, args); !own.empty()) {
        text = std::move(own);
        return;
    }
    std::string fn = name;
    if (upper == "CONCAT")
        fn = "ora_cat";
    else if (upper == "CHR")
        fn = "char";
    text = fn + "(" + exprText(open + 1, close) + ")";
}

} // namespace db::dialect::detail
