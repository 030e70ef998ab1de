/*
 * Builds random statements as typed expression trees over the demo's tables, runs each on two
 * store connections and compares their outcomes as text. Generator picks a statement shape and
 * fills its '$' holes with expressions of number ('n'), text ('t'), date ('d') or condition ('c')
 * type; Node::text renders a tree. run turns a statement into its rows or an error code, undoing
 * writes by rollback. compare counts agreements; for a disagreement it shrinks the tree while the
 * stores still differ, names it by the operators left, and checks it against the listed
 * exceptions.
 */
#include "bench/dialect_agreement.h"

#include "platform/db/types.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace agreement {

QString Node::text() const
{
    // Pieces and parts alternate: pieces[0], part 0, pieces[1], part 1 and so on. For example,
    // pieces {"ABS(", ")"} with the single part "-1" render as "ABS(-1)". QList::value gives an
    // empty string past the end, so a default Node renders as empty text.
    QString out = pieces.value(0);
    for (std::size_t k = 0; k < parts.size(); ++k)
        out += parts[k].text() + pieces.value(qsizetype(k) + 1);
    return out;
}

namespace {

// "NAME($, $)" with its parts: each $ is one part.
Node form(char type, const QString& head, const QString& pattern, std::vector<Node> parts)
{
    // Splitting on '$' always gives one more piece than holes; "NVL($, $)" gives "NVL(", ", " and
    // ")" for two parts. The assert checks that the caller passed exactly that many parts.
    Node n;
    n.type = type;
    n.head = head;
    n.pieces = pattern.split('$');
    n.parts = std::move(parts);
    Q_ASSERT(n.pieces.size() == qsizetype(n.parts.size()) + 1);
    return n;
}

Node leaf(char type, const QString& head, const QString& text)
{
    // A leaf has no parts, so any '$' in its text is turned into '?' first; otherwise the split
    // would give extra pieces and fail form's count.
    return form(type, head, QString(text).replace('$', "?"), {});
}

// The type code is 'n', 't' or 'd', the same letters as the Node types, so column() can match a
// column to the expression type wanted.
struct Column {
    const char* name;
    char type;
};

// The alias prefixes every generated column reference. The key is the column that bounded()
// filters on and that tableQuery and derivedQuery order by last.
struct Table {
    const char* name;
    const char* alias;
    const char* key;
    std::vector<Column> columns;
};

// The demo's tables and the columns the statements read.
const std::vector<Table>& tables()
{
    // A function-local static built on first use. outerJoinQuery and write take entries 0 and 1 by
    // position, so the gauging table must stay first and the equipment table second.
    static const std::vector<Table> all = {
        {"MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA", "g", "ID_EQUIPAMENTO_CTL_TEMPERATURA",
         {{"ID_EQUIPAMENTO_CTL_TEMPERATURA", 'n'}, {"CODIGO_EMPRESA", 'n'}, {"CODIGO_EQUIPAMENTO", 'n'},
          {"TIPO_EQUIPAMENTO", 'n'}, {"DATA_CONFERENCIA", 'd'}, {"NOME_MOTORISTA", 't'},
          {"ODOMETRO_HORIMETRO", 't'}, {"MARCA_EQUIPAMENTO_FRIO", 't'}, {"DATA_HORA_FINALIZACAO", 'd'},
          {"TEMPERATURA_VEICULO", 'n'}, {"TEMPERATURA_TERMOMETRO", 'n'}, {"OBSERVACAO", 't'}, {"DESVIO", 'n'}}},
        {"MORVA_FRO.EQUIPAMENTO", "e", "CODIGO_EQUIPAMENTO",
         {{"CODIGO_EQUIPAMENTO", 'n'}, {"NUMERO_PLACA", 't'}, {"MARCA", 't'}, {"MODELO", 't'},
          {"ANO_FABRICACAO", 'n'}, {"CODIGO_PROPRIETARIO", 'n'}, {"SITUACAO_BLOQUEIO", 't'},
          {"ATIVO_INATIVO", 't'}, {"DATA_BAIXA", 'd'}}},
        {"MORVA_VEN.PARAMETROS", "p", "CODIGO_EMPRESA",
         {{"CODIGO_EMPRESA", 'n'}, {"TEMPERATURA_RESFRIADO_INI", 'n'}, {"TEMPERATURA_RESFRIADO_FIM", 'n'},
          {"TEMPERATURA_CONGELADO_MI_INI", 'n'}, {"QUANTIDADE_DIAS_INSPECAO", 'n'},
          {"VALIDA_CND_TRANSPORTADORA", 't'}}},
        {"MORVA_RH.FUNCIONARIO", "f", "CODIGO_FUNCIONARIO",
         {{"CODIGO_FUNCIONARIO", 'n'}, {"NOME", 't'}, {"SITUACAO", 't'}, {"DATA_ADMISSAO", 'd'},
          {"DATA_DEMISSAO", 'd'}}},
    };
    return all;
}

// Literals spliced into the SQL as they are. numberLeaf and textLeaf give "NULL" and "''" heads of
// their own, so a shrunk difference that hinges on them is named by them.
const QStringList kNumbers = {"0", "1", "2", "3", "-1", "7", "10", "-12", "12.5", "-5.5", "0.1",
                              "3.75", "1250", "-2.5", "1234.5678", "100", "NULL"};
const QStringList kTexts = {"'abc'", "''", "' a '", "'Aferição'", "'12.5'", "'9'", "'-3'", "'x'",
                            "NULL", "'AB-12'", "'1,234.50'", "'15/06/2024'", "'%'", "'a_c'", "'ABC'"};
const QStringList kDates = {"DATE '2024-02-29'", "DATE '2024-12-31'", "DATE '2000-01-01'",
                            "TIMESTAMP '2024-03-15 10:30:00'", "TO_DATE('15/06/2024', 'DD/MM/YYYY')",
                            "TO_DATE('2024-06-15 23:59:59', 'YYYY-MM-DD HH24:MI:SS')", "DATE '1999-07-04'"};
// The format and unit lists go into the pattern text itself, not into parts, so shrinking never
// removes or simplifies a format.
const QStringList kNumberFormats = {"'999'", "'990.00'", "'9,999.99'", "'FM999.90'", "'000'", "'S999'",
                                    "'99'", "'9999.9'", "'FM9990.099'"};
const QStringList kDateFormats = {"'YYYY'", "'MM'", "'DD'", "'DD/MM/YYYY'", "'HH24:MI:SS'", "'MON'",
                                  "'Mon'", "'MONTH'", "'DY'", "'DAY'", "'Q'", "'WW'", "'IW'", "'J'",
                                  "'W'", "'CC'", "'YEAR'", "'RR'", "'FMDD/MM'", "'D'", "'DDD'",
                                  "'DD/MM/YYYY HH24:MI:SS'", "'YYYYMMDD'", "'HH:MI'"};
const QStringList kDateUnits = {"'MM'", "'YYYY'", "'DD'", "'HH24'", "'MI'", "'Q'", "'DAY'", "'IW'"};

// All choices come from one mt19937 seeded by the caller. Given the same seed, the statements come
// out the same, in the same order.
class Generator {
public:
    explicit Generator(quint32 seed) : m_rng(seed) {}

