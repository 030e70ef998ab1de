#pragma once
// The one owner of a prepared SQLite statement, and a small runner on top of it for code that
// runs its own SQL on a raw connection (routines, schema, demo data, column rules).
#include <QByteArray>
#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace db::sqlite {

// How long a connection waits for another program's write to the file before it gives up.
constexpr int kBusyWaitMs = 5000;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const noexcept;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Errors throw std::runtime_error with SQLite's message.
class PreparedStatement {
public:
    PreparedStatement(sqlite3* db, const char* sql);
    PreparedStatement(sqlite3* db, const QString& sql);

    PreparedStatement& bind(int n, const QString& value); // a null QString binds NULL
    PreparedStatement& bind(int n, qint64 value);
    PreparedStatement& bind(int n, double value);
    PreparedStatement& bind(int n, const QByteArray& value);
    PreparedStatement& bind(int n, sqlite3_value* value);
    PreparedStatement& bindNull(int n);
    // Runs or advances; true while a row is available.
    bool step();
    // Ready to run again; bindings are kept until bound anew.
    void reset();
    QString text(int column) const; // null QString for NULL
    qint64 int64(int column) const;
    sqlite3_stmt* get() const { return m_stmt.get(); }

private:
    [[noreturn]] void fail() const;

    sqlite3* m_db;
    StatementPtr m_stmt;
};

} // namespace db::sqlite
