/*
 * Implements OracleDb, which runs Oracle SQL through the dialect adapter. By default it uses an
 * in-memory SQLite database with the dialect's functions registered. Built with MORVA_SERVER_LANE,
 * it uses one PostgreSQL connection shared by the process, with a fresh schema for each instance.
 * Every method chooses the server path when m_server is set and uses m_db otherwise. On SQLite the
 * queries are translated first, and every result row becomes a '|'-joined string so that tests
 * compare plain text.
 */
#include "support_dialect.h"

#include "platform/db/types.h"

#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/postgres/postgres_store.h"
#ifdef MORVA_SERVER_LANE
#include "tests/support/support_server.h"
#endif

#include <QRegularExpression>
#include <sqlite3.h>

namespace testdialect {

namespace {

// Set-up written for the embedded store (schema__object, Oracle's column types) as the server
// reads it: each schema named is made afresh, its objects become schema.object.
[[maybe_unused]] QString serverSetUp(const QString& sql)
{
    // Group 1 is a name that starts with morva and group 2 is the object after the double
    // underscore; the lazy \w*? splits at the first __ that follows, so morva_x__item gives
    // morva_x and item.
    static const QRegularExpression storeName(R"(\b(morva\w*?)__(\w+))");
    QStringList schemas;
    auto it = storeName.globalMatch(sql);
    while (it.hasNext()) {
        const QString s = it.next().captured(1);
        // Each schema is kept once, in the order first seen, so it is dropped and created only
        // once.
        if (!schemas.contains(s))
            schemas << s;
    }
    QString out;
    // Dropping with CASCADE before creating means a schema left over from an earlier run is
    // replaced, not added to.
    for (const QString& s : schemas)
        out += QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1;").arg(s);
    // Rewrites each schema__object as schema.object, then passes the whole script through
    // postgresDdl.
    return out + db::dialect::postgresDdl(QString(sql).replace(storeName, "\\1.\\2"));
}

} // namespace

OracleDb::OracleDb(const char* schema)
{
#ifdef MORVA_SERVER_LANE
    // One connection for the process: logging in costs more than a case.
    static std::unique_ptr<db::StoreConnection> connection = testserver::connect();
    // Counts instances across the process; after the increment, serial - 1 is the previous
    // instance's schema, so the second instance drops case_1 and creates case_2.
    static int serial = 0;
    m_server = connection.get();
    // A case that ended inside a transaction would leave the shared connection in it, so rolling
    // back first keeps that case's changes out of this one.
    if (m_server->inTransaction())
        m_server->rollback();
    // Resets the shared context so that settings from an earlier case do not carry over, then pins
    // the same user and clock that the SQLite path uses.
    m_server->context() = db::ServerContext();
    m_server->context().userName = "TESTER";
    m_server->context().pinnedClock = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0));
    const QString own = QStringLiteral("case_%1").arg(++serial);
    // The new schema comes first in search_path, so unqualified names in the case resolve to it.
    exec(QStringLiteral("DROP SCHEMA IF EXISTS case_%1 CASCADE; CREATE SCHEMA %2;"
                        " SET search_path = %2, public, ora, pg_catalog, oracle")
             .arg(serial - 1).arg(own).toUtf8().constData());
    if (schema)
        exec(serverSetUp(schema).toUtf8().constData());
    // The server lane ends here with m_db still null, so the destructor closes nothing.
    return;
#endif
    sqlite3_open(":memory:", &m_db);
    // Makes SQLite calls return extended result codes instead of only the primary ones.
    sqlite3_extended_result_codes(m_db, 1);
    m_ctx.userName = "TESTER";
    m_ctx.pinnedClock = QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0));
    // The functions receive the address of m_ctx, so changes made through context() reach them;
    // the class is not copyable, so the functions are never left pointing at another object's
    // context.
    db::dialect::registerFunctions(m_db, &m_ctx);
    // SQLite leaves foreign keys off by default. dual and ora_sequence exist before the caller's
    // schema runs, so that schema can use them.
    exec("PRAGMA foreign_keys=ON;"
         "CREATE TABLE dual(dummy TEXT); INSERT INTO dual VALUES('X');"
         "CREATE TABLE ora_sequence(name TEXT PRIMARY KEY, next_value INTEGER NOT NULL,"
         " increment INTEGER NOT NULL DEFAULT 1);");
    if (schema)
        exec(schema);
}

OracleDb::~OracleDb()
{
    if (m_db)
        sqlite3_close(m_db);
}

void OracleDb::exec(const char* sql)
{
    if (m_server) {
        db::postgres::execNative(*m_server, QString::fromUtf8(sql));
        return;
    }
    char* err = nullptr;
    // sqlite3_exec runs every statement in the text and stops at the first error; the message it
    // allocates must be released with sqlite3_free.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err);
        sqlite3_free(err);
        throw db::Error("set-up: " + msg);
    }
}