    Statement statement()
    {
        // The scope is cleared first, so a statement without a table (dual, set, write) never
        // inherits columns from the one before.
        m_scope = nullptr;
        // The thresholds give these odds: 30% a query on dual, 20% a table query, 10% an
        // aggregate, 7% GROUP BY, 8% a set operator, 5% an outer join, 5% a derived table, and 15%
        // a write.
        const int k = pick(100);
        if (k < 30)
            return dualQuery();
        if (k < 50)
            return tableQuery();
        if (k < 60)
            return aggregateQuery();
        if (k < 67)
            return groupQuery();
        if (k < 75)
            return setQuery();
        if (k < 80)
            return outerJoinQuery();
        if (k < 85)
            return derivedQuery();
        return write();
    }

private:
    // Uniform over 0 to n-1, so n must be at least 1. chance(35) is true when the draw lands on 0
    // to 34 of 100. any() needs a non-empty list.
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    bool chance(int percent) { return pick(100) < percent; }
    const QString& any(const QStringList& l) { return l[pick(int(l.size()))]; }

    // ---- expressions ---------------------------------------------------------------------

    Node column(char type)
    {
        // A default Node has type 0. Callers test .type and fall back to a literal when there is
        // no scope, or when the table has no column of that type; MORVA_VEN.PARAMETROS, for
        // example, has no 'd' column.
        if (!m_scope)
            return {};
        std::vector<const Column*> fit;
        for (const Column& c : m_scope->columns)
            if (c.type == type)
                fit.push_back(&c);
        if (fit.empty())
            return {};
        return leaf(type, "column", QString(m_scope->alias) + "." + fit[std::size_t(pick(int(fit.size())))]->name);
    }

    Node numberLeaf()
    {
        // With a table in scope, about 35% of number leaves try one of its number columns; the
        // rest, and any failed try, take a literal from kNumbers.
        if (m_scope && chance(35))
            if (Node c = column('n'); c.type)
                return c;
        const QString v = any(kNumbers);
        return leaf('n', v == "NULL" ? "NULL" : "number", v);
    }
    Node textLeaf()
    {
        if (m_scope && chance(35))
            if (Node c = column('t'); c.type)
                return c;
        const QString v = any(kTexts);
        return leaf('t', v == "NULL" ? "NULL" : v == "''" ? "''" : "text", v);
    }
    Node dateLeaf()
    {
        if (m_scope && chance(35))
            if (Node c = column('d'); c.type)
                return c;
        const QString v = any(kDates);
        // TO_DATE literals get their own head, apart from DATE and TIMESTAMP literals, so a
        // difference in how the stores parse TO_DATE is classed apart.
        return leaf('d', v.startsWith("TO_DATE") ? "TO_DATE" : "date literal", v);
    }
    // Integers from -2 to 4, used as digits, positions, lengths and exponents, where large random
    // values would only make errors.
    Node small() { return leaf('n', "number", QString::number(pick(7) - 2)); }

    Node of(char type, int d)
    {
        // Anything other than 'n', 't' or 'd' builds a condition, so of('c', d) is the way to ask
        // for one.
        return type == 'n' ? number(d) : type == 't' ? text(d) : type == 'd' ? date(d) : cond(d);
    }
    // Gives 'n', 't' or 'd' with equal odds, never 'c'; conditions are asked for only through
    // cond().
    char anyType() { return "ntd"[pick(3)]; }

