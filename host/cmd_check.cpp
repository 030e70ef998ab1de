// morva-host check: SQLite's integrity and foreign-key checks of a database file, and values
// whose type does not fit their column. The engine
// runs Oracle statements only, so this maintenance job goes to the store directly, read-only.
#include "cli/cli.h"
#include "host/commands.h"

#include "platform/db/sqlite/column_rules.h"
#include "platform/db/sqlite/prepared_statement.h"
#include "platform/db/store.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : m_path(path)
    {
        if (!QFileInfo(path).isFile())
            throw std::runtime_error("database file not found: " + path.toStdString());
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        if (m_db) {
            sqlite3_extended_result_codes(m_db, 1);
            // A writer holds the file a moment; wait for it as the engine's readers do.
            sqlite3_busy_timeout(m_db, db::sqlite::kBusyWaitMs);
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }
    ~ReadOnlyFile() { sqlite3_close(m_db); }
    sqlite3* handle() const { return m_db; }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Every row of a statement, its columns joined by '|'. A damaged file can stop a check
    // midway: that ends the rows with what SQLite says about it.
    QStringList rows(const char* sql)
    {
        sqlite3_stmt* prepared = nullptr;
        if (const int rc = sqlite3_prepare_v2(m_db, sql, -1, &prepared, nullptr); rc != SQLITE_OK)
            fail(rc);
        const db::sqlite::StatementPtr s(prepared);
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(s.get()); ++i)
                columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i)));
            out << columns.join('|');
        }
        if ((rc & 0xff) == SQLITE_CORRUPT)
            out << "damaged: " + QString::fromUtf8(sqlite3_errmsg(m_db));
        else if (rc != SQLITE_DONE)
            fail(rc);
        return out;
    }

private:
    [[noreturn]] void fail(int rc) const
    {
        QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString("out of memory");
        // A writer that stopped midway left its journal; a read-only check cannot roll it back.
        if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY)
            reason = "a program stopped while writing to it and left its journal; the next program "
                     "that opens the database for writing completes or undoes that write";
        throw std::runtime_error(QString("cannot check %1: %2").arg(m_path, reason).toStdString());
    }

    QString m_path;
    sqlite3* m_db = nullptr;
};

} // namespace

int cmdCheck(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("check takes no positional arguments");
        const QString path = options.required("database");
        // The server keeps its own files; its checks are its own (pg_amcheck).
        if (db::isServerAddress(path))
            throw std::runtime_error("check runs SQLite's integrity and foreign-key checks on a database file; "
                                     "it does not check a PostgreSQL database (use the server's own tools, "
                                     "such as pg_amcheck)");
        ReadOnlyFile file(path);

        QStringList found = file.rows("PRAGMA integrity_check");
        if (found == QStringList{"ok"})
            found.clear();
        for (const QString& row : file.rows("PRAGMA foreign_key_check")) {
            const QStringList f = row.split('|'); // table, rowid, parent table, constraint number
            found << (f.size() < 3 ? row
                                   : QString("row %1 of %2 refers to a missing row of %3").arg(f[1], f[0], f[2]));
        }
        // A file written before its columns had their rules, or by another program.
        if (found.isEmpty())
            found << db::sqlite::wrongTypes(file.handle());
        for (const QString& line : found)
            morva::cli::print(stdout, line + '\n');
        morva::cli::print(stdout, found.isEmpty()       ? path + ": ok\n"
                           : found.size() == 1 ? path + ": 1 problem found\n"
                                               : QString("%1: %2 problems found\n").arg(path).arg(found.size()));
        return found.isEmpty() ? 0 : 1;
    });
}
