#pragma once
// Rewrites one tokenized Oracle statement into the SQL of a store. Ranges are [b, e) token
// indexes. The class's work is in files by job: statements.cpp, queries.cpp, expressions.cpp, the
// (+) joins in outer_join.cpp, ROWNUM in rownum.cpp, and what they share in translator.cpp.
#include "platform/db/dialect.h"
#include "platform/db/dialect/lexer.h"

#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace db::dialect::detail {

std::string dateLiteral(std::string_view text);

// True for the words that end an operand (keywords); any other word is a name.
bool isDelimiter(const std::string& upper);

// Output with the spacing SQLite needs and no more.
class Out {
public:
    void add(const std::string& text);
    void raw(const std::string& text) { m_s += text; }
    const std::string& str() const { return m_s; }
    std::string take() { return std::move(m_s); }
    // Removes and returns what was written since size() was `from`, less the space add() put
    // before it.
    std::string takeFrom(std::size_t from);

private:
    std::string m_s;
};

// One FROM list with (+) conditions, on its way to becoming LEFT JOINs.
struct JoinItem {
    std::string text;                // the item as written out
    std::vector<std::string> keys;   // names its columns are qualified with
    bool optional = false;           // carries (+): a LEFT JOIN
    std::set<std::size_t> deps;      // items placed before it
    std::vector<std::string> on;     // its (+) conditions
    bool emitted = false;
};
struct JoinPlan {
    std::vector<JoinItem> items;
    std::vector<std::string> remaining; // conditions without (+): the WHERE clause
    int itemOf(const std::string& key) const; // -1 when no item has that name
};

// SCHEMA.OBJECT.NAME, ALIAS.*: token indexes of the names, and the index after the last.
struct DottedName {
    std::vector<int> parts;
    bool star = false;
    int end = 0;
};

class Translator {
public:
    // plan: the null-ness of each optional marker's bind (true: null), for a planned
    // translation; null for the translation as written, which lists the optional markers.
    Translator(std::vector<Token> tokens, const Backend& backend, const std::map<int, bool>* plan = nullptr)
        : t(std::move(tokens)), m_backend(backend), m_plan(plan)
    {
    }

    Translation run();

private:
    // statements
    std::string statement(int b, int e, StatementKind& kind);
    std::vector<std::string> block(int b, int e);
    std::string setRole(int b, int e);
    void insert(int b, int e, Out& o);
    void update(int b, int e, Out& o);
    void remove(int b, int e, Out& o);
    int target(int b, int e, Out& o);   // table name (mapped) and optional alias
    // [schema.]object, written with its store name; key gets the object's name as Oracle compares it.
    int objectName(int b, int e, Out& o, std::string* key);

    // queries
    void query(int b, int e, Out& o);
    void compoundMember(int b, int e, Out& o);
    void selectBlock(int b, int e, Out& o);
    void selectItem(int b, int e, Out& o);
    void orderBy(int b, int e, Out& o);   // the keys after ORDER BY
    void key(int b, int e, Out& o);       // one key of GROUP BY or ORDER BY

    // FROM and WHERE, with Oracle's (+) outer joins (outer_join.cpp)
    void fromWhere(int fromB, int fromE, int whereB, int whereE, Out& o);
    void plainFromWhere(int fromB, int fromE, int whereB, int whereE, Out& o);
    int outerJoinedItem(int cb, int ce, const std::vector<int>& markers, const JoinPlan& plan) const;
    void addJoinDependencies(int cb, int ce, int optional, JoinPlan& plan) const;
    void emitJoins(JoinPlan& plan, Out& o) const;
    void fromItem(int b, int e, Out& o, std::vector<std::string>* keys);
    int tableRef(int b, int e, Out& o, std::vector<std::string>* keys);
    bool hasMarker(int b, int e) const;
    std::vector<std::pair<int, int>> conjuncts(int b, int e) const;