    Node number(int d)
    {
        // d is the depth left. At 0, or 25% of the time, the result is a leaf; otherwise d drops
        // by one before the operands are built, so no tree has more than d levels of operators.
        if (d <= 0 || chance(25))
            return numberLeaf();
        --d;
        // 31 equally likely forms: cases 0 to 29 and the default. Several take operands of other
        // types (date - date, number + text, NVL2 with any first argument), so the stores'
        // conversions are compared too.
        switch (pick(31)) {
        case 0: return form('n', "+", "$ + $", {number(d), number(d)});
        case 1: return form('n', "-", "$ - $", {number(d), number(d)});
        case 2: return form('n', "*", "$ * $", {number(d), number(d)});
        case 3: return form('n', "/", "$ / $", {number(d), number(d)});
        case 4: return form('n', "unary -", "-$", {number(d)});
        case 5: return form('n', "NVL", "NVL($, $)", {number(d), number(d)});
        case 6: {
            const char t = anyType();
            return form('n', "NVL2", "NVL2($, $, $)", {of(t, d), number(d), number(d)});
        }
        case 7: return decode('n', d);
        case 8: return form('n', "CASE", "CASE WHEN $ THEN $ ELSE $ END", {cond(d), number(d), number(d)});
        case 9: return form('n', "simple CASE", "CASE $ WHEN $ THEN $ WHEN $ THEN $ END",
                            {number(d), number(d), number(d), number(d), number(d)});
        case 10: return form('n', "ABS", "ABS($)", {number(d)});
        case 11: return form('n', "SIGN", "SIGN($)", {number(d)});
        case 12: return form('n', chance(50) ? "FLOOR" : "CEIL", chance(50) ? "FLOOR($)" : "CEIL($)", {number(d)});
        case 13: return chance(50) ? form('n', "ROUND", "ROUND($)", {number(d)})
                                   : form('n', "ROUND", "ROUND($, $)", {number(d), small()});
        case 14: return chance(50) ? form('n', "TRUNC", "TRUNC($)", {number(d)})
                                   : form('n', "TRUNC", "TRUNC($, $)", {number(d), small()});
        case 15: return form('n', "MOD", "MOD($, $)", {number(d), number(d)});
        case 16: return form('n', chance(50) ? "GREATEST" : "LEAST",
                             chance(50) ? "GREATEST($, $, $)" : "LEAST($, $, $)", {number(d), number(d), number(d)});
        case 17: return form('n', "LENGTH", "LENGTH($)", {text(d)});
        case 18: {
            const int n = pick(3);
            if (n == 0)
                return form('n', "INSTR", "INSTR($, $)", {text(d), text(d)});
            if (n == 1)
                return form('n', "INSTR", "INSTR($, $, $)", {text(d), text(d), small()});
            return form('n', "INSTR", "INSTR($, $, $, $)", {text(d), text(d), small(), small()});
        }
        case 19: return form('n', "TO_NUMBER", "TO_NUMBER($)", {text(d)});
        case 20: return form('n', "TO_NUMBER format", "TO_NUMBER($, " + any(kNumberFormats) + ")", {text(d)});
        // ABS, and ABS plus 1 for LN and LOG, keep the argument at or above zero and one
        // respectively; EXP takes only small() values.
        case 21: return form('n', "SQRT", "SQRT(ABS($))", {number(d)});
        case 22: return form('n', "POWER", "POWER($, $)", {number(d), small()});
        case 23: return form('n', "EXP", "EXP($)", {small()});
        case 24: return form('n', chance(50) ? "LN" : "LOG", chance(50) ? "LN(ABS($) + 1)" : "LOG(10, ABS($) + 1)",
                             {number(d)});
        case 25: return form('n', "date - date", "$ - $", {date(d), date(d)});
        case 26: return form('n', "CAST AS NUMBER", chance(50) ? "CAST($ AS NUMBER)" : "CAST($ AS NUMBER(6,2))",
                             {chance(50) ? number(d) : text(d)});
        case 27: {
            const Table& tb = tables()[std::size_t(pick(int(tables().size())))];
            // The scope switches to the sub-query's table while its condition is built, so its
            // columns use the inner alias. It is restored after, so later siblings refer to the
            // outer table again.
            const Table* outer = m_scope;
            m_scope = &tb;
            Node c = cond(d);
            m_scope = outer;
            return form('n', "scalar sub-query", QString("(SELECT COUNT(*) FROM %1 %2 WHERE $)").arg(tb.name, tb.alias),
                        {std::move(c)});
        }
        case 28: return form('n', "number + text", "$ + $", {number(d), text(d)});
        case 29: return form('n', "TO_NUMBER(TO_CHAR)", "TO_NUMBER(TO_CHAR($, 'YYYY'))", {date(d)});
        default: return form('n', "||", "TO_NUMBER($ || $)", {number(d), number(d)});
        }
    }

    Node decode(char type, int d)
    {
        // The search values share the key's type, and the results share the requested type. The
        // shortest form, DECODE(k, s, r), has three parts; with a second search and result pair
        // and a default it has six.
        const char key = chance(50) ? 'n' : anyType();
        std::vector<Node> parts{of(key, d), of(key, d), of(type, d)};
        QString pattern = "DECODE($, $, $";
        if (chance(50)) {
            parts.push_back(of(key, d));
            parts.push_back(of(type, d));
            pattern += ", $, $";
        }
        if (chance(60)) {
            parts.push_back(of(type, d));
            pattern += ", $";
        }
        return form(type, "DECODE", pattern + ")", std::move(parts));
    }

