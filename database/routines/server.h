#pragma once
// The suite's server-side routines on the embedded store, installed on every connection the
// store opens: package and schema functions as SQL functions named schema__[package__]name
// (MORVA.PKG_MORVA.GET_EMPRESA is morva__pkg_morva__get_empresa), and the connection-private
// hand-off table.
#include "platform/db/server_context.h"

struct sqlite3;

namespace morva::server {

void install(sqlite3* db, db::ServerContext* ctx);

} // namespace morva::server
