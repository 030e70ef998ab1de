#include "database/demo/demo.h"
#include "platform/db/sqlite/column_rules.h"
#include "platform/db/sqlite/prepared_statement.h"

#include "database/audit/trail.h"
#include "database/demo/generator.h"
#include "database/demo/sinks.h"
#include "database/schema/schema.h"
#include "platform/db/store.h"

#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

namespace morva::demo {

namespace {

// The file is not installed when a row names a key that is not there.
void refuseBrokenKeys(sqlite3* db)
{
    db::sqlite::PreparedStatement check(db, "PRAGMA foreign_key_check");
    if (check.step())
        throw std::runtime_error(QString("demo data: row %1 of %2 names a missing row of %3")
                                     .arg(check.text(1), check.text(0), check.text(2))
                                     .toStdString());
}

// A file path or a server's address.
void build(const QString& target, Existing existing, const std::function<void(RowSink&)>& fill)
{
    if (db::isServerAddress(target)) {
        writeServerDatabase(target, existing, fill);
        return;
    }
    writeDatabaseFile(target, existing, [&](sqlite3* db) {
        // The rows first, then their checks in one pass a table: the type rules and the keys
        // checked row by row took a third of the load.
        schema::exec(db, "PRAGMA foreign_keys = OFF; BEGIN");
        schema::createTables(db);
        const auto sink = fileSink(db);
        fill(*sink);
        db::sqlite::enforceColumnRules(db);
        db::sqlite::installColumnRules(db);
        schema::createIndexes(db);
        // The demo's gaugings are where the history starts, not entries of it.
        audit::installSqliteTriggers(db);
        schema::exec(db, "COMMIT");
        refuseBrokenKeys(db);
        schema::exec(db, "PRAGMA foreign_keys = ON; ANALYZE;");
    });
}

} // namespace

QString optionsError(const Options& options)
{
    if (options.gaugings < 0 || options.gaugings > kMaxGaugings)
        return QString("the number of gaugings must lie between 0 and %1").arg(kMaxGaugings);
    const QDate first = QDate(1, 1, 1).addDays(kHistoryDays);
    const QDate last(9999, 12, 31);
    if (!options.referenceDate.isValid() || options.referenceDate < first || options.referenceDate > last)
        return QString("the reference date must lie between %1 and %2 (the demo's dates reach %3 days back)")
            .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate))
            .arg(kHistoryDays);
    return {};
}

void createSchema(const QString& path, Existing existing)
{
    build(path, existing, [](RowSink&) {});
}

void createDemo(const QString& path, const Options& options, Existing existing)
{
    if (const QString error = optionsError(options); !error.isEmpty())
        throw std::runtime_error(error.toStdString());
    build(path, existing, [&](RowSink& db) {
        Random random(options.seed);
        const qint64 total = std::max(options.gaugings, scenarioGaugings());
        Options effective = options;
        effective.gaugings = total;
        const Registers registers = writeRegisters(db, random, total, effective);
        writeGaugings(db, random, registers, effective);
        db.setSequence("MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA", total + 1);
    });
}

} // namespace morva::demo