    Node text(int d)
    {
        // The same scheme as number(): a leaf at depth 0 or 25% of the time, else one of 24
        // equally likely forms on depth d - 1.
        if (d <= 0 || chance(25))
            return textLeaf();
        --d;
        switch (pick(24)) {
        case 0: return form('t', "||", "$ || $", {text(d), text(d)});
        case 1: return form('t', "|| number", "$ || $", {number(d), text(d)});
        case 2: return form('t', "CONCAT", "CONCAT($, $)", {text(d), text(d)});
        case 3: return chance(50) ? form('t', "SUBSTR", "SUBSTR($, $)", {text(d), small()})
                                  : form('t', "SUBSTR", "SUBSTR($, $, $)", {text(d), small(), small()});
        case 4: return form('t', "UPPER", "UPPER($)", {text(d)});
        case 5: return form('t', "LOWER", "LOWER($)", {text(d)});
        case 6: return chance(50) ? form('t', "LPAD", "LPAD($, $)", {text(d), small()})
                                  : form('t', "LPAD", "LPAD($, $, $)", {text(d), small(), text(d)});
        case 7: return chance(50) ? form('t', "RPAD", "RPAD($, $)", {text(d), small()})
                                  : form('t', "RPAD", "RPAD($, $, $)", {text(d), small(), text(d)});
        // The brackets make any spaces TRIM leaves visible in the outcome text.
        case 8: return form('t', "TRIM", "'[' || TRIM($) || ']'", {text(d)});
        case 9: return chance(50) ? form('t', "LTRIM", "LTRIM($)", {text(d)})
                                  : form('t', "LTRIM", "LTRIM($, $)", {text(d), text(d)});
        case 10: return chance(50) ? form('t', "RTRIM", "RTRIM($)", {text(d)})
                                   : form('t', "RTRIM", "RTRIM($, $)", {text(d), text(d)});
        case 11: return form('t', "TRIM FROM", "TRIM(LEADING 'a' FROM $)", {text(d)});
        case 12: return chance(50) ? form('t', "REPLACE", "REPLACE($, $)", {text(d), text(d)})
                                   : form('t', "REPLACE", "REPLACE($, $, $)", {text(d), text(d), text(d)});
        case 13: return form('t', "TO_CHAR number", "TO_CHAR($)", {number(d)});
        case 14: return form('t', "TO_CHAR number format", "TO_CHAR($, " + any(kNumberFormats) + ")", {number(d)});
        case 15: return form('t', "TO_CHAR date format", "TO_CHAR($, " + any(kDateFormats) + ")", {date(d)});
        case 16: return form('t', "TO_CHAR date", "TO_CHAR($)", {date(d)});
        case 17: return form('t', "NVL", "NVL($, $)", {text(d), text(d)});
        case 18: return decode('t', d);
        case 19: return form('t', "CASE", "CASE WHEN $ THEN $ ELSE $ END", {cond(d), text(d), text(d)});
        // A leaf, not a form: CHR of 65 to 90 has no part for shrinking to replace.
        case 20: return leaf('t', "CHR", QString("CHR(%1)").arg(65 + pick(26)));
        case 21: return leaf('t', "USER", "USER");
        case 22: return form('t', "NVL2", "NVL2($, $, $)", {of(anyType(), d), text(d), text(d)});
        default: return form('t', "|| date", "$ || $", {text(d), date(d)});
        }
    }

    Node date(int d)
    {
        // Date leaves come 30% of the time instead of 25%, and there are only 10 date forms.
        if (d <= 0 || chance(30))
            return dateLeaf();
        --d;
        switch (pick(10)) {
        case 0: return form('d', "date + number", "$ + $", {date(d), small()});
        case 1: return form('d', "date - number", "$ - $", {date(d), small()});
        case 2: return form('d', "TRUNC date", "TRUNC($)", {date(d)});
        case 3: return form('d', "TRUNC date unit", "TRUNC($, " + any(kDateUnits) + ")", {date(d)});
        case 4: return form('d', "ROUND date unit", "ROUND($, " + any(kDateUnits) + ")", {date(d)});
        case 5: return form('d', "NVL", "NVL($, $)", {date(d), date(d)});
        case 6: return form('d', chance(50) ? "GREATEST" : "LEAST",
                            chance(50) ? "GREATEST($, $)" : "LEAST($, $)", {date(d), date(d)});
        case 7: return decode('d', d);
        case 8: return form('d', "date + fraction", "$ + 0.5", {date(d)});
        default: return form('d', "TO_DATE format", "TO_DATE($, 'DD/MM/YYYY')", {text(d)});
        }
    }

    Node cond(int d)
    {
        static const QStringList comparisons = {"=", "<>", "<", ">", "<=", ">=", "!=", "^="};
        // At depth 0 only forms 0 to 3 may come: comparisons and IS NULL over leaf operands. This
        // keeps cond(0) from recursing through NOT, AND or OR. n never drops below 0.
        const int k = d <= 0 ? pick(4) : pick(15);
        const int n = std::max(d - 1, 0);
        // Drawn on every call, even for forms that do not use it. It covers the two other
        // spellings of not-equal, != and ^=, beside <>.
        const QString cmp = any(comparisons);
        switch (k) {
        case 0: return form('c', "number " + cmp, "$ " + cmp + " $", {number(n), number(n)});
        case 1: return form('c', "text " + cmp, "$ " + cmp + " $", {text(n), text(n)});
        case 2: return form('c', "number vs text", "$ " + cmp + " $", {number(n), text(n)});
        case 3: return form('c', "IS NULL", chance(50) ? "$ IS NULL" : "$ IS NOT NULL", {of(anyType(), n)});
        case 4: return form('c', "date " + cmp, "$ " + cmp + " $", {date(n), date(n)});
        case 5: return form('c', "BETWEEN", chance(70) ? "$ BETWEEN $ AND $" : "$ NOT BETWEEN $ AND $",
                            {number(n), number(n), number(n)});
        case 6: return form('c', "IN", chance(70) ? "$ IN ($, $, $)" : "$ NOT IN ($, $, $)",
                            {number(n), number(n), number(n), number(n)});
        case 7: return form('c', "IN text", "$ IN ($, $)", {text(n), text(n), text(n)});
        case 8: {
            static const QStringList patterns = {"'a%'", "'%c'", "'_b%'", "'%'", "'A%'", "'%\\%%' ESCAPE '\\'",
                                                 "'%2%'", "'%_%'"};
            return form('c', "LIKE", (chance(75) ? "$ LIKE " : "$ NOT LIKE ") + any(patterns), {text(n)});
        }
        case 9: return form('c', "NOT", "NOT ($)", {cond(n)});
        case 10: return form('c', "AND", "($ AND $)", {cond(n), cond(n)});
        case 11: return form('c', "OR", "($ OR $)", {cond(n), cond(n)});
        case 12: return form('c', "EXISTS", "EXISTS (SELECT 1 FROM dual WHERE $)", {cond(n)});
        case 13: return form('c', "IN sub-query", "$ IN (SELECT CODIGO_EMPRESA FROM MORVA_VEN.PARAMETROS)",
                             {number(n)});
        default: return form('c', "date vs text", "$ " + cmp + " $", {date(n), text(n)});
        }
    }

