#pragma once
// A prepared INSERT run once per row, for bulk loading.
#include "platform/db/sqlite/prepared_statement.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <variant>

struct sqlite3;

namespace morva::demo {

using Value = std::variant<std::monostate, qint64, double, QString, QByteArray>;
inline const Value null = std::monostate{};

class Inserter {
public:
    Inserter(sqlite3* db, const char* sql); // throws std::runtime_error

    // Binds the values to ?1, ?2, ... in order and runs the statement.
    void row(std::initializer_list<Value> values);

private:
    db::sqlite::PreparedStatement m_stmt;
};

// "YYYY-MM-DD HH:MM:SS" of a day plus seconds into it.
QString dateTime(qint64 julianDay, int seconds = 0);

} // namespace morva::demo
