#include "platform/db/sqlite/column_rules.h"

#include "platform/db/oracle_errors.h"
#include "platform/db/sqlite/prepared_statement.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>
#include <sqlite3.h>
#include <stdexcept>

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

} // namespace

void enforceColumnRules(sqlite3* db)
{
    QList<NumberColumn> numbers;
    QList<DateColumn> dates;
    readColumns(db, numbers, dates);
    std::map<QString, QStringList> problems, roundings, unrounded;
    for (const NumberColumn& c : numbers) {
        problems[c.table] << QString("(%1 IS NOT NULL AND %2)").arg(quoted(c.column), breaksNumberRule(c));
        if (c.precision > 0) {
            const QString rounded = QString("round(%1, %2)").arg(quoted(c.column)).arg(c.scale);
            roundings[c.table] << QString("%1 = %2").arg(quoted(c.column), rounded);
            // A whole number needs no rounding, and is most of the values of most columns.
            unrounded[c.table] << QString("(typeof(%1) = 'real' AND %1 <> %2)").arg(quoted(c.column), rounded);
        }
    }
    for (const DateColumn& c : dates)
        problems[c.table] << QString("(%1 IS NOT NULL AND %2)").arg(quoted(c.column), isNotADate(quoted(c.column)));
    for (const auto& [table, conditions] : problems) {
        PreparedStatement found(db, QString("SELECT rowid FROM %1 WHERE %2 LIMIT 1").arg(quoted(table), conditions.join(" OR ")));
        if (!found.step())
            continue;
        const QStringList wrong = wrongTypes(db, 3);
        throw std::runtime_error(
            (wrong.isEmpty() ? QString("row %1 of %2 holds a number with more digits than its column takes")
                                   .arg(found.text(0), table)
                             : wrong.join("; "))
                .toStdString());
    }
    for (const auto& [table, sets] : roundings)
        PreparedStatement(db, QString("UPDATE %1 SET %2 WHERE %3")
                                  .arg(quoted(table), sets.join(", "), unrounded[table].join(" OR ")))
            .step();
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