QStringList OracleDb::serverRows(const QString& oracleSql, const QVariantList& binds)
{
    auto st = m_server->prepare(oracleSql);
    // Binds are numbered from 1, so ?1 takes binds[0].
    for (int n = 1; n <= binds.size(); ++n)
        st->bind(n, binds[n - 1]);
    QStringList out;
    while (st->step()) {
        QStringList cols;
        for (int c = 0; c < st->columnCount(); ++c) {
            const QVariant v = st->value(c);
            cols << (v.isNull() ? QStringLiteral("<null>") : db::numberText(v));
        }
        out << cols.join('|');
    }
    return out;
}

QStringList OracleDb::rows(const QString& oracleSql)
{
    if (m_server)
        return serverRows(oracleSql, {});
    return sqliteRows(*db::dialect::translate(oracleSql, db::dialect::sqliteBackend()), {});
}

QStringList OracleDb::rows(const QString& oracleSql, const QVariantList& binds)
{
    if (m_server)
        return serverRows(oracleSql, binds);
    const auto& backend = db::dialect::sqliteBackend();
    // For each bind number n, nullMask asks whether the value will be NULL: a number past the
    // list, a null QVariant and empty text all count, the same test sqliteRows applies when it
    // binds.
    const db::dialect::NullMask mask = db::dialect::nullMask(*db::dialect::translate(oracleSql, backend), [&](int n) {
        return n > binds.size() || binds[n - 1].isNull() || binds[n - 1].toString().isEmpty();
    });
    return sqliteRows(*db::dialect::translatePlanned(oracleSql, backend, mask), binds);
}

QStringList OracleDb::sqliteRows(const db::dialect::Translation& tr, const QVariantList& binds)
{
    QStringList out;
    for (const std::string& text : tr.statements) {
        // Only the last statement's rows are returned, so each statement starts from an empty
        // list.
        out.clear();
        sqlite3_stmt* s = nullptr;
        // Builds the error while the connection's message is still current, then finalizes s
        // before throwing; s may still be null if prepare failed.
        auto fail = [&] {
            const db::Error error = db::dialect::storeError(
                QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db), tr.kind,
                QString::fromStdString(text), m_db);
            sqlite3_finalize(s);
            throw error;
        };
        if (sqlite3_prepare_v2(m_db, text.c_str(), -1, &s, nullptr) != SQLITE_OK)
            fail();
        // Binding stops at the smaller of the values given and the statement's parameter count, so
        // extra values are ignored and unbound parameters stay NULL.
        for (int n = 1; n <= std::min(int(binds.size()), sqlite3_bind_parameter_count(s)); ++n) {
            const QVariant& v = binds[n - 1];
            // Empty text binds NULL, because Oracle treats an empty string as NULL.
            if (v.isNull() || v.toString().isEmpty()) {
                sqlite3_bind_null(s, n);
            } else if (v.typeId() == QMetaType::QString) {
                const QByteArray utf8 = v.toString().toUtf8();
                sqlite3_bind_text(s, n, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else {
                // Every value that is not a string, integers included, is bound as a double.
                sqlite3_bind_double(s, n, v.toDouble());
            }
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // A double leaves the store as the engine reads it: within NUMBER's range, 15 digits.
                if (sqlite3_column_type(s, c) == SQLITE_FLOAT) {
                    const double d = sqlite3_column_double(s, c);
                    if (db::pastNumberRange(d)) {
                        sqlite3_finalize(s);
                        throw db::Error(1426, QStringLiteral("numeric overflow"));
                    }
                    // Rounding to 15 significant digits first makes 0.1+0.2 print as 0.3.
                    cols << db::numberText(QVariant(db::roundSignificant(d)));
                    continue;
                }
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                // Every other column type is read back as SQLite's text for it.
                cols << (v ? QString::fromUtf8(v) : QStringLiteral("<null>"));
            }
            out << cols.join('|');
        }
        // Stepping ends in DONE only on success; any other code means the step failed.
        if (rc != SQLITE_DONE)
            fail();
        sqlite3_finalize(s);
    }
    return out;
}

QStringList OracleDb::names(const QString& oracleSql)
{
    QStringList out;
    if (m_server) {
        auto st = m_server->prepare(oracleSql);
        for (int c = 0; c < st->columnCount(); ++c)
            out << st->column(c).name;
        return out;
    }
    const auto tr = db::dialect::translate(oracleSql, db::dialect::sqliteBackend());
    sqlite3_stmt* s = nullptr;
    // Only the last translated statement is prepared, and preparing it is enough for SQLite to
    // report the column names without running it.
    if (sqlite3_prepare_v2(m_db, tr->statements.back().c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(m_db)));
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(s, c));
        // Unquoted names are upper-cased as Oracle reports them; names that the SQL quoted keep
        // their case.
        out << (tr->quotedNames.contains(name) ? name : name.toUpper());
    }
    sqlite3_finalize(s);
    return out;
}

QString OracleDb::value(const QString& oracleSql)
{
    const QStringList r = rows(oracleSql);
    // Zero rows and several rows are both errors, so a test cannot pass on an empty result.
    if (r.size() != 1)
        throw db::Error(QStringLiteral("expected one row, got %1").arg(r.size()));
    return r.front();
}

} // namespace testdialect
