#pragma once
// A prepared INSERT run once per row, for bulk loading.
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace morva::demo {

using Value = std::variant<std::monostate, qint64, double, QString, QByteArray>;
inline const Value null = std::monostate{};

class Inserter {
public:
    Inserter(sqlite3* db, const char* sql); // throws std::runtime_error
    ~Inserter();
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    // Binds the values to ?1, ?2, ... in order and runs the statement.
    void row(std::initializer_list<Value> values);

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// "YYYY-MM-DD HH:MM:SS" of a day plus seconds into it.
QString dateTime(qint64 julianDay, int seconds = 0);

} // namespace morva::demo
