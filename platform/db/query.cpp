/*
 * Runs an SQL text on a database component that the default session finds by name, in one of two
 * ways: as a statement whose rows are dropped (execSQL), or as a cursor that the DataSet base
 * drives through openCursor, fetchRow or fetchPacked, and closeCursor. Changing the database name
 * or the SQL closes the query, drops the store statement and clears the prepared flag; setSql also
 * re-parses the parameters and renames the parameter list. statement() prepares the SQL on first
 * need and records which connection it was prepared on. Unless prepare() was called, the store
 * statement is released after each execSQL and each closed cursor, including when a step throws.
 */
#include "platform/db/query.h"

#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/oracle_errors.h"
#include "platform/db/session.h"
#include "platform/db/store.h"


namespace db {

Query::Query() = default;

Query::~Query()
{
    // A destructor must not let an exception out, so a failing close is swallowed here.
    try {
        close();
    } catch (...) {
    }
}

void Query::setDatabaseName(const QString& name)
{
    close();
    releaseStatement();
    m_keepPrepared = false;
    m_databaseName = name;
}

Database& Query::database() const
{
    // An empty name or an unknown name finds nothing, so either one throws below.
    if (Database* d = Session::defaultSession().findDatabase(m_databaseName))
        return *d;
    throw Error(QString("Database '%1' not found").arg(m_databaseName));
}

void Query::setSql(const QStringList& lines)
{
    close();
    releaseStatement();
    m_keepPrepared = false;
    m_sql = lines;
    m_parsed = parseParams(sqlText());
    m_params.assignNames(m_parsed.names);
}

void Query::setSqlText(const QString& text)
{
    QStringList lines;
    // Empty text gives no lines rather than one empty line. A trailing '\r' is cut, so "a\r\nb"
    // gives ["a", "b"], the same as "a\nb".
    if (!text.isEmpty())
        for (QString line : text.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            lines << line;
        }
    setSql(lines);
}

std::unique_ptr<Query> Query::statementCopy() const
{
    auto copy = std::make_unique<Query>();
    copy->setDatabaseName(m_databaseName);
    // Parsing the same text gives the copy its parameters in this query's order, which lets values
    // be copied by index.
    copy->setSql(m_sql);
    for (int i = 0; i < m_params.count(); ++i)
        copy->m_params[i] = m_params[i]; // the same names, in the same order
    for (const Column& c : declaredFields())
        copy->declareField(c.name, c.type, c.size);
    return copy;
}

void Query::addSql(const QString& line)
{
    setSql(m_sql + QStringList{line});
}

void Query::clearSql()
{
    setSql({});
}

StoreStatement& Query::statement()
{
    if (m_parsed.sql.trimmed().isEmpty())
        throw Error("No SQL statement available");
    Database& db = database();
    StoreConnection& conn = db.connection(); // may open the component's own connection
    // After the component reconnects its handle differs, so a statement prepared on the earlier
    // connection is dropped and prepared again.
    if (m_stmt && m_stmtHandle != db.handle())
        m_stmt.reset();
    if (!m_stmt) {
        try {
            faults::storeCall("prepare");
            m_stmt = conn.prepare(m_parsed.sql);
        } catch (const Error& e) {
            // The store quotes the text it was given, parameters as ?N; the user wrote :name.
            if (e.message().startsWith(oraError(OraError::SyntaxErrorIn).message()))
                throw oraError(OraError::SyntaxErrorIn, sqlText().simplified());
            throw;
        }
        // Set only after a successful prepare, so a failed prepare leaves no statement behind.
        m_stmtHandle = db.handle();
    }
    return *m_stmt;
}

void Query::releaseStatement()
{
    m_stmt.reset();
    m_stmtHandle = 0;
}

void Query::bindParams()
{
    // Binds by position from 1. The first unbound parameter stops the run before any step and is
    // named in the error.
    for (int i = 0; i < m_params.count(); ++i) {
        if (!m_params[i].isBound())
            throw oraError(OraError::VariableNotBound, m_params[i].name());
        m_stmt->bind(i + 1, m_params[i].value());
    }
}

void Query::execSQL()
{
    close();
    StoreStatement& st = statement();
    try {
        // Resetting first makes a statement kept by prepare() start again from the beginning.
        st.reset();
        bindParams();
        // Steps until no row is left, so a SELECT runs here too and its rows are dropped.
        for (;;) {
            faults::storeCall("step");
            if (!st.step())
                break;
        }
        m_rowsAffected = st.rowsAffected();
        st.reset();
    } catch (...) {
        // Without prepare() the statement goes on failure as well, so the next run prepares it
        // fresh.
        if (!m_keepPrepared)
            releaseStatement();
        throw;
    }
    if (!m_keepPrepared)
        releaseStatement();
}

void Query::prepare()
{
    m_keepPrepared = true;
    statement();
}

void Query::unprepare()
{
    m_keepPrepared = false;
    // An open cursor still reads from the statement, so closeCursor releases it instead.
    if (!active())
        releaseStatement();
}

std::vector<DataSet::Column> Query::openCursor()
{
    StoreStatement& st = statement();
    try {
        if (!st.isQuery())
            throw Error("The statement returns no rows; run it with execSQL");
        st.reset();
        bindParams();
    } catch (...) {
        if (!m_keepPrepared)
            releaseStatement();
        throw;
    }
    std::vector<Column> cols;
    const int n = st.columnCount();
    cols.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const ColumnInfo ci = st.column(i);
        cols.push_back({ci.name, ci.type, ci.size});
    }
    m_rowsAffected = 0;
    // Remembers the component registered with, so closeCursor unregisters from that same one.
    m_openedOn = &database();
    m_openedOn->registerDataSet(this);
    return cols;
}

bool Query::fetchRow(std::vector<QVariant>& row)
{
    // Once the statement is released, reads end as if no rows were left.
    if (!m_stmt)
        return false;
    faults::storeCall("step");
    if (!m_stmt->step())
        return false;
    // Fills only as many values as the caller sized the row for.
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = m_stmt->value(int(i));
    return true;
}

// The store's cells packed as they are, without a QVariant each where the store allows.
bool Query::fetchPacked(RowPacker& row)
{
    if (!m_stmt)
        return false;
    faults::storeCall("step");
    if (!m_stmt->step())
        return false;
    for (int i = 0; i < row.count(); ++i)
        if (!row.add(m_stmt->cell(i)))
            row.add(m_stmt->value(i));
    return true;
}

void Query::closeCursor()
{
    if (m_stmt) {
        m_stmt->reset(); // ends the read at once
        if (!m_keepPrepared)
            releaseStatement();
    }
    // Unregisters even when there is no statement.
    if (m_openedOn)
        m_openedOn->unregisterDataSet(this);
    m_openedOn = nullptr;
}

} // namespace db
