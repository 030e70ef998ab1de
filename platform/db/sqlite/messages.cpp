// SQLite's failures in Oracle's form: the result code or the message picks Oracle's error, the
// message names the object, with store names turned back into SCHEMA.OBJECT.
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/dialect/names.h"
#include "platform/db/oracle_errors.h"

#include <QRegularExpression>
#include <QStringList>
#include <cerrno>

#include <sqlite3.h>

namespace db::dialect {

namespace {

// "morva_fro__equipamento.codigo" → {"MORVA_FRO", "EQUIPAMENTO", "CODIGO"}.
QStringList qualifiedParts(const QString& storeColumn)
{
    QStringList parts;
    QString table = storeColumn.trimmed();
    QString column;
    const int dot = table.lastIndexOf('.');
    if (dot >= 0) {
        column = table.mid(dot + 1);
        table = table.left(dot);
    }
    if (table.startsWith("main.") || table.startsWith("temp."))
        table = table.mid(5);
    parts = oracleName(table).split('.');
    if (!column.isEmpty())
        parts << column.toUpper();
    return parts;
}

QString quotedPath(const QStringList& parts)
{
    return "\"" + parts.join("\".\"") + "\"";
}

// Every store name in a free text back to SCHEMA.OBJECT.
QString withOracleNames(QString text)
{
    static const QRegularExpression re(R"(\b((\w+?)__\w+))");
    QString out;
    qsizetype at = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!detail::isKnownSchema(m.captured(2).toStdString()))
            continue;
        out += text.mid(at, m.capturedStart() - at) + oracleName(m.captured(1).toLower());
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

QString after(const QString& msg, const QString& prefix)
{
    return msg.mid(prefix.size()).trimmed();
}

// SQLite says only that a foreign key failed. An update of a table that references no other can
// only have changed a key that rows still reference (the parent's side); unknown counts as a
// table that references another.
bool referencesAnother(sqlite3* db, const QString& table)
{
    if (!db || table.isEmpty())
        return true;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM pragma_foreign_key_list(?1)", -1, &s, nullptr) != SQLITE_OK)
        return true;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const bool references = sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) > 0;
    sqlite3_finalize(s);
    return references;
}

// SQLite's result codes for failures of the file rather than of the statement.
struct FileFailure {
    int primary;
    OraError error;
};
constexpr FileFailure kFileFailures[] = {
    {SQLITE_BUSY, OraError::DatabaseInUse},
    {SQLITE_LOCKED, OraError::DatabaseInUse},
    {SQLITE_CORRUPT, OraError::BlockCorrupted},
    {SQLITE_NOTADB, OraError::BlockCorrupted},
    {SQLITE_READONLY, OraError::ReadOnlyDatabase},
    {SQLITE_FULL, OraError::DiskFull},
    {SQLITE_IOERR, OraError::IoError},
    {SQLITE_CANTOPEN, OraError::UnknownConnectIdentifier},
};

// SQLite reports most failures of a statement with one code (SQLITE_ERROR); its message tells
// them apart, by how it starts or, for syntax errors, by the words it holds.
struct MessageFailure {
    const char* words;
    bool contains;
    OraError error;
};
constexpr MessageFailure kMessageFailures[] = {
    {"no such table:", false, OraError::NoSuchTable},
    {"wrong number of arguments to function", false, OraError::ArgumentCount},
    {"ambiguous column name:", false, OraError::AmbiguousColumn},
    {"datatype mismatch", false, OraError::InvalidNumber},
    // The store's words would quote the translated text (near "?1"), which the user never wrote.
    {"syntax error", true, OraError::SyntaxError},
    {"unrecognized token", false, OraError::SyntaxError},
    {"incomplete input", false, OraError::SyntaxError},
};

} // namespace

