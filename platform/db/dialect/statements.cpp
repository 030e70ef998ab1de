// Statements: which one a text is; INSERT, UPDATE and DELETE with the objects they write to;
// anonymous blocks and SET ROLE.
#include "platform/db/dialect/translator.h"

#include "platform/db/dialect/names.h"

#include <string_view>

namespace db::dialect::detail {

namespace {

// Tables of the store's own: its catalogs, which Oracle does not have.
bool isStoreOwn(const std::string& upper)
{
    // Prefix tests by rfind at position 0.
    return upper.rfind("SQLITE_", 0) == 0 || upper.rfind("PG_", 0) == 0 || upper == "INFORMATION_SCHEMA";
}

} // namespace

Translation Translator::run()
{
    Translation tr;
    // Every quoted name in the text is reported without its quotes, whichever statement it appears
    // in.
    for (const Token& k : t)
        if (k.type == Tok::Quoted)
            tr.quotedNames.insert(QString::fromStdString(unquote(k.text)));
    int e = int(t.size());
    // Trailing semicolons and a trailing "/" terminator are not part of the statement.
    while (e > 0 && (t[std::size_t(e - 1)].type == Tok::Semicolon || op(e - 1, "/")))
        --e;
    // Text made only of terminators is not a statement.
    if (e == 0)
        fail(900, "invalid SQL statement");
    if (word(0, "BEGIN") || word(0, "DECLARE")) {
        tr.kind = StatementKind::Block;
        tr.statements = block(0, e);
    } else if (word(0, "SET") && word(1, "ROLE")) {
        tr.kind = StatementKind::Block;
        // The translation may carry the role's password.
        tr.carriesSecret = true;
        tr.statements.push_back(setRole(0, e));
    } else {
        tr.statements.push_back(statement(0, e, tr.kind));
    }
    // Markers collected while translating are handed over with the result.
    tr.optionalMarkers = std::move(m_optionalMarkers);
    return tr;
}

std::string Translator::statement(int b, int e, StatementKind& kind)
{
    m_nextvalTaken.clear();
    // Any part ending before e ended at a semicolon, so "SELECT 1; SELECT 2" is refused because
    // two statements were given.
    for (const auto& part : split(b, e, Tok::Semicolon))
        if (part.second != e)
            fail(911, "invalid character");
    Out o;
    // A leading parenthesis starts a parenthesised compound member.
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
        // SET ROLE was handled earlier in run, so any SET that reaches here is a store setting.
        if ((word(b, "CREATE") && word(b + 1, "VIRTUAL")) || word(b, "SET"))
            fail(900, "invalid SQL statement");
        kind = StatementKind::Other;
        // An empty result marks a statement that is passed on as written.
        return {};   // passed through as written
    }
    return o.take();
}

std::vector<std::string> Translator::block(int b, int e)
{
    if (word(b, "DECLARE"))
        fail(900, "cannot translate PL/SQL declarations");
    // run has already stripped the trailing semicolon, so END must be the last token.
    if (!word(e - 1, "END"))
        fail(6550, "PLS-00103: the block does not end with END;");
    std::vector<std::string> out;
    // Empty pieces and the NULL statement do nothing. INSERT, UPDATE and DELETE are translated;
    // anything else must be a procedure call.
    for (const auto& [ib, ie] : split(b + 1, e - 1, Tok::Semicolon)) {
        if (ib == ie || (word(ib, "NULL") && ie == ib + 1))
            continue;
        if (word(ib, "INSERT") || word(ib, "UPDATE") || word(ib, "DELETE")) {
            StatementKind kind;
            out.push_back(statement(ib, ie, kind));
            continue;
        }
        const Tok type = t[std::size_t(ib)].type;
        // Keywords and control statements such as IF, LOOP, COMMIT and nested BEGIN are refused.
        if ((type != Tok::Word && type != Tok::Quoted) ||
            (type == Tok::Word && isDelimiter(t[std::size_t(ib)].upper)) || word(ib, "BEGIN") ||
            word(ib, "IF") || word(ib, "COMMIT") || word(ib, "ROLLBACK") || word(ib, "LOOP"))
            fail(900, "cannot translate PL/SQL statement \"" + t[std::size_t(ib)].text + "\"");
        // A procedure call, with or without arguments.
        std::string call;
        // chain must consume the whole piece, leaving only a call.
        const int next = chain(ib, ie, call);
        if (next != ie)
            fail(900, "cannot translate PL/SQL statement \"" + t[std::size_t(ib)].text + "\"");
        // A call written without arguments gets an empty argument list.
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
        // Unquoted role names are upper-cased, while the password keeps its case.
        return upper ? k.upper : k.text;
    };
    // "SET ROLE" with no name.
    if (e < b + 3)
        fail(1919, "role does not exist");
    const std::string role = name(b + 2, true);
    std::string password = "NULL";
    if (e > b + 3) {
        // A password form has exactly six tokens: SET ROLE r IDENTIFIED BY p.
        if (!word(b + 3, "IDENTIFIED") || !word(b + 4, "BY") || e != b + 6)
            fail(933, "SQL command not properly ended");
        password = quote(name(b + 5, false), '\'');
    }
    // Without a password, NULL is passed.
    return "SELECT " + m_backend.objectName("MORVA", "SET_ROLE") + "(" + quote(role, '\'') + ", " + password + ")";
}

int Translator::objectName(int i, int e, Out& o, std::string* key)
{
    std::vector<int> parts{i};
    if (i >= e || (t[std::size_t(i)].type != Tok::Word && t[std::size_t(i)].type != Tok::Quoted))
        fail(903, "invalid table name");
    int j = i + 1;
    // Collects name parts separated by dots; j ends up just after the last part.
    while (j + 1 < e && t[std::size_t(j)].type == Tok::Dot) {
        parts.push_back(j + 1);
        j += 2;
    }
    const Token& first = t[std::size_t(parts.front())];
    const Token& last = t[std::size_t(parts.back())];
    // A two-part name needs a known schema and is written through the backend. One-part names of
    // the store's catalogs are refused as unknown, and any other shape is an invalid name.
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
    // An alias follows the name without AS, and it is written with AS.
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
    // A parenthesis starting SELECT or WITH is a sub-query, not a column list.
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
        // VALUES takes exactly one parenthesised row, which must end the statement.
        if (close + 1 != e)
            fail(933, "SQL command not properly ended");
        return;
    }
    if (i >= e)
        fail(926, "missing VALUES keyword");
    // Any other remainder is translated as the query that supplies the rows.
    query(i, e, o);
}

void Translator::update(int b, int e, Out& o)
{
    o.add("UPDATE");
    const int i = target(b + 1, e, o);
    if (!word(i, "SET"))
        fail(971, "missing SET keyword");
    o.add("SET");
    // The SET list runs up to the first WHERE found by find.
    const int w = find(i + 1, e, "WHERE");
    expr(i + 1, w, o);
    if (w < e)
        where(w + 1, e, o);
}

// Oracle's DELETE may leave out FROM.
void Translator::remove(int b, int e, Out& o)
{
    o.add("DELETE FROM");
    int i = b + 1;
    if (word(i, "FROM"))
        ++i;
    i = target(i, e, o);
    // Only WHERE may follow the target.
    if (i < e) {
        if (!word(i, "WHERE"))
            fail(933, "SQL command not properly ended");
        where(i + 1, e, o);
    }
}

} // namespace db::dialect::detail
