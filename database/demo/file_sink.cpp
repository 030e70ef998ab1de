// The demo's rows into a SQLite file: one prepared INSERT per table.
#include "database/demo/sinks.h"

#include "database/routines/role.h"
#include "platform/db/sqlite/prepared_statement.h"

#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace morva::demo {

namespace {

// MORVA_FIS.EMPRESA is morva_fis__empresa in the file.
QString fileName(const char* name)
{
    // Lower-cases the whole name first, so the file's table and sequence names never depend on how
    // a caller capitalises them.
    return QString::fromLatin1(name).toLower().replace('.', "__");
}

class FileWriter final : public TableWriter {
public:
    FileWriter(sqlite3* db, const QString& sql) : m_stmt(db, sql) {}

    // Binds each value at the next 1-based parameter, matching the ?1..?N markers that table()
    // builds. Both an empty variant and a string_view without data bind NULL, while an empty
    // string_view that has data binds empty text.
    void row(std::initializer_list<Value> values) override
    {
        int n = 0;
        for (const Value& v : values) {
            ++n;
            if (const auto* i = std::get_if<qint64>(&v))
                m_stmt.bind(n, *i);
            else if (const auto* d = std::get_if<double>(&v))
                m_stmt.bind(n, *d);
            else if (const auto* s = std::get_if<QString>(&v))
                m_stmt.bind(n, *s);
            else if (const auto* b = std::get_if<QByteArray>(&v))
                m_stmt.bind(n, *b);
            else if (const auto* t = std::get_if<std::string_view>(&v); t && t->data())
                bindText(n, *t);
            else
                m_stmt.bindNull(n);
        }
        // Resets before rethrowing so the statement is not left in an error state for the next
        // row; the message carries the statement's SQL.
        try {
            m_stmt.step();
        } catch (const std::exception& e) {
            m_stmt.reset();
            throw std::runtime_error(std::string("demo data: ") + e.what() + " in: " + sqlite3_sql(m_stmt.get()));
        }
        // The reset clears the finished step so the next row can rebind and step the same prepared
        // statement.
        m_stmt.reset();
    }

private:
    // Not copied: the bytes stay valid until the row is stepped, and every row binds every value.
    void bindText(int n, std::string_view text)
    {
        // The explicit length means the UTF-8 bytes need no terminating NUL.
        if (sqlite3_bind_text(m_stmt.get(), n, text.data(), int(text.size()), SQLITE_STATIC) != SQLITE_OK)
            throw std::runtime_error(std::string("demo data: ") + sqlite3_errmsg(sqlite3_db_handle(m_stmt.get())));
    }

    db::sqlite::PreparedStatement m_stmt;
};

class FileSink final : public RowSink {
public:
    explicit FileSink(sqlite3* db) : m_db(db) {}

    std::unique_ptr<TableWriter> table(const char* name, const std::vector<const char*>& columns) override
    {
        QStringList names, markers;
        for (const char* c : columns) {
            names << QString::fromLatin1(c);
            // Reads markers.size() before appending, so two columns give "INSERT INTO t (a, b)
            // VALUES (?1, ?2)".
            markers << QString("?%1").arg(markers.size() + 1);
        }
        return std::make_unique<FileWriter>(m_db, QString("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(fileName(name), names.join(", "), markers.join(", ")));
    }

    void storeRole(const QString& role, const QString& password) override
    {
        server::storeRole(m_db, role, password);
    }

    void setSequence(const char* name, qint64 next) override
    {
        // Sequences in the file are rows of ora_sequence keyed by the converted name. When no row
        // matches, the UPDATE changes nothing and raises no error.
        db::sqlite::PreparedStatement(m_db, "UPDATE ora_sequence SET next_value = ?1 WHERE name = ?2")
            .bind(1, next)
            .bind(2, fileName(name))
            .step();
    }

private:
    sqlite3* m_db;
};

} // namespace

// The sink keeps only the raw handle and never closes it, so the connection must outlive the sink
// and every writer it made.
std::unique_ptr<RowSink> fileSink(sqlite3* db)
{
    return std::make_unique<FileSink>(db);
}

} // namespace morva::demo
