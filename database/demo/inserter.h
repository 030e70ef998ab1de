#pragma once
// Where the demo's rows go: a prepared INSERT per row on the embedded store, COPY on the server
// store. The generator writes the same rows to either.
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace morva::demo {

// Text comes as a QString or, where rows are made by the million, as UTF-8 bytes that stay valid
// until row() returns (a string_view without data is null). A QByteArray is a blob.
using Value = std::variant<std::monostate, qint64, double, QString, QByteArray, std::string_view>;
inline const Value null = std::monostate{};

class TableWriter {
public:
    virtual ~TableWriter() = default;
    // One row, its values in the order of the columns. Throws std::runtime_error.
    virtual void row(std::initializer_list<Value> values) = 0;
};

class RowSink {
public:
    virtual ~RowSink() = default;
    // Rows for the table (SCHEMA.TABLE as the suite's SQL names it) with these columns.
    virtual std::unique_ptr<TableWriter> table(const char* name, const std::vector<const char*>& columns) = 0;
    // Creates or replaces the role with a slow, salted hash of the password.
    virtual void storeRole(const QString& role, const QString& password) = 0;
    // The next value the sequence (SCHEMA.SEQUENCE) gives.
    virtual void setSequence(const char* name, qint64 next) = 0;
};

class Inserter {
public:
    Inserter(RowSink& sink, const char* table, std::initializer_list<const char*> columns)
        : m_writer(sink.table(table, columns))
    {
    }
    void row(std::initializer_list<Value> values) { m_writer->row(values); }

private:
    std::unique_ptr<TableWriter> m_writer;
};

// "YYYY-MM-DD HH:MM:SS" of a day plus seconds into it, as text for a row.
class DateTimeText {
public:
    explicit DateTimeText(qint64 julianDay, int seconds = 0);
    operator std::string_view() const { return {m_text, sizeof m_text}; }

private:
    char m_text[19];
};

} // namespace morva::demo
