
/*
 * Implements the SQL vocabulary: a marker search that ignores quoted text, quoting by doubling the
 * quote character, and the session statements. Each session statement runs on a short-lived query
 * that names the given database component. openSession runs the role statement, then the national
 * settings block, then setCompany, and stops at the first one that throws.
 */
#include "platform/config/settings.h"
#include "platform/db/query.h"
#include "suite/sql_vocabulary.h"

namespace morva::sql {

namespace {

// The line with its quoted literals and names blanked out.
QString outsideQuotes(const QString& line)
{
    QString out;
    out.reserve(line.size());
    QChar quote;
    // A doubled quote inside a literal closes it and reopens it at once, so 'a''b' stays blanked;
    // the output keeps the input's length.
    for (const QChar ch : line) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            out += QLatin1Char(' ');
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
            out += QLatin1Char(' ');
        } else {
            out += ch;
        }
    }
    return out;
}

QString quoted(const QString& text, QChar quote)
{
    QString doubled = text;
    // Example: O'Brien with the single quote becomes 'O''Brien'.
    doubled.replace(quote, QString(2, quote));
    return quote + doubled + quote;
}

void exec(const QString& databaseName, const QString& sql)
{
    db::Query q;
    q.setDatabaseName(databaseName);
    q.setSqlText(sql);
    q.execSQL();
}

} // namespace

int markerLine(const QStringList& lines, const QString& marker)
{
    for (int i = int(lines.size()) - 1; i >= 1; --i)
        if (outsideQuotes(lines[i]).contains(marker))
            return i;
    return -1;
}

QString sqlLiteral(const QString& value)
{
    return quoted(value, u'\'');
}

QString quotedIdentifier(const QString& name)
{
    return quoted(name, u'"');
}

void openSession(const QString& databaseName, double company, bool withRole)
{
    if (withRole)
        exec(databaseName, "SET ROLE " + config::roleName() + " IDENTIFIED BY " + config::rolePassword());
    exec(databaseName, QStringLiteral("BEGIN MORVA.SET_NLS_PARAMETERS; END;"));
    setCompany(databaseName, company);
}

void setCompany(const QString& databaseName, double company)
{
    db::Query q;
    q.setDatabaseName(databaseName);
    q.setSqlText(QStringLiteral("BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:empresa); END;"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    q.execSQL();
}

namespace {

// A query, not a block: a call made just after the server ended the session then reads on a
// new session, as the screens' other queries do, where a block would fail with the old one.
void callWithText(const QString& databaseName, const QString& routine, const QString& value)
{
    db::Query q;
    q.setDatabaseName(databaseName);
    // The routine's result is read and discarded, and the query is closed at once.
    q.setSqlText("SELECT " + routine + "(:valor) RESULTADO FROM DUAL");
    q.paramByName(QStringLiteral("valor")).setAsString(value);
    q.open();
    q.close();
}

} // namespace

void setProgram(const QString& databaseName, const QString& program)
{
    callWithText(databaseName, QStringLiteral("MORVA.PKG_AUDITORIA.SET_PROGRAMA"), program);
}

void setOpening(const QString& databaseName, const QString& opening)
{
    callWithText(databaseName, QStringLiteral("MORVA.PKG_AUDITORIA.SET_ABERTURA"), opening);
}

} // namespace morva::sql
