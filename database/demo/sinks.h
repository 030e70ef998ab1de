#pragma once
// The two row sinks of the demo generator and the server database it builds in.
#include "database/demo/database_file.h"
#include "database/demo/inserter.h"

#include <QString>
#include <functional>

struct sqlite3;

namespace morva::demo {

// Prepared INSERTs into a SQLite file of the suite's schema (schema__table names).
std::unique_ptr<RowSink> fileSink(sqlite3* db);

// Builds the suite's schemas, routines and (through fill) rows in the PostgreSQL database at
// the address, logging in as the address says (its user, and a password from libpq's own
// sources: PGPASSWORD, the password file, a service file). Everything happens in one
// transaction, so a failed run leaves the database as it was. Refuse fails when any of the
// suite's schemas exists; Replace drops them first. Throws std::runtime_error (db::Error for a
// failed login), never quoting the address.
void writeServerDatabase(const QString& address, Existing existing, const std::function<void(RowSink&)>& fill);

} // namespace morva::demo
