#pragma once
// Running morva-host as a separate process, and reading a database file with raw SQLite.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>

struct HostResult {
    int status; // -1 when it did not finish within a minute
    QString out, err;
};

// The environment morva-host runs in: no settings file (configFile does not exist), the default
// user.
QProcessEnvironment hostEnvironment(const QString& configFile);
QString hostProgram();
HostResult runHost(const QStringList& args, const QString& configFile);
// The first value of a query run by the host's sql command, in Oracle's SQL through the engine;
// empty when none.
QString hostScalar(const QString& database, const QString& statement, const QString& configFile);

// RFC 4180 text, one list of fields per line: fields separated by commas, quoted fields with
// doubled quotes and line breaks.
QList<QStringList> readCsv(const QString& text);

// First column of the first row of a query on the file (null when none, or the error text
// prefixed "error: "), opened read-write as any program would.
QVariant fileScalar(const QString& path, const QString& sql);

// Runs statements on the file; false (with a warning) when one fails.
bool fileExec(const QString& path, const QString& sql);

// Leaves at target what a writer killed in the middle of its work on source leaves behind: a
// copy of the database with its hot rollback journal, or with a write-ahead log holding
// committed changes that were never copied into the database. source's demo gaugings are
// changed in the log case.
bool copyCrashImage(const QString& source, const QString& target, bool writeAheadLog);

// The register's spreadsheet (list --xlsx) against its CSV (list) of the same options, cell by
// cell: the grid's captions and widths, numbers and dates typed, the two picture columns as their
// words on their colours, the header frozen and filtered. Empty when they agree, else the first
// difference.
QString compareSpreadsheetWithCsv(const QString& xlsxFile, const QList<QStringList>& csv);
