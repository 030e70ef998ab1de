// SQLite's error messages in Oracle's form, with store names turned back into SCHEMA.OBJECT.
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/dialect/names.h"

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
    // Failures of the file rather than of the statement, in the codes a person and
    // MORVA.PKG_ERRO.MENSAGEM_ERRO can act on.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(54, "resource busy: the database is in use by another program");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Error(1578, "data block corrupted: " + msg);
    case SQLITE_READONLY:
        return Error(16000, "database open for read-only access");
    case SQLITE_FULL:
        return Error(1653, "unable to extend: the disk is full");
    case SQLITE_IOERR:
        // A write the disk had no room for (the journal, the shared memory file) is a full disk.
        if (db && sqlite3_system_errno(db) == ENOSPC)
            return Error(1653, "unable to extend: the disk is full");
        return Error(1115, "IO error reading or writing the database file: " + msg);
    case SQLITE_CANTOPEN:
        // The file is there but its disk or folder takes no writes (its log and shared memory
        // files cannot be made): the database is read-only, not missing.
        if (db && (sqlite3_db_readonly(db, "main") == 1 || sqlite3_system_errno(db) == EROFS
                   || sqlite3_system_errno(db) == EACCES))
            return Error(16000, "database open for read-only access");
        return Error(12154, "TNS:could not resolve the connect identifier specified");
    default:
        break;
    }
    const int primary = code & 0xff;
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
            return Error(1, "unique constraint (" + name + ") violated");
        }
        if (msg.startsWith("NOT NULL constraint failed:"))
            return Error(1400, "cannot insert NULL into (" +
                   quotedPath(qualifiedParts(after(msg, "NOT NULL constraint failed:"))) + ")");
        if (msg.startsWith("CHECK constraint failed:")) {
            const QString name = after(msg, "CHECK constraint failed:");
            const QString table = targetTable(statement);
            if (name.startsWith("len_", Qt::CaseInsensitive)) {
                const QString column = name.mid(4);
                const QStringList parts =
                    table.isEmpty() ? QStringList{column.toUpper()}
                                    : qualifiedParts(table + "." + column);
                return Error(12899, "value too large for column " + quotedPath(parts));
            }
            const QStringList tableParts = table.isEmpty() ? QStringList() : qualifiedParts(table);
            const QString schema = tableParts.size() > 1 ? tableParts.front() + "." : QString();
            return Error(2290, "check constraint (" + schema + name.toUpper() + ") violated");
        }
        if (msg.startsWith("FOREIGN KEY constraint failed") ||
            code == SQLITE_CONSTRAINT_FOREIGNKEY) {
            return kind == StatementKind::Delete
                           || (kind == StatementKind::Update && !referencesAnother(db, targetTable(statement)))
                       ? Error(2292, "integrity constraint violated - child record found")
                       : Error(2291, "integrity constraint violated - parent key not found");
        }
    }
    if (msg.startsWith("no such table:"))
        return Error(942, "table or view does not exist");
    if (msg.startsWith("no such column:"))
        return Error(904, quotedPath(qualifiedParts(after(msg, "no such column:"))) +
               ": invalid identifier");
    if (msg.startsWith("no such function:")) {
        const QString name = after(msg, "no such function:");
        return Error(904, quotedPath(oracleName(name).split('.')) + ": invalid identifier");
    }
    if (msg.startsWith("wrong number of arguments to function"))
        return Error(909, "invalid number of arguments");
    if (msg.startsWith("ambiguous column name:"))
        return Error(918, "column ambiguously defined");
    if (msg.startsWith("datatype mismatch"))
        return Error(1722, "invalid number");
    // The store's words would quote the translated text (near "?1"), which the user never wrote.
    if (msg.contains("syntax error") || msg.startsWith("unrecognized token") ||
        msg.startsWith("incomplete input"))
        return Error(900, kSyntaxError);
    return Error(900, withOracleNames(msg));
}

} // namespace db::dialect
