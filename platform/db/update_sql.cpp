/*
 * Runs one cached-update statement for a data set's record. It picks the insert, modify or delete
 * text and skips text that holds only blanks and comments. It then runs a fresh Query on the named
 * database or the data set's own, filling each parameter by field name from the record's current
 * or old values.
 */
#include "platform/db/update_sql.h"

#include "platform/db/fault_injection.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

namespace db {

namespace {

// True when the text holds nothing but blanks and comments.
bool isInert(const QString& s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Scans left to right. A "--" comment runs to the next newline, or to the end of the text when
    // there is none.
    while (i < n) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == "--") {
            const qsizetype eol = s.indexOf('\n', i);
            i = eol < 0 ? n : eol + 1;
        } else if (s.mid(i, 2) == "/*") {
            const qsizetype end = s.indexOf("*/", i + 2);
            // An unclosed block comment counts as content, so the statement still runs.
            if (end < 0)
                return false; // let the server report it
            i = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

void UpdateSQL::apply(DataSet& ds, UpdateKind kind, const std::vector<QVariant>& values,
                      const std::vector<QVariant>& oldValues)
{
    const QStringList& lines = kind == UpdateKind::Insert   ? insertSQL
                               : kind == UpdateKind::Modify ? modifySQL
                                                            : deleteSQL;
    const QString text = lines.join('\n');
    if (isInert(text))
        return;
    // Reached only for statements that will run.
    faults::storeCall("apply");
    QString dbName = databaseName;
    if (dbName.isEmpty()) {
        auto* q = dynamic_cast<Query*>(&ds);
        if (!q)
            throw Error("The update object needs a database name");
        dbName = q->databaseName();
    }
    Query stmt;
    stmt.setDatabaseName(dbName);
    stmt.setSqlText(text);
    for (int i = 0; i < stmt.params().count(); ++i) {
        Param& p = stmt.params()[i];
        QString name = p.name();
        // The prefix is matched regardless of case. A parameter named exactly "OLD_" is looked up
        // under that whole name. OLD_ID reads field ID from oldValues.
        const bool old = name.size() > 4 && name.left(4).compare("OLD_", Qt::CaseInsensitive) == 0;
        if (old)
            name = name.mid(4);
        if (const Field* f = ds.findField(name)) {
            const auto& from = old ? oldValues : values;
            // Both vectors are indexed by field index. at() throws std::out_of_range when a vector
            // is shorter than the data set's fields.
            p.setValue(from.at(size_t(f->index())));
        } else {
            p.clear(); // a name the data set has no field for stays null
        }
    }
    stmt.execSQL();
}

} // namespace db
