#include "platform/db/sqlite/column_rules.h"

#include "platform/db/oracle_errors.h"
#include "platform/db/sqlite/prepared_statement.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace db::sqlite {

namespace {

struct NumberColumn {
    QString table;
    QString column;
    int precision = 0; // 0: NUMBER without precision, any number
    int scale = 0;
};

struct DateColumn {
    QString table;
    QString column;
};

QString quoted(const QString& name)
{
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

void readColumns(sqlite3* db, QList<NumberColumn>& numbers, QList<DateColumn>& dates)
{
    static const QRegularExpression type(R"(^\s*NUMBER\s*\(\s*(\d+)\s*(?:,\s*(-?\d+)\s*)?\)\s*$)",
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date(R"(^\s*DATE\s*$)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyNumber(R"(^\s*NUMBER\s*$)", QRegularExpression::CaseInsensitiveOption);
    PreparedStatement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    QStringList names;
    while (tables.step())
        names << tables.text(0);
    for (const QString& table : names) {
        PreparedStatement info(db, "SELECT name, type FROM pragma_table_info(?1)");
        info.bind(1, table);
        while (info.step()) {
            if (date.match(info.text(1)).hasMatch()) {
                dates.push_back({table, info.text(0)});
                continue;
            }
            if (anyNumber.match(info.text(1)).hasMatch()) {
                numbers.push_back({table, info.text(0), 0, 0});
                continue;
            }
            const auto m = type.match(info.text(1));
            if (!m.hasMatch())
                continue;
            const int precision = m.captured(1).toInt();
            const int scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            if (precision < 1 || precision > 38 || scale < 0 || scale > precision)
                continue; // Oracle's odd forms (negative scale, scale past precision) are left alone
            numbers.push_back({table, info.text(0), precision, scale});
        }
    }
}

// A trigger's failure: SQLite hands the message on, and the store reads Oracle's code from it.
QString raise(OraError e, const QString& arg1 = {}, const QString& arg2 = {})
{
    return "RAISE(ABORT, '" + oraError(e, arg1, arg2).message() + "')";
}

// SQLite's NUMERIC affinity has already made a number of any text that writes one.
QString isNotANumber(const QString& value)
{
    return QString("typeof(%1) NOT IN ('integer', 'real')").arg(value);
}

QString dateProblem(const QString& v)
{
    auto part = [&](int from, int length) { return QString("substr(%1, %2, %3)").arg(v).arg(from).arg(length); };
    return ("SELECT CASE"
            " WHEN typeof(%1) IN ('integer', 'real') THEN " + raise(OraError::ExpectedType, "DATE", "NUMBER") +
            " WHEN typeof(%1) <> 'text' THEN " + raise(OraError::ExpectedType, "DATE", "BINARY") +
            " WHEN %1 NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' THEN "
            + raise(OraError::NotANumeral) +
            " WHEN %2 = '0000' THEN " + raise(OraError::YearOutOfRange) +
            " WHEN %3 NOT BETWEEN '01' AND '12' THEN " + raise(OraError::NotAMonth) +
            " WHEN date(julianday(%4)) IS NOT %4 THEN " + raise(OraError::DayOutOfRange) +
            " WHEN %5 > '23' THEN " + raise(OraError::Hour24OutOfRange) +
            " WHEN %6 > '59' THEN " + raise(OraError::MinuteOutOfRange) +
            " WHEN %7 > '59' THEN " + raise(OraError::SecondOutOfRange) +
            " END")
        .arg(v, part(1, 4), part(6, 2), part(1, 10), part(12, 2), part(15, 2), part(18, 2));
}

QString rulesFor(const NumberColumn& c)
{
    const QString t = quoted(c.table), col = quoted(c.column);
    const QString name = "ora_number_" + c.table + "_" + c.column;
    if (c.precision == 0) {
        const QString check =
            QString("SELECT CASE WHEN %1 THEN %2 END;").arg(isNotANumber("NEW." + col), raise(OraError::InvalidNumber));
        const QString when = QString("WHEN NEW.%1 IS NOT NULL").arg(col);
        return QString("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 %3 BEGIN %4 END;\n"
                       "CREATE TRIGGER IF NOT EXISTS %5 BEFORE UPDATE OF %6 ON %2 %3 BEGIN %4 END;\n")
            .arg(quoted(name + "_check_insert"), t, when, check, quoted(name + "_check_update"), col);
    }
    const QString rounded = QString("round(NEW.%1, %2)").arg(col).arg(c.scale);
    const QString limit = "1e" + QString::number(c.precision - c.scale);
    const QString check =
        ("SELECT CASE WHEN typeof(NEW.%1) NOT IN ('integer', 'real') THEN "
         + raise(OraError::InvalidNumber) + " WHEN abs(%2) >= %3 THEN "
         + raise(OraError::PrecisionExceeded) + " END;")
            .arg(col, rounded, limit);
    const QString round =
        QString("UPDATE %1 SET %2 = %3 WHERE rowid = NEW.rowid;").arg(t, col, rounded);
    const QString when = QString("WHEN NEW.%1 IS NOT NULL").arg(col);
    const QString differs = QString("WHEN NEW.%1 <> %2").arg(col, rounded);
    QString sql;
    sql += QString("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 %3 BEGIN %4 END;\n")
               .arg(quoted(name + "_check_insert"), t, when, check);
    sql += QString("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 %4 BEGIN %5 END;\n")
               .arg(quoted(name + "_check_update"), col, t, when, check);
    sql += QString("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 %3 BEGIN %4 END;\n")
               .arg(quoted(name + "_round_insert"), t, differs, round);
    sql += QString("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 %4 BEGIN %5 END;\n")
               .arg(quoted(name + "_round_update"), col, t, differs, round);
    return sql;
}

// A date is kept as "YYYY-MM-DD HH:MM:SS" text; anything else would be stored as it came and
// fail much later, wherever the row is read.
QString rulesFor(const DateColumn& c)
{
    const QString t = quoted(c.table), col = quoted(c.column);
    const QString name = "ora_date_" + c.table + "_" + c.column;
    const QString v = "NEW." + col;
    const QString check = dateProblem(v) + ";";
    const QString when = QString("WHEN %1 IS NOT NULL").arg(v);
    QString sql;
    sql += QString("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 %3 BEGIN %4 END;\n")
               .arg(quoted(name + "_check_insert"), t, when, check);
    sql += QString("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 %4 BEGIN %5 END;\n")
               .arg(quoted(name + "_check_update"), col, t, when, check);
    return sql;
}

} // namespace

void installColumnRules(sqlite3* db)
{
    QList<NumberColumn> numbers;
    QList<DateColumn> dates;
    readColumns(db, numbers, dates);
    QString sql;
    for (const NumberColumn& c : numbers)
        sql += rulesFor(c);
    for (const DateColumn& c : dates)
        sql += rulesFor(c);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

namespace {

// The date rules' CASE gives null for a good date; RAISE outside a trigger is an error, so the
// same tests are asked as a condition. The day is checked against its month's length (the
// proleptic Gregorian calendar, as julianday() has it) by comparing digits: the rules' round
// trip through julianday() and date() cost a microsecond a value, most of a bulk load's check.
QString isNotADate(const QString& v)
{
    const QString year = QString("CAST(substr(%1, 1, 4) AS INTEGER)").arg(v);
    // The pattern already keeps each digit within what its place can hold; the rest is asked
    // with the cheap tests first, the month's length only of days past the 28th.
    return QString("(typeof(%1) <> 'text' OR %1 NOT GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] "
                   "[012][0-9]:[0-5][0-9]:[0-5][0-9]' OR substr(%1, 1, 4) = '0000'"
                   " OR substr(%1, 6, 2) NOT BETWEEN '01' AND '12' OR substr(%1, 9, 2) = '00'"
                   " OR substr(%1, 12, 2) > '23'"
                   " OR (substr(%1, 9, 2) > '28' AND substr(%1, 9, 2) > CASE substr(%1, 6, 2)"
                   " WHEN '02' THEN CASE WHEN %2 % 4 = 0 AND (%2 % 100 <> 0 OR %2 % 400 = 0) THEN '29' ELSE '28' END"
                   " WHEN '04' THEN '30' WHEN '06' THEN '30' WHEN '09' THEN '30' WHEN '11' THEN '30' ELSE '31' END))")
        .arg(v, year);
}

// A stored value the number rule would refuse: no number, or more digits than the precision
// leaves once rounded to the scale. round() formats its value as text and reads it back, so it
// is asked only of values within a unit of the scale of the limit.
QString breaksNumberRule(const NumberColumn& c)
{
    const QString col = quoted(c.column);
    if (c.precision == 0)
        return isNotANumber(col);
    const QString limit = "1e" + QString::number(c.precision - c.scale);
    return QString("(%1 OR (abs(%2) >= %3 - 1e-%4 AND abs(round(%2, %4)) >= %3))")
        .arg(isNotANumber(col), col, limit)
        .arg(c.scale);
}

// What the bulk check's function knows of a column: enough to clear most values without SQL.
struct ClearedColumn {
    enum Kind { AnyNumber, Number, Date } kind;
    int scale;
    double clearBelow; // Number: half the precision's limit, far from any rounding doubt
};

struct TableCheck {
    QStringList columns;
    std::vector<ClearedColumn> kinds;
    QStringList problems, roundings, unrounded; // the rules as SQL, asked only of unclear rows
};

constexpr const char* kClearFunction = "column_rules_unclear";

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

// Store date text of a real date. The text is read up to a NUL, as GLOB and substr() read it.
bool isClearDate(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const unsigned char* s = sqlite3_value_text(v);
    static const char pattern[] = "9999-99-99 99:99:99";
    for (int i = 0; i < 19; ++i)
        if (pattern[i] == '9' ? s[i] < '0' || s[i] > '9' : s[i] != pattern[i])
            return false; // a shorter text fails on its NUL
    if (s[19] != 0)
        return false;
    const auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i)
            n = n * 10 + (s[i] - '0');
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    return year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month)
        && number(11, 2) <= 23 && number(14, 2) <= 59 && number(17, 2) <= 59;
}

// A number of a NUMBER(p,s) column that fits with room to spare and needs no rounding. A
// fraction of at most scale binary places has at most scale decimal places, so round() gives it
// back unchanged (kept to magnitudes and scales where its printing of the digits is exact);
// anything else is left to round() itself.
bool isClearNumber(sqlite3_value* v, const ClearedColumn& c)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        return i != std::numeric_limits<sqlite3_int64>::min() && std::fabs(double(i)) < c.clearBelow;
    }
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(v);
        if (!(std::fabs(x) < c.clearBelow) || std::fabs(x) >= 2147483648.0 || c.scale > 6)
            return false;
        const double scaled = std::ldexp(x, c.scale);
        return scaled == std::floor(scaled);
    }
    default:
        return false;
    }
}

