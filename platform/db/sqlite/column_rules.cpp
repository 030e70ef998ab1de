#include "platform/db/sqlite/column_rules.h"

#include "platform/db/sqlite/prepared_statement.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>

namespace db::sqlite {

namespace {

struct NumberColumn {
    QString table;
    QString column;
    int precision = 0;
    int scale = 0;
};

QString quoted(const QString& name)
{
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

QList<NumberColumn> numberColumns(sqlite3* db)
{
    static const QRegularExpression type(R"(^\s*NUMBER\s*\(\s*(\d+)\s*(?:,\s*(-?\d+)\s*)?\)\s*$)",
                                         QRegularExpression::CaseInsensitiveOption);
    QList<NumberColumn> out;
    PreparedStatement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    QStringList names;
    while (tables.step())
        names << tables.text(0);
    for (const QString& table : names) {
        PreparedStatement info(db, "SELECT name, type FROM pragma_table_info(?1)");
        info.bind(1, table);
        while (info.step()) {
            const auto m = type.match(info.text(1));
            if (!m.hasMatch())
                continue;
            const int precision = m.captured(1).toInt();
            const int scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            if (precision < 1 || precision > 38 || scale < 0 || scale > precision)
                continue; // Oracle's odd forms (negative scale, scale past precision) are left alone
            out.push_back({table, info.text(0), precision, scale});
        }
    }
    return out;
}

QString rulesFor(const NumberColumn& c)
{
    const QString t = quoted(c.table), col = quoted(c.column);
    const QString name = "ora_number_" + c.table + "_" + c.column;
    const QString rounded = QString("round(NEW.%1, %2)").arg(col).arg(c.scale);
    const QString limit = "1e" + QString::number(c.precision - c.scale);
    const QString check =
        QString("SELECT CASE WHEN typeof(NEW.%1) NOT IN ('integer', 'real') THEN "
                "RAISE(ABORT, 'ORA-01722: invalid number') WHEN abs(%2) >= %3 THEN "
                "RAISE(ABORT, 'ORA-01438: value larger than specified precision allowed for "
                "this column') END;")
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

} // namespace

void installColumnRules(sqlite3* db)
{
    QString sql;
    for (const NumberColumn& c : numberColumns(db))
        sql += rulesFor(c);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

} // namespace db::sqlite