    // ---- statements ----------------------------------------------------------------------

    const Table& someTable() { return tables()[std::size_t(pick(int(tables().size())))]; }

    // Draws from no table, so every leaf is a literal. The select list and WHERE share one depth
    // of 1 to 3.
    Statement dualQuery()
    {
        Statement s;
        const int depth = 1 + pick(3);
        std::vector<Node> parts{of(anyType(), depth)};
        QString pattern = "SELECT $";
        if (chance(30)) {
            parts.push_back(of(anyType(), depth));
            pattern += ", $";
        }
        pattern += " FROM dual";
        if (chance(30)) {
            parts.push_back(cond(depth));
            pattern += " WHERE $";
        }
        s.root = form('s', "SELECT FROM dual", pattern, std::move(parts));
        // Marked ordered, so run keeps the rows in the order returned rather than sorting them.
        s.ordered = true;
        return s;
    }

    // A key filter keeps the rows few; the key last in ORDER BY makes the order total.
    QString bounded(const Table& tb) { return QString("%1.%2 <= %3").arg(tb.alias, tb.key).arg(5 + pick(25)); }

    Statement tableQuery()
    {
        const Table& tb = someTable();
        m_scope = &tb;
        Statement s;
        // A DISTINCT query gets no ORDER BY and stays unordered, so run sorts its rows before
        // comparing.
        const bool distinct = chance(15);
        std::vector<Node> parts{of(anyType(), 2), of(anyType(), 1)};
        QString pattern = QString("SELECT %1$, $ FROM %2 %3 WHERE %4")
                              .arg(distinct ? "DISTINCT " : "", tb.name, tb.alias, bounded(tb));
        if (chance(60)) {
            parts.push_back(cond(2));
            pattern += " AND $";
        }
        if (!distinct) {
            static const QStringList orders = {"", " DESC", " NULLS FIRST", " DESC NULLS LAST", " ASC"};
            if (chance(60)) {
                // A number written alone there is a position, not a value.
                Node key = of(anyType(), 1);
                // A number literal or NULL in ORDER BY would be read as a column position, so it
                // is swapped for a number column; every table in tables() has one.
                if (key.type == 'n' && key.parts.empty() && key.head != "column")
                    key = column('n');
                // Fixed keeps this key out of paths(), so shrinking can never turn it back into
                // the literal 1.
                key.fixed = true;
                parts.push_back(key);
                pattern += " ORDER BY $" + any(orders) + ", " + QString(tb.alias) + "." + tb.key;
            } else {
                pattern += QString(" ORDER BY %1.%2").arg(tb.alias, tb.key);
            }
            s.ordered = true;
        }
        s.root = form('s', "SELECT FROM table", pattern, std::move(parts));
        return s;
    }

    Statement aggregateQuery()
    {
        const Table& tb = someTable();
        m_scope = &tb;
        Statement s;
        // With no GROUP BY the query yields one row, so it is marked ordered. SUM and AVG always
        // get a number operand; COUNT, MIN and MAX take any type.
        static const QStringList aggregates = {"COUNT(*)", "SUM($)", "AVG($)", "MIN($)", "MAX($)",
                                               "COUNT($)", "COUNT(DISTINCT $)"};
        std::vector<Node> parts;
        QString pattern = "SELECT ";
        for (int k = 0, n = 1 + pick(3); k < n; ++k) {
            const QString a = any(aggregates);
            pattern += (k ? ", " : "") + a;
            if (a.contains('$'))
                parts.push_back(a.startsWith("SUM") || a.startsWith("AVG") ? number(1) : of(anyType(), 1));
        }
        pattern += QString(" FROM %1 %2").arg(tb.name, tb.alias);
        if (chance(60)) {
            parts.push_back(cond(2));
            pattern += " WHERE $";
        }
        s.root = form('s', "aggregate", pattern, std::move(parts));
        s.ordered = true;
        return s;
    }

    Statement groupQuery()
    {
        const Table& tb = someTable();
        m_scope = &tb;
        Statement s;
        // The same node fills the select list and GROUP BY, so the grouped expression matches the
        // selected one. A table with no column of the drawn type falls back to a number column.
        Node by = column(anyType());
        if (!by.type)
            by = column('n');
        std::vector<Node> parts{by, number(1), by};
        QString pattern = QString("SELECT $, COUNT(*), SUM($) FROM %1 %2 GROUP BY $").arg(tb.name, tb.alias);
        if (chance(50)) {
            parts.push_back(number(1));
            pattern += QString(" HAVING COUNT(*) > 1 OR MAX($) IS NULL");
        }
        pattern += chance(50) ? " ORDER BY 1" : " ORDER BY 1 DESC";
        s.root = form('s', "GROUP BY", pattern, std::move(parts));
        // Ties on column 1 leave the order to the store, so run sorts the rows.
        s.ordered = false; // groups whose first column ties may come in any order
        return s;
    }

    Statement setQuery()
    {
        Statement s;
        static const QStringList operators = {"UNION", "UNION ALL", "MINUS", "INTERSECT"};
        const char type = anyType();
        const QString op = any(operators);
        // Both branches share one type, so the set operator compares like with like. An optional
        // third branch is always joined by UNION ALL.
        std::vector<Node> parts{of(type, 2), of(type, 2)};
        QString pattern = "SELECT $ FROM dual " + op + " SELECT $ FROM dual";
        if (chance(40)) {
            parts.push_back(of(type, 1));
            pattern += " UNION ALL SELECT $ FROM dual";
        }
        // Without ORDER BY the rows of a set operator may come in any order, so only half the
        // statements are marked ordered.
        s.ordered = chance(50);
        if (s.ordered)
            pattern += chance(50) ? " ORDER BY 1" : " ORDER BY 1 DESC";
        s.root = form('s', op, pattern, std::move(parts));
        return s;
    }

