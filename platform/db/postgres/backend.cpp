// How translated SQL is spelled for PostgreSQL. Its types are static: a literal, a bind or a
// NULL has no type until the call around it gives one, so calls that mix types (DECODE, NVL,
// concatenation) are spelled with CASE, COALESCE and one-argument conversions that the server
// can resolve.
#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/postgres/postgres_store.h"

#include "platform/db/ascii.h"
#include "platform/db/dialect/names.h"

#include <QRegularExpression>
#include <map>

namespace db::dialect {

namespace {

std::string joined(const std::vector<std::string>& args, std::size_t from = 0,
                   const char* wrap = nullptr)
{
    std::string out;
    for (std::size_t k = from; k < args.size(); ++k) {
        if (k > from)
            out += ", ";
        out += wrap ? std::string(wrap) + "(" + args[k] + ")" : args[k];
    }
    return out;
}

// Text functions take their first argument through ora_text (Oracle converts numbers and
// dates implicitly) and give null for an empty result.
std::string textCall(const char* fn, const std::vector<std::string>& args)
{
    std::string out = std::string("nullif(") + fn + "(ora_text(" + args[0] + ")";
    for (std::size_t k = 1; k < args.size(); ++k)
        out += ", " + args[k];
    return out + "), '')";
}

// A bare NULL or integer literal where the server's function has several overloads (numeric,
// double precision, a date's): Oracle's NUMBER is numeric.
std::string numericArg(const std::string& a)
{
    const std::size_t digits = a.find_first_not_of('-');
    const bool integer = digits != std::string::npos && digits < a.size()
                         && a.find_first_not_of("0123456789", digits) == std::string::npos;
    return asciiUpper(a) == "NULL" || integer ? "CAST(" + a + " AS numeric)" : a;
}

struct InlineRoutine {
    std::size_t arguments;
    std::string expression;
};

std::map<std::string, InlineRoutine>& inlineRoutines()
{
    static std::map<std::string, InlineRoutine> routines;
    return routines;
}

// The routine's expression with its arguments in place of $1, $2, ...
std::string inlined(const InlineRoutine& r, const std::vector<std::string>& args)
{
    std::string out;
    for (std::size_t i = 0; i < r.expression.size(); ++i) {
        const char c = r.expression[i];
        if (c == '$' && i + 1 < r.expression.size() && r.expression[i + 1] >= '1' && r.expression[i + 1] <= '9') {
            out += "(" + args[std::size_t(r.expression[i + 1] - '1')] + ")";
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

class PostgresBackend final : public Backend {
public:
    std::string objectName(std::string_view schema, std::string_view object,
                           std::string_view member) const override
    {
        // A temporary table lives in the connection's own schema, pg_temp.
        if (member.empty() && detail::isSessionObject(schema, object))
            return "pg_temp." + asciiLower(schema) + "__" + asciiLower(object);
        std::string out = asciiLower(schema) + "." + asciiLower(object);
        if (!member.empty())
            out += "__" + asciiLower(member);
        return out;
    }

    std::string call(std::string_view name, const std::vector<std::string>& args) const override
    {
        const std::size_t n = args.size();
        if (const auto r = inlineRoutines().find(asciiUpper(name)); r != inlineRoutines().end() && r->second.arguments == n)
            return inlined(r->second, args);
        if ((name == "ABS" || name == "SIGN" || name == "CEIL" || name == "FLOOR" || name == "SUM"
             || name == "AVG") && n == 1)
            return std::string(name) + "(" + numericArg(args[0]) + ")";
        if ((name == "ROUND" || name == "TRUNC") && (n == 1 || n == 2) && numericArg(args[0]) != args[0])
            return std::string(name) + "(" + numericArg(args[0]) + (n == 2 ? ", " + args[1] : std::string()) + ")";
        if ((name == "MIN" || name == "MAX") && n == 1 && args[0] == "NULL")
            return std::string(name) + "(CAST(NULL AS text))";
        // concat() skips nulls as Oracle does; spelled here rather than through a variadic
        // function, whose array costs a few microseconds a call on every row.
        if (name == "ORA_CAT" || name == "CONCAT")
            return "CAST(CAST(nullif(concat(" + joined(args, 0, "ora_text")
                   + "), '') AS ora.ora_varchar) AS text)";
        if (name == "NVL" && n == 2)
            return "COALESCE(" + args[0] + ", " + args[1] + ")";
        if (name == "NVL2" && n == 3)
            return "(CASE WHEN " + args[0] + " IS NOT NULL THEN " + args[1] + " ELSE " + args[2] + " END)";
        if (name == "DECODE" && n >= 3) // Oracle's DECODE finds null equal to null
            return decodeAsCase(args, [](const std::string& x, const std::string& s) {
                return "(" + x + ") IS NOT DISTINCT FROM (" + s + ")";
            });
        if ((name == "GREATEST" || name == "LEAST") && n >= 1) {
            // Oracle's answer is null when any argument is; PostgreSQL's skips nulls.
            std::string out = "(CASE WHEN ";
            for (std::size_t k = 0; k < n; ++k)
                out += (k ? " OR (" : "(") + args[k] + ") IS NULL";
            return out + " THEN NULL ELSE " + std::string(name) + "(" + joined(args) + ") END)";
        }
        if (name == "CHR" && n == 1)
            return "chr(CAST(" + args[0] + " AS integer))";
        if (name == "SUBSTR" && (n == 2 || n == 3))
            return textCall("oracle.substr", args);
        if (name == "INSTR" && n >= 2)
            return "ora_instr(ora_text(" + args[0] + "), ora_text(" + args[1] + ")" +
                   (n > 2 ? ", " + joined(args, 2) : std::string()) + ")";
        if ((name == "LPAD" || name == "RPAD") && (n == 2 || n == 3)) {
            std::string out = "nullif(" + asciiLower(name) + "(ora_text(" + args[0] +
                              "), CAST(LEAST(trunc(" + args[1] + "), 32767) AS integer)";
            if (n == 3)
                out += ", ora_text(" + args[2] + ")";
            return out + "), '')";
        }
        if ((name == "TRIM" || name == "LTRIM" || name == "RTRIM") && (n == 1 || n == 2))
            return n == 1 ? textCall(name == "TRIM" ? "btrim" : name == "LTRIM" ? "ltrim" : "rtrim", args)
                          : textCall(name == "TRIM" ? "btrim" : name == "LTRIM" ? "ltrim" : "rtrim",
                                     {args[0], "ora_text(" + args[1] + ")"});
        if ((name == "UPPER" || name == "LOWER") && n == 1)
            return textCall(name == "UPPER" ? "upper" : "lower", args);
        if (name == "LENGTH" && n == 1)
            return "length(ora_text(" + args[0] + "))";
        if (name == "REPLACE" && (n == 2 || n == 3))
            return "ora_replace(" + joined(args, 0, "ora_text") + ")";
        if (name == "MOD" && n == 2)
            return "ora_mod(" + joined(args) + ")";
        // The server's own fail with its own errors where Oracle names the argument or the
        // overflow, and give more digits than the embedded store keeps.
        if (((name == "SQRT" || name == "LN" || name == "EXP") && n == 1)
            || ((name == "LOG" || name == "POWER") && n == 2))
            return "ora_" + asciiLower(name) + "(" + joined(args) + ")";
        if (name == "TO_NUMBER" && n == 1)
            return "ora_to_number(" + args[0] + ")";
        if (name == "TO_NUMBER" && n == 2)
            return "ora_to_number(ora_text(" + args[0] + "), ora_text(" + args[1] + "))";
        if (name == "TO_CHAR" && n == 1)
            return "ora_text(" + args[0] + ")";
        if (name == "TO_CHAR" && n == 2)
            return "ora_to_char(" + args[0] + ", ora_text(" + args[1] + "))";
        if (name == "TO_DATE" && n == 1)
            return "ora_to_date(ora_text(" + args[0] + "), '')";
        if (name == "TO_DATE" && n == 2)
            return "ora_to_date(" + joined(args, 0, "ora_text") + ")";
        return {};
    }

    bool ownConcatenation() const override { return true; }

    std::string dateValue(const std::string& storeText) const override
    {
        return "TIMESTAMP '" + storeText + "'";
    }

    bool strictNaming() const override { return true; }

    // A comma binds looser than JOIN here: an ON after it would see only its own side.
    const char* requiredJoin() const override { return "CROSS JOIN"; }
    // PostgreSQL 15 merges sorted branches of a union, but plans a branch for its own ORDER BY
    // only.
    bool orderedBranches() const override { return true; }

    // The server's LIKE takes a backslash as its escape character unless told otherwise.
    const char* likeWithoutEscape() const override { return "ESCAPE ''"; }

    // The row's place in its table stands in for Oracle's ROWID: a text that finds the row
    // again while it stays where it is.
    std::string rowId(std::string_view qualifier) const override
    {
        return "CAST(" + (qualifier.empty() ? std::string() : std::string(qualifier) + ".") +
               "ctid AS text)";
    }

    // PostgreSQL folds unquoted names to lower case where Oracle folds them to capitals.
    std::string quotedName(std::string_view quoted) const override
    {
        for (const char c : quoted)
            if (c >= 'a' && c <= 'z')
                return std::string(quoted);
        return asciiLower(quoted);
    }
};

// Oracle's type words, whole words only.
const QRegularExpression& oracleTypes()
{
    static const QRegularExpression re(
        R"(\b(NVARCHAR2|VARCHAR2|NUMBER|DATE|CLOB|NCLOB|BLOB)\b)",
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

const Backend& postgresBackend()
{
    static const PostgresBackend backend;
    return backend;
}

QString postgresDdl(const QString& sql)
{
    if (!sql.trimmed().startsWith("CREATE", Qt::CaseInsensitive)
        && !sql.trimmed().startsWith("ALTER", Qt::CaseInsensitive))
        return sql;
    QString out;
    qsizetype at = 0;
    auto it = oracleTypes().globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString word = m.captured(1).toUpper().simplified();
        const QString type = word == "NUMBER" ? "numeric"
                           : word == "DATE" ? "timestamp(0)"
                           : word == "CLOB" || word == "NCLOB" ? "text"
                           : word == "BLOB" ? "bytea"
                                                         : "varchar";
        out += sql.mid(at, m.capturedStart() - at) + type;
        at = m.capturedEnd();
    }
    return out + sql.mid(at);
}

} // namespace db::dialect

namespace db::postgres {

void addInlineRoutine(const QString& name, int arguments, const QString& expression)
{
    Q_ASSERT(arguments >= 0 && arguments <= 9);
    for (int k = 1; k <= arguments; ++k) // each once: an argument is not evaluated twice
        Q_ASSERT(expression.count(QStringLiteral("$%1").arg(k)) == 1);
    dialect::inlineRoutines()[asciiUpper(name.toStdString())] = {std::size_t(arguments), expression.toStdString()};
}

} // namespace db::postgres
