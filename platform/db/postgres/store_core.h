#pragma once
// What the server store's sources share: a connection's core (its libpq handle, its session's
// settings, its prepared statements and the cursors of its reading transaction), the parts of a
// prepared statement, and libpq's results as the store reads them. Each job is in a source of
// its own: server_text.cpp, session_settings.cpp, store_statement.cpp, store_connection.cpp.
#include "platform/db/dialect.h"
#include "platform/db/postgres/postgres_store.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace db::postgres::detail {

using dialect::StatementKind;
using dialect::Translation;

// Type numbers of the server's built-in types.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700,
    kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
    kTimestampTz = 1184, kNumeric = 1700,
};

[[noreturn]] void notConnected();

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

inline ResultPtr wrap(PGresult* r)
{
    return ResultPtr(r, &PQclear);
}

inline QString field(const PGresult* r, int code)
{
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

Error failure(PGconn* conn, const PGresult* r, StatementKind kind);

inline bool ok(const PGresult* r)
{
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

// ?1, ?2, ... of the translation as $1, $2, ...; quoted text and names are left alone.
std::string withServerMarkers(const std::string& sql, int& highest, std::vector<bool>& used);

// Markers the text does not use still need a type; the server infers the others.
std::vector<Oid> markerTypes(int params, const std::vector<bool>& used);

struct Part {
    std::string name;     // of the server's prepared statement; empty: run as text
    std::string text;
    int params = 0;
    // Literals the text takes as parameters, so that they reach neither the server's log of a
    // failed statement nor its list of running ones.
    std::vector<QByteArray> literals;
};

// The text with each quoted literal as a parameter $1, $2, ... whose value goes to values.
std::string literalsAsParameters(const std::string& sql, std::vector<QByteArray>& values);

struct Prepared {
    QString sql;       // as the caller wrote it, to prepare it again on a new connection
    int generation = 0; // of the connection its parts were prepared on
    // The null mask of the optional filters' binds it is planned for; none for the text as
    // written, which describes the columns.
    std::optional<dialect::NullMask> plan;
    std::shared_ptr<const Translation> translation;
    std::vector<Part> parts;
    std::vector<ColumnInfo> columns;
    bool query = false;
    std::vector<Oid> markerTypes; // as the server settled them, for the cursor's DECLARE
};

class Statement;
class Connection;

// What a connection was opened with, to open it again after the server dropped it. The
// password stays in memory for that alone: it is never logged or shown.
struct Login {
    QByteArray where, user, secret;
};

// Shared by the connection and its statements, so a statement that outlives its connection
// fails cleanly instead of touching a closed handle.
struct Core {
    PGconn* conn = nullptr;
    ServerContext ctx;
    Login login;
    Connection* owner = nullptr;   // for the connection hooks of a reconnection
    int generation = 0;            // connections opened so far, less one
    bool callerBegan = false;      // a transaction of the caller's is open, or was when lost
    bool farewell = false;         // the server said it ends the session (FATAL while idle)
    std::unordered_map<QString, std::shared_ptr<Prepared>> cache;
    int nextName = 0;
    QString sentSettings;
    // Queries outside a transaction read through server cursors, a page at a time, in a
    // transaction of the store's own; anything else on the connection ends it first
    // (endReads), and the cursors it held resume where they were. Once no cursor is left it
    // ends when control returns to the event loop, so that the queries of one event share it.
    bool reading = false;
    std::vector<Statement*> readers;
    int nextCursor = 0;
    std::vector<std::string> pendingCloses; // of cursors read to their end, sent with the next command
    // The values of sessionSettings() as the last block left them; null for one never set.
    std::vector<std::optional<QByteArray>> kept;
    // A reading transaction left idle (a screen open on its first page) holds back the server's
    // cleanup of old row versions and the DDL of other sessions: past idleReadLimit() it ends,
    // and its cursors resume at their next step. Without an event loop it ends as soon as no
    // cursor is left.
    std::unique_ptr<QTimer> idleReads;

    void scheduleEndOfReads();

    // A command of the reading transaction (FETCH, MOVE), after the closes pending.
    ResultPtr readCommand(const std::string& sql);

    ~Core() { close(); }

    bool isOpen() const { return conn != nullptr; }

    void endReads();
    // Parks every cursor the reading transaction held, to resume at its next step.
    void parkReaders();

    // Before a statement outside a transaction of the caller's: a connection the server ended
    // (its session killed, a restart, a failover) is opened again and set up as it was. A
    // transaction's loss is not hidden: its statement fails, and so does its commit.
    void ensureConnected();
    void reconnect();
    // Takes a new connection, listening for the server's farewell on it.
    void adopt(PGconn* fresh);

    void close();

    ResultPtr run(const char* sql, StatementKind kind = StatementKind::Other);

    // A transaction of the caller's; the store's reading one is none.
    bool inTransaction() const;

    QString pinnedClock() const;
    QString settingsKey() const;

    // The session's user, pinned clock and decimal character, as the functions read them.
    void sendSettings();

    // A routine a block calls may change the session's numeric characters (morva.decimal,
    // morva.group) or its roles (morva.roles, comma-separated); the context follows the server.
    void readSettings();

    // After a rollback: the kept settings as the blocks before it left them.
    void restoreKept();

    // The text as written, or planned for a null mask of its optional filters' binds.
    std::shared_ptr<Prepared> prepare(const QString& sql, std::optional<dialect::NullMask> plan = {});

private:
    void prepareParts(Prepared& p);

    void prepareOne(const Part& part, std::vector<Oid> types, StatementKind kind);

    // The N of "... parameter $N" in the server's message, in whatever language; 0 if none.
    static int untypedMarker(const QString& message);

    // The server cuts names to 63 bytes, and an expression's name is its text: the quoted name
    // of the statement it was cut from, when only one fits, else the name in capitals.
    static QString untruncated(const QString& raw, const std::string& text);

    void describe(Prepared& p);

    void remember(const QString& sql, const std::shared_ptr<Prepared>& p);
};

// A statement of the store, run on core.
std::unique_ptr<StoreStatement> makeStatement(std::shared_ptr<Core> core, std::shared_ptr<Prepared> p);

} // namespace db::postgres::detail