QString targetTable(const QString& sql)
{
    static const QRegularExpression re(
        R"(^\s*(?:INSERT\s+(?:OR\s+\w+\s+)?INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM)\s+"?([\w.]+))",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}


Error storeError(const QString& msg, int code, StatementKind kind, const QString& statement, sqlite3* db)
{
    if (msg.startsWith("ORA-"))
        return Error::fromOracleMessage(msg);
    const int primary = code & 0xff;
    // Failures of the file rather than of the statement, in the codes a person and
    // MORVA.PKG_ERRO.MENSAGEM_ERRO can act on.
    for (const FileFailure& f : kFileFailures) {
        if (f.primary != primary)
            continue;
        // A write the disk had no room for (the journal, the shared memory file) is a full disk.
        if (primary == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC)
            return oraError(OraError::DiskFull);
        // The file is there but its disk or folder takes no writes (its log and shared memory
        // files cannot be made): the database is read-only, not missing.
        if (primary == SQLITE_CANTOPEN && db
            && (sqlite3_db_readonly(db, "main") == 1 || sqlite3_system_errno(db) == EROFS
                || sqlite3_system_errno(db) == EACCES))
            return oraError(OraError::ReadOnlyDatabase);
        return oraError(f.error, msg);
    }
    if (primary == SQLITE_CONSTRAINT || msg.contains("constraint failed")) {
        if (msg.startsWith("UNIQUE constraint failed:") || code == SQLITE_CONSTRAINT_PRIMARYKEY ||
            code == SQLITE_CONSTRAINT_UNIQUE) {
            QString what = msg.section(':', 1).trimmed();
            QString name;
            if (what.startsWith("index '")) {
                name = oracleName(what.mid(7).chopped(1));
            } else {
                const QStringList columns = what.split(',', Qt::SkipEmptyParts);
                QStringList names;
                QString table;
                for (const QString& c : columns) {
                    const QStringList parts = qualifiedParts(c);
                    names << parts.back();
                    table = parts.mid(0, parts.size() - 1).join('.');
                }
                name = table + "." + names.join(',');
            }
            return oraError(OraError::UniqueViolated, name);
        }
        if (msg.startsWith("NOT NULL constraint failed:"))
            return oraError(OraError::NullInserted,
                            quotedPath(qualifiedParts(after(msg, "NOT NULL constraint failed:"))));
        if (msg.startsWith("CHECK constraint failed:")) {
            const QString name = after(msg, "CHECK constraint failed:");
            const QString table = targetTable(statement);
            if (name.startsWith("len_", Qt::CaseInsensitive)) {
                const QString column = name.mid(4);
                const QStringList parts =
                    table.isEmpty() ? QStringList{column.toUpper()}
                                    : qualifiedParts(table + "." + column);
                return oraError(OraError::ValueTooLargeFor, quotedPath(parts));
            }
            const QStringList tableParts = table.isEmpty() ? QStringList() : qualifiedParts(table);
            const QString schema = tableParts.size() > 1 ? tableParts.front() + "." : QString();
            return oraError(OraError::CheckViolated, schema + name.toUpper());
        }
        if (msg.startsWith("FOREIGN KEY constraint failed") ||
            code == SQLITE_CONSTRAINT_FOREIGNKEY) {
            return oraError(kind == StatementKind::Delete
                                    || (kind == StatementKind::Update && !referencesAnother(db, targetTable(statement)))
                                ? OraError::ChildRecordFound
                                : OraError::ParentKeyNotFound);
        }
    }
    if (msg.startsWith("no such column:"))
        return oraError(OraError::InvalidIdentifier, quotedPath(qualifiedParts(after(msg, "no such column:"))));
    if (msg.startsWith("no such function:"))
        return oraError(OraError::InvalidIdentifier,
                        quotedPath(oracleName(after(msg, "no such function:")).split('.')));
    for (const MessageFailure& f : kMessageFailures)
        if (f.contains ? msg.contains(QLatin1String(f.words)) : msg.startsWith(QLatin1String(f.words)))
            return oraError(f.error);
    return oraError(OraError::StoreMessage, withOracleNames(msg));
}

} // namespace db::dialect
