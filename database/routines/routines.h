#pragma once
// The groups of routines that install() puts on a connection.
#include "platform/db/server_context.h"

#include <string>

struct sqlite3;

namespace morva::server::detail {

void installPkgMorva(sqlite3* db, db::ServerContext* ctx);       // company, rights
void installSession(sqlite3* db, db::ServerContext* ctx);        // permissao_empresa, NLS
void installRole(sqlite3* db, db::ServerContext* ctx);           // set_role
void installPkgErro(sqlite3* db, db::ServerContext* ctx);        // mensagem_erro
void installInconsistencia(sqlite3* db, db::ServerContext* ctx); // accounting inconsistencies
void installEquipamento(sqlite3* db, db::ServerContext* ctx);    // descricao_equipamento
void inlineEquipamentoOnServer();                                // descricao_equipamento, in the statement
void installPkgAuditoria(sqlite3* db, db::ServerContext* ctx);   // the history's session values and hash

// CREATE TEMP TABLE statements of the connection's accounting-inconsistency tables.
std::string inconsistencyTables();

} // namespace morva::server::detail
