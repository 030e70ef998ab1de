#pragma once
// The statements a cached-update data set runs when its changes are applied. Every field is a
// parameter of the same name, and OLD_<name> carries the value the field had when fetched.
// A statement that is only a comment (or empty) does nothing.
#include "platform/db/dataset.h"

namespace db {

class UpdateSQL {
public:
    QStringList modifySQL, insertSQL, deleteSQL;
    // Database component the statements run on; empty means the data set's own (a Query's).
    QString databaseName;
    // Runs one change for the data set's record being applied.
    void apply(DataSet& ds, UpdateKind kind, const std::vector<QVariant>& values,
               const std::vector<QVariant>& oldValues);
};

} // namespace db
