#pragma once
// The Oracle language as the engine reads it: statements tokenized, names resolved, (+) outer
// joins planned and every construct rewritten into standard SQL that calls the ora_* functions a
// back end installs with Oracle's semantics. What a back end spells its own way it tells through
// a Backend; the SQLite store's back end is in platform/db/sqlite/. Translations are cached.
#include "platform/db/server_context.h"
#include "platform/db/types.h"

#include <QSet>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db::dialect {

enum class StatementKind { Select, Insert, Update, Delete, Block, Other };

struct Translation {
    StatementKind kind = StatementKind::Other;
    // One statement, or several for an anonymous block (run in order).
    std::vector<std::string> statements;
    // Double-quoted identifiers of the text, as written: result columns with these names keep
    // their case; all other column names are reported in capitals.
    QSet<QString> quotedNames;
    // SET ROLE ... IDENTIFIED BY: the text holds a password, so nothing keeps it beyond the call
    // (no cache, no prepared statement on the server) and no log shows it.
    bool carriesSecret = false;
    // The markers (?N) of the optional filters, in order of first use: conditions that a null
    // bind turns off, such as COL = DECODE(?1, NULL, COL, ?1), COL = NVL(?1, COL) and
    // (?1 IS NULL OR COL = ?1). Written as they stand here, which no index helps; the
    // translation planned for the binds' null-ness (translatePlanned) writes each one as
    // COL = ?1 or as what a null leaves of it. Empty in a planned translation.
    std::vector<int> optionalMarkers;
};

// Bit k of a null mask is set when the bind of Translation::optionalMarkers[k] is null.
using NullMask = unsigned;
// At most this many optional markers are planned; the filters of any further ones stay as
// written (still exact, only unhelped by an index).
constexpr int kMaxOptionalMarkers = 12;

// What differs between back ends in translated SQL.
class Backend {
public:
    virtual ~Backend() = default;
    // The store's name of SCHEMA.OBJECT, or of SCHEMA.PACKAGE.ROUTINE when member is given;
    // the parts come as Oracle compares them (capitals unless quoted).
    virtual std::string objectName(std::string_view schema, std::string_view object,
                                   std::string_view member = {}) const = 0;
    // A call spelled the store's own way: name is the function in capitals (ORA_ADD, ORA_SUB,
    // ORA_MUL, ORA_DIV and ORA_CAT for the operators), args are translated. Empty for the
    // common spelling, name(args).
    virtual std::string call(std::string_view name, const std::vector<std::string>& args) const
    {
        (void)name;
        (void)args;
        return {};
    }
    // A double-quoted name (quotes included) as the store must spell it to reach what Oracle
    // reaches with it: Oracle's unquoted names are its quoted capitals.
    virtual std::string quotedName(std::string_view quoted) const { return std::string(quoted); }
    // True when the store spells a run of || itself, as one call("ORA_CAT", operands); false
    // when the translation nests ora_cat calls.
    virtual bool ownConcatenation() const { return false; }
    // True when the store names what Oracle leaves unnamed its own way (a result expression
    // after its text) or not at all (a sub-query in FROM), so the translation names each one.
    virtual bool strictNaming() const { return false; }
    // What follows a LIKE pattern that names no ESCAPE: Oracle's LIKE has no escape character
    // unless one is named.
    virtual const char* likeWithoutEscape() const { return ""; }
    // Oracle's ROWID pseudo-column of the table or alias qualifier (empty: the one table of the
    // FROM list) as the store spells it; empty when the store has a ROWID of its own.
    virtual std::string rowId(std::string_view qualifier) const
    {
        (void)qualifier;
        return {};
    }
    // A date literal, given as the store keeps dates ("YYYY-MM-DD HH:MM:SS"), spelled so that
    // the store takes it as a date wherever it stands.
    virtual std::string dateValue(const std::string& storeText) const { return "'" + storeText + "'"; }
    // What joins the required tables of a FROM list that has outer joins: the ON of a later
    // LEFT JOIN must see every table before it.
    virtual const char* requiredJoin() const { return ","; }
    // True when the store reads a sorted UNION ALL in FROM in order only if each of its
    // branches is sorted the same way, so the translation repeats the outer ORDER BY in each.
    // The result is the same either way; a cursor's first rows come without sorting them all.
    virtual bool orderedBranches() const { return false; }
};

// DECODE(expr, search, result [, search, result]... [, default]) as a CASE, so that only the
// chosen result is evaluated, as in Oracle; matches(expr, search) spells DECODE's comparison
// (null matches null) the store's way. For a back end's call().
std::string decodeAsCase(const std::vector<std::string>& args,
                         const std::function<std::string(const std::string&, const std::string&)>& matches);

// Throws db::Error for SQL it cannot translate exactly (never silently changes meaning).
std::shared_ptr<const Translation> translate(const QString& oracleSql, const Backend& backend);

// The translation of a text whose optional filters are planned for the null-ness of their
// binds: with the bind null a filter is dropped or becomes COL IS NOT NULL, with a value it is
// COL = ?N, which the store's index on COL serves. The rows are Oracle's either way. The same
// as translate() for a text without optional markers.
std::shared_ptr<const Translation> translatePlanned(const QString& oracleSql, const Backend& backend,
                                                    NullMask nullMask);

// The null mask of a translation's optional markers, given whether the bind of marker N is
// null.
NullMask nullMask(const Translation& translation, const std::function<bool(int)>& isNull);

// The schemas that SCHEMA.OBJECT names may start with. Set once, before the first connection,
// by whoever owns the database's schema.
void setSchemaNames(const QStringList& schemas);

// Objects (SCHEMA.OBJECT) whose rows each connection keeps to itself, as Oracle's temporary
// tables: a store whose temporary tables live apart from the schemas names them there. Set
// once, before the first connection, by whoever owns the database's schema.
void setSessionObjects(const QStringList& objects);

// The columns of the schema, by name, with their Oracle types ("NUMBER(5,2)", "VARCHAR2(60)",
// "DATE"), so that text meeting a column of numbers or dates is converted as Oracle converts it,
// on stores that would compare it as text or refuse it. A name that columns of different types
// share is left to the store. Set once, before the first connection, by whoever owns the schema.
void setColumnTypes(const QList<QPair<QString, QString>>& columns);

} // namespace db::dialect
