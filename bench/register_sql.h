#pragma once
// The register in the stores' own words: one branch, the company index read newest first; the
// bare side of the benchmarks. Parameters: ?1 the company, ?2 the current date and time, ?3
// the plate (with placa: the Locate, which reads the plate's index).
#include <QString>

// limite <= 0 reads every row.
QString sqlManual(bool ultima, int limite, bool placa = false);

// Every one of the register's 47 columns, in its order, from SQLite's own tables and functions
// (the routines' work as joins): ?1 the company, ?2 the current date and time.
QString sqlManualCompleto(bool ultima, int limite);

// The same 47 columns in PostgreSQL's own words, every gauging of the company: $1 the company,
// $2 the current date and time.
QString sqlManualServidor();
