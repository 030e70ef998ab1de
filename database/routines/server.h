#pragma once
// The suite's server-side routines on the embedded store, installed on every connection the
// store opens: package and schema functions as SQL functions named schema__[package__]name
// (MORVA.PKG_MORVA.GET_EMPRESA is morva__pkg_morva__get_empresa), and the connection-private
// hand-off table.
#include "platform/db/server_context.h"

#include <optional>

struct sqlite3;

namespace morva::server {

// What the suite's routines keep per connection.
struct SessionState {
    std::optional<double> company; // MORVA.PKG_MORVA.SET_EMPRESA / GET_EMPRESA
    QString programa;               // MORVA.PKG_AUDITORIA.SET_PROGRAMA
    QString abertura;               // MORVA.PKG_AUDITORIA.SET_ABERTURA
};

// Installs the routines and the hand-off table on one raw connection.
void install(sqlite3* db, db::ServerContext* ctx);

// Tells the engine the suite's schema names and has it install the routines on every
// connection it opens from now on. Every process that opens the suite's database calls it
// once before its first connection; later calls do nothing.
void registerWithEngine();

} // namespace morva::server
