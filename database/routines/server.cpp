#include "database/routines/server.h"

#include <sqlite3.h>

namespace morva::server {

void install(sqlite3* db, db::ServerContext* ctx)
{
    (void)db;
    (void)ctx;
}

} // namespace morva::server