    Statement outerJoinQuery()
    {
        const Table& g = tables()[0];
        const Table& e = tables()[1];
        // The scope is the equipment table, so generated expressions read the outer-joined side,
        // where columns may be null; bounded(g) still limits the gauging rows.
        m_scope = &e;
        Statement s;
        std::vector<Node> parts{of(anyType(), 1)};
        QString pattern = "SELECT g.ID_EQUIPAMENTO_CTL_TEMPERATURA, $ FROM MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA g, "
                          "MORVA_FRO.EQUIPAMENTO e WHERE g.CODIGO_EQUIPAMENTO = e.CODIGO_EQUIPAMENTO(+) AND "
                          + bounded(g);
        if (chance(50)) {
            parts.push_back(cond(1));
            pattern += " AND $";
        }
        if (chance(50))
            pattern += " AND e.MARCA(+) = 'Volvo'";
        pattern += " ORDER BY 1";
        s.root = form('s', "(+) join", pattern, std::move(parts));
        s.ordered = true;
        return s;
    }

    Statement derivedQuery()
    {
        const Table& tb = someTable();
        m_scope = &tb;
        Statement s;
        const char type = anyType();
        std::vector<Node> parts{of(type, 2)};
        QString pattern = QString("SELECT x.v, x.k FROM (SELECT $ v, %1.%2 k FROM %3 %1 WHERE %4) x")
                              .arg(tb.alias, tb.key, tb.name, bounded(tb));
        // The scope is cleared before the outer WHERE, because only x.v and x.k exist there and no
        // Table describes them.
        m_scope = nullptr;
        if (chance(50)) {
            parts.push_back(cond(1));
            pattern += " WHERE $";
        }
        pattern += " ORDER BY x.k";
        s.root = form('s', "sub-query in FROM", pattern, std::move(parts));
        s.ordered = true;
        return s;
    }

    Statement write()
    {
        Statement s;
        // Writes are run inside a transaction that is rolled back. Their outcome is the affected
        // count plus the kReadBack rows, not a result set.
        s.writes = true;
        s.ordered = true;
        // Five equally likely writes: an insert of gauging 900001, an update of one gauging
        // column, an insert of equipment 900001, a delete of equipment 1 to 4, and a change to
        // company 1's key.
        const int k = pick(5);
        const Table& g = tables()[0];
        if (k == 0) {
            s.root = form('s', "INSERT", "INSERT INTO MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA (ID_EQUIPAMENTO_CTL_TEMPERATURA, "
                                         "CODIGO_EMPRESA, CODIGO_EQUIPAMENTO, DATA_CONFERENCIA, TEMPERATURA_VEICULO, "
                                         "OBSERVACAO, DESVIO, TIPO_EQUIPAMENTO) VALUES (900001, $, $, $, $, $, $, $)",
                          {chance(80) ? leaf('n', "number", "1") : number(1), chance(80) ? leaf('n', "number", "1") : number(1),
                           date(1), number(1), text(1), number(1), number(1)});
        } else if (k == 1) {
            m_scope = &g;
            // The index runs from 1, so the first column, the gauging key, is never set. 70% of
            // values match the column's type, and the rest test conversion on assignment.
            const Column& c = g.columns[std::size_t(1 + pick(int(g.columns.size()) - 1))];
            s.root = form('s', "UPDATE", QString("UPDATE MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA g SET %1 = $ WHERE "
                                                 "g.ID_EQUIPAMENTO_CTL_TEMPERATURA = %2")
                                             .arg(c.name).arg(1 + pick(5)),
                          {chance(70) ? of(c.type, 1) : of(anyType(), 1)});
        } else if (k == 2) {
            s.root = form('s', "INSERT", "INSERT INTO MORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, "
                                         "CODIGO_PROPRIETARIO, ANO_FABRICACAO, DATA_BAIXA) VALUES (900001, $, $, $, $)",
                          {text(1), chance(50) ? text(0) : number(1), number(1), date(1)});
        } else if (k == 3) {
            s.root = form('s', "DELETE", QString("DELETE FROM MORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = %1")
                                             .arg(1 + pick(4)),
                          {});
        } else {
            s.root = form('s', "UPDATE parent key", "UPDATE MORVA_FIS.EMPRESA SET CODIGO_EMPRESA = $ WHERE CODIGO_EMPRESA = 1",
                          {number(1)});
        }
        return s;
    }

