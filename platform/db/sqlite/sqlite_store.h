#pragma once
// The embedded store: SQLite with the Oracle-dialect adapter and the suite's server routines.
#include "platform/db/store.h"

namespace db::sqlite {

// Opens an existing database file; userName becomes the session's user.
std::unique_ptr<StoreConnection> open(const QString& path, const QString& userName);

} // namespace db::sqlite
