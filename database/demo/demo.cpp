#include "database/demo/demo.h"
#include "platform/db/sqlite/column_rules.h"
#include "platform/db/sqlite/prepared_statement.h"

#include "database/demo/generator.h"
#include "database/schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>

namespace morva::demo {

namespace {

class Connection {
public:
    explicit Connection(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            sqlite3_close(m_db);
            throw std::runtime_error("cannot create " + path.toStdString() + ": " + message);
        }
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Builds the file under a temporary name and renames it when complete, so that a failed or
// interrupted run never leaves a half-made database where one is expected.
void build(const QString& path, const std::function<void(sqlite3*)>& fill)
{
    if (QFileInfo::exists(path))
        throw std::runtime_error(path.toStdString() + " already exists");
    const QString part = path + ".part";
    QFile::remove(part);
    try {
        {
            Connection c(part);
            // Nothing to protect while the file is still under its temporary name.
            schema::exec(c.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA foreign_keys = ON;"
                                  "BEGIN;");
            schema::createTables(c.get());
            db::sqlite::installColumnRules(c.get());
            fill(c.get());
            schema::createIndexes(c.get());
            schema::exec(c.get(), "COMMIT; ANALYZE;");
        }
        if (!QFile::rename(part, path))
            throw std::runtime_error("cannot rename " + part.toStdString() + " to " + path.toStdString());
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

} // namespace

void createSchema(const QString& path)
{
    build(path, [](sqlite3*) {});
}

void createDemo(const QString& path, const Options& options)
{
    if (!options.referenceDate.isValid())
        throw std::runtime_error("invalid reference date");
    build(path, [&](sqlite3* db) {
        Random random(options.seed);
        const qint64 total = std::max(options.gaugings, scenarioGaugings());
        Options effective = options;
        effective.gaugings = total;
        const Registers registers = writeRegisters(db, random, total, effective);
        writeGaugings(db, random, registers, effective);
        db::sqlite::PreparedStatement(db, "UPDATE ora_sequence SET next_value = ?1 WHERE name = "
                                          "'morva_fro__sq_equipamento_ctl_temperatura'")
            .bind(1, qint64(total + 1))
            .step();
    });
}

} // namespace morva::demo
