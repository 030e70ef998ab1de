/*
 * Turns routines into SQLite functions and lets them query their own connection. define hands the
 * server context to SQLite as user data, which context() and Statement read back inside each call;
 * text and resultText carry SQL NULL across as a null QString. Statement caches one prepared
 * statement per SQL text in the context's state and falls back to a private one when that one is
 * running.
 */
#include "database/routines/routine.h"

#include <string>
#include <unordered_map>

namespace morva::server::detail {

void define(sqlite3* db, const char* name, int nArg, db::ServerContext* ctx, Function f)
{
    // Not deterministic: the routines read tables or the session's state.
    const int rc = sqlite3_create_function_v2(db, name, nArg, SQLITE_UTF8, ctx, f, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw std::runtime_error(std::string("cannot define ") + name + ": " + sqlite3_errmsg(db));
}

QString text(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QString();
    // sqlite3_value_text comes first so that sqlite3_value_bytes counts the UTF-8 form it
    // produced.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* call, const QString& s)
{
    if (s.isNull()) {
        sqlite3_result_null(call);
        return;
    }
    const QByteArray bytes = s.toUtf8();
    sqlite3_result_text(call, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

namespace {

// The routines' statements of one connection, by their text; finalized with its context.
struct RoutineStatements {
    std::unordered_map<std::string, std::unique_ptr<db::sqlite::PreparedStatement>> byText;
};

} // namespace

Statement::Statement(sqlite3_context* call, const char* sql)
{
    sqlite3* db = sqlite3_context_db_handle(call);
    auto* ctx = static_cast<db::ServerContext*>(sqlite3_user_data(call));
    if (ctx) {
        std::unique_ptr<db::sqlite::PreparedStatement>& cached = ctx->state<RoutineStatements>().byText[sql];
        if (!cached)
            cached = std::make_unique<db::sqlite::PreparedStatement>(db, sql);
        // A busy statement is still being stepped by an outer call; reusing it would reset that
        // call's cursor.
        if (!sqlite3_stmt_busy(cached->get())) {
            m_s = cached.get();
            sqlite3_clear_bindings(m_s->get());
            return;
        }
    }
    m_own = std::make_unique<db::sqlite::PreparedStatement>(db, sql);
    m_s = m_own.get();
}

Statement::~Statement()
{
    if (!m_own)
        sqlite3_reset(m_s->get());
}

} // namespace morva::server::detail
