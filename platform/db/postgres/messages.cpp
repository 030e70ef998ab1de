// PostgreSQL's failures in Oracle's form: the SQLSTATE picks Oracle's code, the error fields
// name the object in SCHEMA.OBJECT form.
#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/oracle_errors.h"

#include <cstring>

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

// The server's SQLSTATE, exactly or by its class (the first two characters), and the error it
// is in Oracle's words; errorOf refines some by what the server says besides.
struct StateError {
    const char* state;
    OraError error;
};
constexpr StateError kStateErrors[] = {
    {"23505", OraError::UniqueViolated},
    {"23502", OraError::NullInserted},
    {"23503", OraError::ParentKeyNotFound},
    {"23514", OraError::CheckViolated},
    {"22001", OraError::ValueTooLarge},
    {"22003", OraError::PrecisionExceeded},
    {"22012", OraError::DivisorIsZero},
    {"22P02", OraError::InvalidNumber},
    {"22018", OraError::InvalidNumber},
    {"22007", OraError::LiteralMismatch},
    {"22008", OraError::LiteralMismatch},
    {"42P01", OraError::NoSuchTable},
    {"42703", OraError::InvalidIdentifier},
    {"42883", OraError::InvalidIdentifier},
    {"42702", OraError::AmbiguousColumn},
    {"42P09", OraError::AmbiguousColumn},
    {"42804", OraError::InconsistentTypes},
    {"42846", OraError::InconsistentTypes},
    {"42501", OraError::InsufficientPrivileges},
    {"40P01", OraError::Deadlock},
    {"40001", OraError::CannotSerialize},
    {"55P03", OraError::ResourceBusy},
    {"57014", OraError::Cancelled},
    {"28P01", OraError::LogonDenied},
    {"28000", OraError::LogonDenied},
    {"08", OraError::ConnectionLost},
    {"57P01", OraError::ConnectionLost},
    {"57P02", OraError::ConnectionLost},
    {"57P03", OraError::ConnectionLost},
    {"53100", OraError::DiskFull},
};

OraError errorOf(const QString& sqlState)
{
    for (const StateError& s : kStateErrors)
        if (std::strlen(s.state) == 2 ? sqlState.startsWith(QLatin1String(s.state))
                                      : sqlState == QLatin1String(s.state))
            return s.error;
    return OraError::StoreMessage;
}

} // namespace

Error postgresError(const ServerFailure& f, StatementKind kind)
{
    if (f.message.startsWith("ORA-"))
        return Error::fromOracleMessage(f.message);
    const OraError error = errorOf(f.sqlState);
    switch (error) {
    case OraError::UniqueViolated: {
        // Named as the embedded store names it, by table and key columns: "Key (a, b)=(...)";
        // only the names are read, never the values.
        const qsizetype open = f.detail.indexOf("Key (");
        const qsizetype close = open < 0 ? -1 : f.detail.indexOf(")=(", open);
        if (close > open && !f.table.isEmpty()) {
            QStringList columns = f.detail.mid(open + 5, close - open - 5).split(',');
            for (QString& c : columns)
                c = c.trimmed().remove('"').toUpper();
            return oraError(error, upperPath(f, f.table) + "." + columns.join(','));
        }
        return oraError(error, upperPath(f, f.constraint));
    }
    case OraError::NullInserted: {
        QStringList parts;
        for (const QString& p : {f.schema, f.table, f.column})
            if (!p.isEmpty() && p != "public")
                parts << p.toUpper();
        return oraError(error, "\"" + parts.join("\".\"") + "\"");
    }
    case OraError::ParentKeyNotFound:
        // The parent's side (a delete, or an update of a key rows still reference) is told by the
        // detail, "is still referenced from table"; the primary message never says so.
        return oraError(kind == StatementKind::Delete || f.detail.contains("still referenced")
                                || f.message.startsWith("update or delete on table")
                            ? OraError::ChildRecordFound
                            : error);
    case OraError::CheckViolated:
        // The checks of the domains that keep results of schema ora within Oracle's limits.
        if (f.schema == "ora" && f.constraint == "ora_number_range")
            return oraError(OraError::NumericOverflow);
        if (f.schema == "ora" && f.constraint == "ora_text_length")
            return oraError(OraError::TextTooLong);
        return oraError(error, upperPath(f, f.constraint));
    case OraError::InvalidNumber:
        return oraError(f.message.contains("timestamp") || f.message.contains("date") ? OraError::LiteralMismatch
                                                                                      : error);
    case OraError::InvalidIdentifier: {
        if (f.sqlState == "42703")
            return oraError(error, missingColumn(f.message));
        if (f.message.startsWith("operator"))
            return oraError(OraError::InconsistentTypes);
        // A missing function may be named only unquoted: function name(args) does not exist.
        const QString name = quotedIn(f.message);
        const QString fn = name.isEmpty() ? f.message.section(' ', 1, 1).section('(', 0, 0) : name;
        return oraError(error, "\"" + fn.toUpper() + "\"");
    }
    case OraError::StoreMessage:
        return oraError(error, f.message);
    default:
        return oraError(error);
    }
}

} // namespace db::dialect
