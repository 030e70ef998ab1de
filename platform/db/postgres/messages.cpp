// PostgreSQL's failures in Oracle's form: the SQLSTATE picks Oracle's code, the error fields
// name the object in SCHEMA.OBJECT form.
#include "platform/db/postgres/postgres_dialect.h"

namespace db::dialect {

namespace {

QString upperPath(const ServerFailure& f, const QString& last)
{
    QStringList parts;
    if (!f.schema.isEmpty() && f.schema != "public")
        parts << f.schema.toUpper();
    parts << last.toUpper();
    return parts.join('.');
}

// The quoted name inside a message such as: column "x" does not exist.
QString quotedIn(const QString& message)
{
    const qsizetype open = message.indexOf('"');
    const qsizetype close = open < 0 ? -1 : message.indexOf('"', open + 1);
    return close < 0 ? QString() : message.mid(open + 1, close - open - 1);
}

// The column of "column x does not exist" or "column t.x does not exist" in Oracle's form,
// "T"."X"; the row's place stands in for ROWID, so it is named ROWID.
QString missingColumn(const QString& message)
{
    QString name = message;
    if (name.startsWith("column ") && name.endsWith(" does not exist"))
        name = name.mid(7, name.size() - 7 - 15);
    else
        name = quotedIn(message);
    QStringList parts = name.remove('"').split('.');
    for (QString& p : parts)
        p = p == "ctid" ? QStringLiteral("ROWID") : p.toUpper();
    return "\"" + parts.join("\".\"") + "\"";
}

} // namespace

Error postgresError(const ServerFailure& f, StatementKind kind)
{
    if (f.message.startsWith("ORA-"))
        return Error::fromOracleMessage(f.message);
    const QString& s = f.sqlState;
    if (s == "23505") {
        // Named as the embedded store names it, by table and key columns: "Key (a, b)=(...)";
        // only the names are read, never the values.
        const qsizetype open = f.detail.indexOf("Key (");
        const qsizetype close = open < 0 ? -1 : f.detail.indexOf(")=(", open);
        if (close > open && !f.table.isEmpty()) {
            QStringList columns = f.detail.mid(open + 5, close - open - 5).split(',');
            for (QString& c : columns)
                c = c.trimmed().remove('"').toUpper();
            return Error(1, "unique constraint (" + upperPath(f, f.table) + "." + columns.join(',')
                                + ") violated");
        }
        return Error(1, "unique constraint (" + upperPath(f, f.constraint) + ") violated");
    }
    if (s == "23502") {
        QStringList parts;
        for (const QString& p : {f.schema, f.table, f.column})
            if (!p.isEmpty() && p != "public")
                parts << p.toUpper();
        return Error(1400, "cannot insert NULL into (\"" + parts.join("\".\"") + "\")");
    }
    // The parent's side (a delete, or an update of a key rows still reference) is told by the
    // detail, "is still referenced from table"; the primary message never says so.
    if (s == "23503")
        return kind == StatementKind::Delete || f.detail.contains("still referenced")
                       || f.message.startsWith("update or delete on table")
                   ? Error(2292, "integrity constraint violated - child record found")
                   : Error(2291, "integrity constraint violated - parent key not found");
    if (s == "23514" && f.schema == "ora") {
        // The checks of the domains that keep results of schema ora within Oracle's limits.
        if (f.constraint == "ora_number_range")
            return Error(1426, "numeric overflow");
        if (f.constraint == "ora_text_length")
            return Error(1489, "result of string concatenation is too long");
    }
    if (s == "23514")
        return Error(2290, "check constraint (" + upperPath(f, f.constraint) + ") violated");
    if (s == "22001")
        return Error(12899, "value too large for column");
    if (s == "22003")
        return Error(1438, "value larger than specified precision allowed for this column");
    if (s == "22012")
        return Error(1476, "divisor is equal to zero");
    if (s == "22P02" || s == "22018")
        return f.message.contains("timestamp") || f.message.contains("date")
                   ? Error(1861, "literal does not match format string")
                   : Error(1722, "invalid number");
    if (s == "22007" || s == "22008")
        return Error(1861, "literal does not match format string");
    if (s == "42P01")
        return Error(942, "table or view does not exist");
    if (s == "42703" || s == "42883") {
        if (s == "42883" && f.message.startsWith("operator"))
            return Error(932, "inconsistent datatypes");
        const QString name = quotedIn(f.message);
        if (s == "42883" && name.isEmpty()) {
            // function name(args) does not exist
            const QString fn = f.message.section(' ', 1, 1).section('(', 0, 0);
            return Error(904, "\"" + fn.toUpper() + "\": invalid identifier");
        }
        if (s == "42703")
            return Error(904, missingColumn(f.message) + ": invalid identifier");
        return Error(904, "\"" + name.toUpper() + "\": invalid identifier");
    }
    if (s == "42702" || s == "42P09")
        return Error(918, "column ambiguously defined");
    if (s == "42804" || s == "42846")
        return Error(932, "inconsistent datatypes");
    if (s == "42501")
        return Error(1031, "insufficient privileges");
    if (s == "40P01")
        return Error(60, "deadlock detected while waiting for resource");
    if (s == "40001")
        return Error(8177, "can't serialize access for this transaction");
    if (s == "55P03")
        return Error(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (s == "57014")
        return Error(1013, "user requested cancel of current operation");
    if (s == "28P01" || s == "28000")
        return Error(1017, "invalid username/password; logon denied");
    if (s.startsWith("08") || s == "57P01" || s == "57P02" || s == "57P03")
        return Error(3113, "end-of-file on communication channel");
    if (s == "53100")
        return Error(1653, "unable to extend: the disk is full");
    return Error(900, f.message);
}

} // namespace db::dialect