    // Optional filters (optional_filters.cpp): WHERE with each one as the plan has it.
    void where(int b, int e, Out& o);
    // Per term: its planned text (empty: dropped), or nullopt to write it as it stands.
    std::vector<std::optional<std::string>> plannedTerms(const std::vector<std::pair<int, int>>& terms);
    struct OptionalFilter {
        int marker = 0;           // N of ?N
        int columnB = 0, columnE = 0;
        bool keepsEveryRow = false; // with the bind null: true, else COL IS NOT NULL
        bool plain = false;         // COL = ?N itself
    };
    bool optionalFilter(int b, int e, OptionalFilter& f) const;
    bool optionalComparison(int b, int e, OptionalFilter& f) const;
    bool plainColumn(int b, int e) const;
    bool sameTokens(int b1, int e1, int b2, int e2) const;
    int marker(int b, int e) const;   // N of a lone ?N, else 0

    // ROWNUM (rownum.cpp): the WHERE conditions that compare it with a number, as a row limit.
    struct RowLimit {
        long long rows = std::numeric_limits<long long>::max();   // max: no limit
        std::set<int> dropped;   // first tokens of the conditions the limit replaces
        bool limits() const { return rows != std::numeric_limits<long long>::max(); }
    };
    RowLimit rowLimit(int whereB, int whereE) const;
    bool numberLiteral(int b, int e, long double& value) const;
    void limitedFromWhere(int fromB, int fromE, int whereB, int whereE, long long rows, Out& o);
    std::set<int> m_droppedConditions;   // ROWNUM conditions of the block being written
    bool m_rowNumbers = false;           // ROWNUM may be written as the row's number here
    bool m_compoundMember = false;       // the block is one branch of a UNION or the like

    // expressions
    void expr(int b, int e, Out& o);
    std::string exprText(int b, int e);
    int operand(int i, int e, std::string& text);
    int arithmetic(int i, int e, Out& o);
    // What an operand is, as far as its words tell: Oracle converts text to the number or date
    // it meets in arithmetic and comparisons, where the stores would compare text or fail.
    enum class Kind { Unknown, Number, Text, Date };
    Kind leafKind(int b, int e) const;
    Kind chainKind(int b, int e) const;
    std::string converted(Kind to, const std::string& text) const;
    Kind m_lastKind = Kind::Unknown;   // of the operand arithmetic() wrote last
    int chain(int i, int e, std::string& text);
    DottedName dottedName(int i, int e) const;
    bool sequenceReference(const DottedName& d, std::string& text) const;
    bool isRowId(const DottedName& d, int e) const;
    std::string bareWord(int i) const;
    void call(const std::string& name, int open, std::string& text);
    std::string oracleColumnName(int b, int e) const;
    std::string derivedName();          // an alias for a sub-query in FROM that has none
    std::string spelled(int i) const;   // a name token as the store reads it
    std::string branchOrder(int fromB, int fromE, int orderB, int orderE) const;

    // token tests
    bool word(int i, const char* w) const;
    bool op(int i, const char* o) const;
    bool isMarker(int i) const;   // "(+)"
    bool operandStart(int i, int e) const;
    int skip(int i, int e) const;   // past one token, parenthesised group or CASE ... END
    int caseEnd(int i, int e) const;
    int find(int b, int e, const char* w) const;   // top-level keyword, or e
    std::vector<std::pair<int, int>> split(int b, int e, Tok separator) const;

    // Every recursive path passes through expr or query; a bound on their nesting keeps a
    // hostile statement from running the stack out.
    static constexpr int kMaxDepth = 255;
    class Deeper {
    public:
        explicit Deeper(const Translator& tr);
        ~Deeper() { --m_tr.m_depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

    private:
        const Translator& m_tr;
    };
    mutable int m_depth = 0;

    std::vector<Token> t;
    const Backend& m_backend;
    const std::map<int, bool>* m_plan = nullptr;
    std::vector<int> m_optionalMarkers;   // found so far, for the translation as written
    std::set<int> m_removedMarkers;   // (+) already turned into a join
    mutable std::set<std::string> m_nextvalTaken;   // sequences whose NEXTVAL this statement has
    int m_derivedTables = 0;
    // The ORDER BY each branch of the union that starts at the token repeats (orderedBranches).
    std::pair<int, std::string> m_branchOrder{-1, {}};
};

} // namespace db::dialect::detail
