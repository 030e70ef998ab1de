#pragma once
// The PostgreSQL back end of the Oracle dialect: SCHEMA.OBJECT is a schema and an object of the
// server, the calls the translation makes are spelled for PostgreSQL's static types, the
// functions with Oracle's semantics live in schema ora (functions.sql), and the server's errors
// are told in Oracle's words.
#include "platform/db/dialect.h"
#include "platform/db/types.h"

#include <QString>

namespace db::dialect {

const Backend& postgresBackend();

// The text that installs schema ora (functions, dual); run once per database.
const char* postgresFunctionsSql();

// Oracle's column types in a statement the translator passes through (CREATE TABLE in tests
// and set-up) written as PostgreSQL's: VARCHAR2, NUMBER, DATE, CLOB, BLOB.
QString postgresDdl(const QString& sql);

// What the server says about a failure (libpq's error fields).
struct ServerFailure {
    QString sqlState;
    QString message;   // primary message
    QString detail;
    QString schema, table, column, constraint;
};

// The engine's error for a server failure, in Oracle's form and with Oracle's code; a message
// that a function raised in Oracle's form keeps its own.
Error postgresError(const ServerFailure& failure, StatementKind kind);

} // namespace db::dialect
