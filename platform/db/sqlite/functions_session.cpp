// Session functions (SYSDATE, USER, sequences) and the installation of every Oracle function
// on a connection.
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/sqlite/function_support.h"
#include "platform/db/sqlite/prepared_statement.h"
#include "platform/db/types.h"

namespace db::dialect {

namespace detail {
namespace {

void sysdate(sqlite3_context* c, int, sqlite3_value**)
{
    const ServerContext* ctx = connectionState(c)->ctx;
    const QDateTime now = ctx ? ctx->now() : QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    resultDate(c, {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
}

void user(sqlite3_context* c, int, sqlite3_value**)
{
    const ServerContext* ctx = connectionState(c)->ctx;
    const QByteArray name = ctx ? ctx->userName.toUtf8() : QByteArray();
    resultText(c, std::string_view(name.constData(), std::size_t(name.size())));
}


void nextval(sqlite3_context* c, int, sqlite3_value** a)
{
    sqlite3* db = sqlite3_context_db_handle(c);
    const std::string_view name = rawText(a[0]);
    std::int64_t value = 0;
    try {
        sqlite::PreparedStatement read(db, "SELECT next_value FROM ora_sequence WHERE name = ?1");
        read.bind(1, QString::fromUtf8(name.data(), qsizetype(name.size())));
        if (!read.step())
            return resultError(c, OraError::NoSuchSequence);
        value = read.int64(0);
    } catch (const std::exception&) {
        return resultError(c, OraError::NoSuchSequence);
    }
    try {
        sqlite::PreparedStatement bump(db, "UPDATE ora_sequence SET next_value = next_value + "
                                           "increment WHERE name = ?1");
        bump.bind(1, QString::fromUtf8(name.data(), qsizetype(name.size()))).step();
    } catch (const std::exception& e) {
        return sqlite3_result_error(c, e.what(), -1);
    }
    connectionState(c)->currval[std::string(name)] = value;
    sqlite3_result_int64(c, value);
}

void currval(sqlite3_context* c, int, sqlite3_value** a)
{
    const std::string name(rawText(a[0]));
    const auto& known = connectionState(c)->currval;
    const auto it = known.find(name);
    if (it == known.end())
        return resultError(c, OraError::CurrvalUndefined, oracleName(QString::fromStdString(name)));
    sqlite3_result_int64(c, it->second);
}

// SYSDATE and USER are fixed for the length of a statement, as in Oracle: deterministic lets
// SQLite evaluate them once per run.
const FunctionDef kFunctions[] = {
    {"ora_sysdate", 0, sysdate, true},
    {"ora_user", 0, user, true},
    {"ora_nextval", 1, nextval, false},
    {"ora_currval", 1, currval, false},
};

void destroyConnectionState(void* p)
{
    delete static_cast<ConnectionState*>(p);
}

void noop(sqlite3_context* c, int, sqlite3_value**)
{
    sqlite3_result_null(c);
}

} // namespace
} // namespace detail

void registerFunctions(sqlite3* db, ServerContext* ctx)
{
    using namespace detail;
    auto* state = new ConnectionState;
    state->ctx = ctx;
    // A double-quoted name that names nothing must fail as in Oracle, not become a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // This function owns the state: SQLite destroys it when the connection closes or when
    // the functions are installed again (after which only the new state is referenced).
    if (sqlite3_create_function_v2(db, "ora_session", 0, SQLITE_UTF8, state, noop, nullptr,
                                   nullptr, destroyConnectionState) != SQLITE_OK) {
        delete state;
        throw oraError(OraError::StoreMessage, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    auto install = [&](std::span<const FunctionDef> defs) {
        for (const FunctionDef& f : defs) {
            const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
            if (sqlite3_create_function_v2(db, f.name, f.nArg, flags, state, f.fn, nullptr,
                                           nullptr, nullptr) != SQLITE_OK)
                throw oraError(OraError::StoreMessage, QString::fromUtf8(sqlite3_errmsg(db)));
        }
    };
    install(arithmeticFunctions());
    install(textFunctions());
    install(formatFunctions());
    install(kFunctions);
}

} // namespace db::dialect