    std::mt19937 m_rng;
    const Table* m_scope = nullptr;
};

QString errorText(const db::Error& e)
{
    const QString m = e.message();
    // When the message names a code, only nine characters from "ORA-" are kept, for example
    // "ORA-01722". The two stores' errors then compare by code, not wording; other messages keep
    // all their text behind "error: ".
    const qsizetype at = m.indexOf("ORA-");
    return at >= 0 ? m.mid(at, 9) : "error: " + m;
}

// What a write leaves: the rows it may have touched.
const char* kReadBack[] = {
    "SELECT * FROM MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA WHERE ID_EQUIPAMENTO_CTL_TEMPERATURA IN (1, 2, 3, 4, 5, 900001) ORDER BY 1",
    "SELECT * FROM MORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO IN (1, 2, 3, 4, 900001) ORDER BY 1",
    "SELECT CODIGO_EMPRESA FROM MORVA_FIS.EMPRESA ORDER BY 1",
};

QStringList rowsOf(db::StoreConnection& c, const QString& sql, int* affected = nullptr)
{
    // Each row becomes its values joined by '|': nulls as <null>, byte arrays as hex, everything
    // else through db::numberText. The affected count is read only after stepping ends.
    auto st = c.prepare(sql);
    QStringList out;
    while (st->step()) {
        QStringList cols;
        for (int i = 0; i < st->columnCount(); ++i) {
            const QVariant v = st->value(i);
            cols << (v.isNull() ? QStringLiteral("<null>")
                                : v.typeId() == QMetaType::QByteArray ? v.toByteArray().toHex() : db::numberText(v));
        }
        out << cols.join('|');
    }
    if (affected)
        *affected = int(st->rowsAffected());
    return out;
}

QString run(db::StoreConnection& c, const Statement& s)
{
    // A read's rows are sorted when the statement is not ordered, so two stores that return the
    // same set in different orders still agree.
    if (!s.writes) {
        try {
            QStringList rows = rowsOf(c, s.sql());
            if (!s.ordered)
                rows.sort();
            return rows.join('\n');
        } catch (const db::Error& e) {
            return errorText(e);
        }
    }
    // Every write is rolled back, whether it failed or not, so each statement and each shrinking
    // trial starts from the same data. An error in the write or in any read-back becomes the whole
    // outcome.
    c.begin();
    QString out;
    try {
        int affected = 0;
        rowsOf(c, s.sql(), &affected);
        out = QString::number(affected) + " rows";
        for (const char* sql : kReadBack)
            out += "\n" + rowsOf(c, sql).join('\n');
    } catch (const db::Error& e) {
        out = errorText(e);
    }
    c.rollback();
    return out;
}

// Pre-order walk; a node's path is the indexes of the parts that lead to it.
void paths(const Node& n, std::vector<int>& at, std::vector<std::vector<int>>& out)
{
    // A fixed node and everything under it are skipped. The root itself gets no path, so it is
    // never replaced. For example, a root with parts A and B, where A has part C, gives {0}, {0,0}
    // and {1}.
    if (n.fixed)
        return;
    for (std::size_t k = 0; k < n.parts.size(); ++k) {
        if (n.parts[k].fixed)
            continue;
        at.push_back(int(k));
        out.push_back(at);
        paths(n.parts[k], at, out);
        at.pop_back();
    }
}

Node& nodeAt(Node& root, const std::vector<int>& path)
{
    // Follows the indexes down from the root. The path must come from paths() on a tree of the
    // same shape.
    Node* n = &root;
    for (int k : path)
        n = &n->parts[std::size_t(k)];
    return *n;
}

Node simplest(char type)
{
    // The value a part is shrunk to. Conditions, and any other type, become "1 = 1".
    switch (type) {
    case 'n': return leaf('n', "number", "1");
    case 't': return leaf('t', "text", "'a'");
    case 'd': return leaf('d', "date literal", "DATE '2024-01-01'");
    default: return leaf('c', "true", "1 = 1");
    }
}

void heads(const Node& n, QStringList& out)
{
    // Collects the heads of the operators left, each once, in pre-order, skipping statement nodes.
    // The joined list names a difference's class.
    if (n.type != 's' && !n.parts.empty() && !out.contains(n.head))
        out << n.head;
    for (const Node& p : n.parts)
        heads(p, out);
}

void leafHeads(const Node& n, QStringList& out)
{
    // Used only when no operator is left, so a difference down to literals is still named by the
    // kinds of leaf it holds.
    if (n.parts.empty() && n.type != 's' && !out.contains(n.head))
        out << n.head;
    for (const Node& p : n.parts)
        leafHeads(p, out);
}

bool isError(const QString& outcome)
{
    return outcome.startsWith("ORA-") || outcome.startsWith("error: ");
}

// The numbers of two outcomes agree to a part in 10^14, and all else is the same.
bool nearlyEqual(const QString& a, const QString& b)
{
    // The numbers are replaced by '#' and the rest must match exactly. Then each pair of numbers
    // must differ by no more than 5e-14 of the larger or by 1e-14; for example, 0.333333333333333
    // and 0.333333333333334 differ by 1e-15 and agree.
    static const QRegularExpression number(R"(-?\d*\.?\d+(?:E[-+]?\d+)?)",
                                           QRegularExpression::CaseInsensitiveOption);
    if (QString(a).replace(number, "#") != QString(b).replace(number, "#"))
        return false;
    auto ia = number.globalMatch(a), ib = number.globalMatch(b);
    while (ia.hasNext() && ib.hasNext()) {
        const double x = ia.next().captured().toDouble(), y = ib.next().captured().toDouble();
        // What cancels to nothing (MOD(1, 1/3)) leaves a remainder of the last digit on one store.
        if (std::fabs(x - y) > 5e-14 * std::max(std::fabs(x), std::fabs(y)) && std::fabs(x - y) > 1e-14)
            return false;
    }
    return true;
}

bool mentions(const QString& sql, const char* pattern)
{
    // The pattern is compiled again on each call. It is matched against the shrunk SQL, so an
    // exception can test for the construct that is left.
    return QRegularExpression(QString::fromUtf8(pattern)).match(sql).hasMatch();
}

} // namespace

