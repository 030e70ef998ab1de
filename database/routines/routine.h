#pragma once
// Plumbing of the server routines: defining SQL functions and running SQL from inside them.
#include "platform/db/server_context.h"
#include "platform/db/sqlite/prepared_statement.h"

#include <QString>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace morva::server::detail {

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

// An exception escaping a routine becomes the SQL error of the call, with its text as message
// (routines raise Oracle's form, "ORA-nnnnn: ...").
template <Function F>
void guarded(sqlite3_context* call, int argc, sqlite3_value** argv)
{
    try {
        F(call, argc, argv);
    } catch (const std::exception& e) {
        sqlite3_result_error(call, e.what(), -1);
    }
}

// Defines name(nArg) on the connection; the routine reads the context with context().
void define(sqlite3* db, const char* name, int nArg, db::ServerContext* ctx, Function f);

inline db::ServerContext& context(sqlite3_context* call)
{
    return *static_cast<db::ServerContext*>(sqlite3_user_data(call));
}

QString text(sqlite3_value* v);                   // null gives a null QString
void resultText(sqlite3_context* call, const QString& s);

// A statement on the routine's own connection, prepared once a connection and text: a routine
// that a query calls for each of its rows prepared its SQL on every call, a sixth of a long
// list's time. Bindings start empty; the statement is reset when it goes out of scope, so that
// it holds no read lock between calls. A routine that runs the same text while it is already
// running (a nested call) gets a statement of its own. Throws std::runtime_error on any failure.
class Statement {
public:
    Statement(sqlite3_context* call, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <class T> Statement& bind(int n, const T& value)
    {
        m_s->bind(n, value);
        return *this;
    }
    bool step() { return m_s->step(); }
    QString text(int column) const { return m_s->text(column); }
    sqlite3_stmt* get() const { return m_s->get(); }

private:
    std::unique_ptr<db::sqlite::PreparedStatement> m_own; // when the cached one is running
    db::sqlite::PreparedStatement* m_s = nullptr;
};

} // namespace morva::server::detail