// column_rules_unclear(value, ...): 0 when every value certainly keeps its column's rule as it
// is, 1 when the rules' SQL must look at the row. That SQL asked of every value was most of a
// bulk load's check.
void unclearRow(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const auto& kinds = **static_cast<const std::vector<ClearedColumn>* const*>(sqlite3_user_data(context));
    for (int i = 0; i < argc; ++i) {
        sqlite3_value* v = argv[i];
        if (sqlite3_value_type(v) == SQLITE_NULL)
            continue;
        const ClearedColumn& c = kinds[size_t(i)];
        const bool clear = c.kind == ClearedColumn::Date ? isClearDate(v)
            : c.kind == ClearedColumn::Number            ? isClearNumber(v, c)
                                                         : sqlite3_value_type(v) == SQLITE_INTEGER
                                                               || sqlite3_value_type(v) == SQLITE_FLOAT;
        if (!clear) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

// The function on the connection for as long as the check runs, on the columns of use().
class ClearFunction {
public:
    explicit ClearFunction(sqlite3* db) : m_db(db)
    {
        if (sqlite3_create_function_v2(db, kClearFunction, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                                       &m_kinds, unclearRow, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~ClearFunction()
    {
        sqlite3_create_function_v2(m_db, kClearFunction, -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ClearFunction(const ClearFunction&) = delete;
    ClearFunction& operator=(const ClearFunction&) = delete;
    void use(const std::vector<ClearedColumn>& kinds) { m_kinds = &kinds; }

private:
    sqlite3* m_db;
    const std::vector<ClearedColumn>* m_kinds = nullptr;
};

} // namespace

void enforceColumnRules(sqlite3* db)
{
    QList<NumberColumn> numbers;
    QList<DateColumn> dates;
    readColumns(db, numbers, dates);
    std::map<QString, TableCheck> tables;
    for (const NumberColumn& c : numbers) {
        TableCheck& t = tables[c.table];
        t.columns << quoted(c.column);
        t.kinds.push_back(c.precision == 0 ? ClearedColumn{ClearedColumn::AnyNumber, 0, 0.0}
                                           : ClearedColumn{ClearedColumn::Number, c.scale,
                                                           0.5 * std::pow(10.0, c.precision - c.scale)});
        t.problems << QString("(%1 IS NOT NULL AND %2)").arg(quoted(c.column), breaksNumberRule(c));
        if (c.precision > 0) {
            const QString rounded = QString("round(%1, %2)").arg(quoted(c.column)).arg(c.scale);
            t.roundings << QString("%1 = %2").arg(quoted(c.column), rounded);
            t.unrounded << QString("(typeof(%1) = 'real' AND %1 <> %2)").arg(quoted(c.column), rounded);
        }
    }
    for (const DateColumn& c : dates) {
        TableCheck& t = tables[c.table];
        t.columns << quoted(c.column);
        t.kinds.push_back({ClearedColumn::Date, 0, 0.0});
        t.problems << QString("(%1 IS NOT NULL AND %2)").arg(quoted(c.column), isNotADate(quoted(c.column)));
    }
    ClearFunction clear(db);
    std::map<QString, std::vector<qint64>> toRound;
    for (const auto& [table, t] : tables) {
        clear.use(t.kinds);
        PreparedStatement unclear(db, QString("SELECT rowid FROM %1 WHERE %2(%3)")
                                          .arg(quoted(table), QLatin1String(kClearFunction), t.columns.join(", ")));
        PreparedStatement broken(db, QString("SELECT 1 FROM %1 WHERE rowid = ?1 AND (%2)")
                                         .arg(quoted(table), t.problems.join(" OR ")));
        while (unclear.step()) {
            const qint64 row = unclear.int64(0);
            broken.bind(1, row);
            if (broken.step()) {
                const QStringList wrong = wrongTypes(db, 3);
                throw std::runtime_error(
                    (wrong.isEmpty() ? QString("row %1 of %2 holds a number with more digits than its column takes")
                                           .arg(QString::number(row), table)
                                     : wrong.join("; "))
                        .toStdString());
            }
            broken.reset();
            if (!t.roundings.isEmpty())
                toRound[table].push_back(row);
        }
    }
    for (const auto& [table, rows] : toRound) {
        const TableCheck& t = tables.at(table);
        PreparedStatement round(db, QString("UPDATE %1 SET %2 WHERE rowid = ?1 AND (%3)")
                                        .arg(quoted(table), t.roundings.join(", "), t.unrounded.join(" OR ")));
        for (const qint64 row : rows) {
            round.bind(1, row).step();
            round.reset();
        }
    }
}

QStringList wrongTypes(sqlite3* db, int limit)
{
    QList<NumberColumn> numbers;
    QList<DateColumn> dates;
    readColumns(db, numbers, dates);
    QStringList found;
    auto scan = [&](const QString& table, const QString& column, const QString& problem, const char* type) {
        PreparedStatement rows(db, QString("SELECT rowid, quote(%1) FROM %2 WHERE %1 IS NOT NULL AND %3 LIMIT %4")
                                       .arg(quoted(column), quoted(table), problem)
                                       .arg(limit - found.size()));
        while (rows.step())
            found << QString("row %1 of %2: %3 holds %4, which is no %5")
                         .arg(rows.text(0), table, column, rows.text(1).left(40), QLatin1String(type));
    };
    for (const NumberColumn& c : numbers)
        if (found.size() < limit)
            scan(c.table, c.column, isNotANumber(quoted(c.column)), "NUMBER");
    for (const DateColumn& c : dates)
        if (found.size() < limit)
            scan(c.table, c.column, isNotADate(quoted(c.column)), "DATE");
    return found;
}

} // namespace db::sqlite