const std::vector<Exception>& exceptions()
{
    // Each entry gives a name, an explanation and a test on a Difference. listed() returns the
    // first entry that covers a difference, so where the tests overlap, the order decides which
    // name is counted.
    static const std::vector<Exception> all = {
        {"the fifteenth digit",
         "quotients, date differences, SQRT, EXP, LN, LOG and POWER give 15 significant digits on both stores; the embedded "
         "store rounds a double's result, the server the exact one, so the fifteenth digit may differ by a few units "
         "(Oracle gives 38 digits: neither store can)",
         [](const Difference& d) {
             return nearlyEqual(d.first, d.second);
         }},
        {"an error in a part the result does not need",
         "SQL leaves the order of evaluation to the database: a failing operand of AND or OR that the other "
         "operand decides, a failing operand beside a NULL (the server folds NULL + 'a' to null), or a "
         "failing constant of a query that reads no rows, fails on one store and not on the other (the server folds constants before reading; Oracle may do either)",
         [](const Difference& d) {
             // Covers one side failing while the other does not, when the shrunk statement still
             // has WHERE or HAVING, or either outcome is <null>, or NULL stands beside an
             // arithmetic operator.
             return isError(d.first) != isError(d.second)
                    && (mentions(d.smallest, R"(\b(WHERE|HAVING)\b)") || d.first == "<null>" || d.second == "<null>"
                        || mentions(d.smallest, R"(\bNULL\s*[-+*/]|[-+*/]\s*NULL\b)"));
         }},
        {"two errors in one statement",
         "a statement that fails twice (a text that is no number for a NUMBER column and a date that is no "
         "date, a quotient by zero beside a text that is no number, a text that is no date read by two "
         "checks) reports whichever the store meets first; so does TO_DATE for some texts that are no date "
         "(ORA-01858 or ORA-01861)",
         [](const Difference& d) { return isError(d.first) && isError(d.second); }},
        {"NVL on the server",
         "the server evaluates NVL's second argument only when the first is null; Oracle and the embedded "
         "store evaluate both, so only an error in the unused argument differs",
         [](const Difference& d) { return isError(d.first) != isError(d.second) && mentions(d.smallest, R"(\bNVL\()"); }},
        {"operands the server cannot type",
         "a bare NULL given to an operator or a function with several forms, or text given to a function of "
         "numbers (FLOOR('2a')), fails on the server with ORA-00900, ORA-00904 or ORA-00932 where Oracle "
         "gives null or ORA-01722, as the embedded store does",
         [](const Difference& d) {
             // Covers a second outcome that is one of the three listed codes, when the first
             // outcome succeeded or is ORA-01722 or ORA-00932; any other first error is not
             // covered.
             return !isError(d.first) || d.first == "ORA-01722" || d.first == "ORA-00932"
                        ? QStringList{"ORA-00900", "ORA-00904", "ORA-00932"}.contains(d.second)
                        : false;
         }},
        {"a simple CASE over NULL on the server",
         "CASE NULL WHEN ... has no type the server can give it (ORA-00932); Oracle and the embedded store "
         "give null",
         [](const Difference& d) { return mentions(d.smallest, R"(CASE NULL WHEN)"); }},
    };
    return all;
}

const Exception* listed(const Difference& d)
{
    for (const Exception& e : exceptions())
        if (e.covers(d))
            return &e;
    return nullptr;
}

std::vector<Statement> generate(quint32 seed, int count)
{
    // Builds a fresh Generator, so the same seed and count always give the same list.
    Generator g(seed);
    std::vector<Statement> out;
    out.reserve(std::size_t(count));
    for (int k = 0; k < count; ++k)
        out.push_back(g.statement());
    return out;
}

QString outcome(db::StoreConnection& c, const Statement& s)
{
    return run(c, s);
}

Report compare(db::StoreConnection& first, db::StoreConnection& second, const std::vector<Statement>& statements,
               int shrinkLimit)
{
    Report r;
    // Each statement runs once on each connection, and outcomes that are equal as text count as
    // agreed. Nearly equal numbers are left to the exceptions, not counted here.
    for (const Statement& s : statements) {
        ++r.total;
        const QString a = run(first, s), b = run(second, s);
        if (a == b) {
            ++r.agreed;
            continue;
        }
        // Shrink: a part gives way to one of its own parts of the same type, or to the simplest
        // value of its type, while the two stores still disagree.
        Statement small = s;
        QString sa = a, sb = b;
        // Only the first shrinkLimit differences are shrunk. Later ones are recorded with the
        // statement as generated, so a large disagreement does not cost a shrinking search for
        // each statement.
        if (int(r.differences.size()) < shrinkLimit) {
            // Each pass lists the paths again, because the tree changed, and keeps the first
            // replacement under which the stores still differ, even if the outcomes are no longer
            // the original ones. Every step either removes nodes or turns a leaf into its type's
            // simplest value, which is not offered again, so the loop ends.
            for (bool shrunk = true; shrunk;) {
                shrunk = false;
                std::vector<std::vector<int>> all;
                std::vector<int> at;
                paths(small.root, at, all);
                for (const auto& path : all) {
                    const Node here = nodeAt(small.root, path);
                    std::vector<Node> candidates;
                    for (const Node& p : here.parts)
                        if (p.type == here.type)
                            candidates.push_back(p);
                    // A leaf that already renders as its type's simplest value is not offered
                    // again; replacing it with itself would always still disagree and never end.
                    if (!here.parts.empty() || here.text() != simplest(here.type).text())
                        candidates.push_back(simplest(here.type));
                    for (const Node& c : candidates) {
                        Statement trial = small;
                        nodeAt(trial.root, path) = c;
                        const QString ta = run(first, trial), tb = run(second, trial);
                        if (ta != tb) {
                            small = trial;
                            // The outcomes kept are those of the shrunk statement, so the recorded
                            // difference shows what the smallest statement gives on each store.
                            sa = ta;
                            sb = tb;
                            shrunk = true;
                            break;
                        }
                    }
                    if (shrunk)
                        break;
                }
            }
        }
        QStringList h;
        heads(small.root, h);
        // With no operator left, the class is the statement's own head followed by the heads of
        // its leaves.
        if (h.isEmpty()) {
            h << small.root.head;
            leafHeads(small.root, h);
        }
        Difference d{s.sql(), small.sql(), h.join(", "), sa, sb};
        // Each difference is counted by class, then under the first exception that covers it, or
        // as unlisted, and kept in full in r.differences.
        ++r.classes[d.klass];
        if (const Exception* e = listed(d))
            ++r.excepted[QString::fromUtf8(e->name)];
        else
            ++r.unlisted;
        r.differences.push_back(std::move(d));
    }
    return r;
}

} // namespace agreement
