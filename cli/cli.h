#pragma once
// Pieces the morva-host commands share: option parsing, opening the connection, CSV output.
#include "platform/db/fwd.h"
#include "suite/sql_vocabulary.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace morva::cli {

// A wrong command line. guarded() prints it and ends with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Command-line options: "--name VALUE" (may repeat), "--flag", and positional arguments; only
// "--" followed by a lower-case word counts as an option.
class Options {
public:
    // valueNames take a value, flagNames do not (names without the leading "--").
    // Throws UsageError on an unknown option or a missing value.
    Options(const QStringList& args, const QStringList& valueNames, const QStringList& flagNames = {});

    bool has(const QString& name) const;
    QString value(const QString& name) const;      // the last occurrence; null QString when absent
    QStringList values(const QString& name) const; // every occurrence, in order
    QString required(const QString& name) const;   // throws UsageError when absent
    qint64 integer(const QString& name, qint64 defaultValue) const; // throws UsageError when not a number
    const QStringList& positional() const { return m_positional; }

private:
    std::vector<std::pair<QString, QString>> m_values;
    QStringList m_positional;
};

// The connection options every database command takes: --database FILE, --user NAME,
// --now "YYYY-MM-DD HH:MM:SS".
struct Connection {
    QString databaseFile;
    QString userName;              // config::userName() when --user is absent
    std::optional<QDateTime> now;  // pins SYSDATE
};
// Throws UsageError when --database is missing or --now is not a date-time.
Connection connectionFrom(const Options& options);
// Parses "YYYY-MM-DD HH:MM:SS" (local time); empty optional when malformed.
std::optional<QDateTime> parseDateTime(const QString& text);

// Opens a database component of the default session on the file, with SYSDATE pinned when asked.
// The file must exist. Throws db::Error.
std::unique_ptr<db::Database> openDatabase(const Connection& connection,
                                           const QString& databaseName = sql::kDataBase);

// --param NAME=VALUE entries; values are text. Throws UsageError for an entry without "=" and
// for a name given twice.
using ParamValues = std::vector<std::pair<QString, QString>>;
ParamValues paramValues(const Options& options);
// Sets every parameter of the query that has an entry (names without regard to case).
void setParams(db::Query& query, const ParamValues& values);
// Throws UsageError for an entry whose name none of the statements uses.
void checkParamsUsed(const QStringList& statements, const ParamValues& values);

// True when the statement returns rows: its first word, after comments and brackets, is
// SELECT or WITH.
bool isQuery(const QString& sql);

// One CSV field: null empty, numbers in the shortest form that reads back exactly ('.' as the
// decimal point), date-times "YYYY-MM-DD HH:MM:SS", large objects in hexadecimal; quoted when
// it holds a comma, a quote, CR or LF (quotes doubled).
QString csvField(const QVariant& value);
// Header of field names, then every row from the first, one line each ("\n").
void writeCsv(db::DataSet& dataSet, std::FILE* out);

// A command that needs Qt's GUI (windows, fonts, PDF) runs offscreen when there is no display,
// where loading the X11 plugin would abort. True when it switched; call before QApplication.
bool offscreenWithoutDisplay();

// Runs a command body: UsageError prints "morva-host: message" and gives 2; any other
// exception prints its message and gives 1.
int guarded(const std::function<int()>& body);

// Writes UTF-8 text.
void print(std::FILE* out, const QString& text);

} // namespace morva::cli
