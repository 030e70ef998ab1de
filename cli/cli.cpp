/*
 * Implements the helpers the morva-host commands share. Options splits a command line into named
 * values and positional words; connectionFrom, paramValues and openDatabase read those values to
 * open and configure a database. setParams and checkParamsUsed carry --param values to queries.
 * The CSV writers build each line in a QByteArray through small append helpers that avoid
 * per-field QString formatting, and guarded turns exceptions from a command body into an exit
 * status.
 */
#include "cli/cli.h"

#include "platform/config/settings.h"
#include "platform/db/database.h"
#include "platform/db/param.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/store.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace morva::cli {

// With valueNames {"user"} and flagNames {"verbose"}, the arguments {"--user","x","select
// 1","--verbose"} store user=x and verbose with an empty value, and leave "select 1" positional.
Options::Options(const QStringList& args, const QStringList& valueNames, const QStringList& flagNames)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Only "--word" is an option: a statement may well start with an SQL comment ("-- ...").
        static const QRegularExpression optionName("^--[a-z][a-z-]*$");
        // Anything else, including "-x", "--Upper", "-- note" and a bare "--", is kept as a
        // positional argument.
        if (!optionName.match(a).hasMatch()) {
            m_positional << a;
            continue;
        }
        const QString name = a.mid(2);
        // A name in both lists is treated as a flag, because flagNames is checked first.
        if (flagNames.contains(name)) {
            m_values.emplace_back(name, QString(""));
        } else if (valueNames.contains(name)) {
            if (i + 1 >= args.size())
                throw UsageError(QString("option --%1 needs a value").arg(name).toStdString());
            // The next argument is taken as the value even when it looks like an option, so
            // "--user --now" sets user to "--now".
            m_values.emplace_back(name, args[++i]);
        } else {
            throw UsageError(QString("unknown option %1").arg(a).toStdString());
        }
    }
}

bool Options::has(const QString& name) const
{
    for (const auto& [n, v] : m_values)
        if (n == name)
            return true;
    return false;
}

// found is overwritten on each match, so the last occurrence wins; a flag yields an empty non-null
// string, and an absent name a null QString.
QString Options::value(const QString& name) const
{
    QString found;
    for (const auto& [n, v] : m_values)
        if (n == name)
            found = v;
    return found;
}

QStringList Options::values(const QString& name) const
{
    QStringList found;
    for (const auto& [n, v] : m_values)
        if (n == name)
            found << v;
    return found;
}

QString Options::required(const QString& name) const
{
    if (!has(name))
        throw UsageError(QString("option --%1 is required").arg(name).toStdString());
    return value(name);
}

// toLongLong accepts only a whole number that fits qint64, so "12.5", an empty value and
// overflowing text all raise UsageError.
qint64 Options::integer(const QString& name, qint64 defaultValue) const
{
    if (!has(name))
        return defaultValue;
    bool ok = false;
    const qint64 v = value(name).toLongLong(&ok);
    if (!ok)
        throw UsageError(QString("option --%1 needs a whole number").arg(name).toStdString());
    return v;
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    // The format is strict: a missing seconds part or an impossible month gives an invalid
    // QDateTime and so nullopt.
    const QDateTime dt = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

Connection connectionFrom(const Options& options)
{
    Connection c;
    c.databaseFile = options.required("database");
    // An empty --user value is kept as given; only an absent option falls back to the settings.
    c.userName = options.has("user") ? options.value("user") : config::userName();
    if (options.has("now")) {
        c.now = parseDateTime(options.value("now"));
        if (!c.now)
            throw UsageError("option --now needs \"YYYY-MM-DD HH:MM:SS\"");
    }
    return c;
}

std::unique_ptr<db::Database> openDatabase(const Connection& connection, const QString& databaseName)
{
    // Opening a missing file would quietly create an empty database.
    const bool server = db::isServerAddress(connection.databaseFile);
    // A server address skips the file check; anything else must name an existing regular file, so
    // a directory is rejected too.
    if (!server && !QFileInfo(connection.databaseFile).isFile())
        throw std::runtime_error(
            QString("database file not found: %1").arg(connection.databaseFile).toStdString());
    auto database = std::make_unique<db::Database>();
    database->setDatabaseName(databaseName);
    database->setDriverName("ORACLE");
    QStringList params{"SERVER NAME=" + connection.databaseFile, "USER NAME=" + connection.userName};
    // A server's login takes the password from the settings, never from the command line.
    if (server)
        params << "PASSWORD=" + config::password();
    database->setParams(params);
    database->open();
    // The clock is pinned only after open, because pinning needs the opened connection's handle.
    if (connection.now)
        db::Session::defaultSession().pinClock(database->handle(), connection.now);
    return database;
}

ParamValues paramValues(const Options& options)
{
    ParamValues result;
    for (const QString& entry : options.values("param")) {
        const int eq = entry.indexOf('=');
        // eq is -1 when there is no '=' and 0 for an empty name, so both are rejected; only the
        // first '=' splits, so "X=a=b" gives the value "a=b" and "X=" gives an empty value.
        if (eq <= 0)
            throw UsageError(QString("--param needs NAME=VALUE, got '%1'").arg(entry).toStdString());
        const QString name = entry.left(eq);
        // Earlier entries are compared without regard to case, so "id=1" followed by "ID=2" fails.
        for (const auto& given : result)
            if (given.first.compare(name, Qt::CaseInsensitive) == 0)
                throw UsageError(QString("--param %1 given twice").arg(name).toStdString());
        result.emplace_back(name, entry.mid(eq + 1));
    }
    return result;
}

void setParams(db::Query& query, const ParamValues& values)
{
    // Names the query does not have are silently skipped here; checkParamsUsed is what rejects
    // them.
    for (const auto& [name, value] : values)
        if (db::Param* p = query.params().find(name))
            p->setAsString(value);
}

void checkParamsUsed(const QStringList& statements, const ParamValues& values)
{
    QStringList used;
    for (const QString& statement : statements)
        used += db::parseParams(statement).names;
    // A name used by any one statement passes, even if the other statements lack it.
    for (const auto& entry : values)
        if (!used.contains(entry.first, Qt::CaseInsensitive))
            throw UsageError(QString("--param %1 is used by no statement").arg(entry.first).toStdString());
}

bool isQuery(const QString& sql)
{
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace() || c == '(') {
            ++i;
        } else if (sql.mid(i, 2) == "--") {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (sql.mid(i, 2) == "/*") {
            const int end = int(sql.indexOf("*/", i + 2));
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    int j = i;
    // Only letters form the word, so "SELECT*" still yields SELECT.
    while (j < n && sql[j].isLetter())
        ++j;
    const QString word = sql.mid(i, j - i).toUpper();
    return word == "SELECT" || word == "WITH";
}

namespace {

void appendNumber(double v, QByteArray& out)
{
    if (v == 0) {
        out += '0'; // also -0
        return;
    }
    char buf[400];
    const double a = std::fabs(v);
    // Fixed notation reads best; the exponent form only where fixed would be absurdly long.
    const auto format = (a >= 1e-6 && a < 1e21) ? std::chars_format::fixed : std::chars_format::general;
    // Without a precision, to_chars writes the shortest text that reads back to the same double,
    // so 0.1 becomes "0.1"; from 1e21 up or below 1e-6 the general format may switch to exponent
    // form.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, format);
    out.append(buf, qsizetype(r.ptr - buf));
}

template <class Integer>
void appendInteger(Integer v, QByteArray& out)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, qsizetype(r.ptr - buf));
}

// Writes v as two digits. v must be 0 to 99, which holds for months, days, times and both halves
// of a year up to 9999.
void append2(int v, char* at)
{
    at[0] = char('0' + v / 10);
    at[1] = char('0' + v % 10);
}

// "YYYY-MM-DD HH:MM:SS" by hand: QDateTime::toString goes through the calendar and the locale
// for every value, and a list has two dates a row.
void appendDateTime(const QDate& d, const QTime& t, QByteArray& out)
{
    // Years outside 1 to 9999 do not fit four digits, so they go through QDate's own formatting
    // instead.
    if (d.year() < 1 || d.year() > 9999) {
        out += d.toString("yyyy-MM-dd").toLatin1() + ' ' + t.toString("HH:mm:ss").toLatin1();
        return;
    }
    char buf[19] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0', ' ', '0', '0', ':', '0', '0', ':', '0', '0'};
    // The year is written in two halves: 987 becomes "09" and "87", so years below 1000 keep their
    // leading zeros.
    append2(d.year() / 100, buf);
    append2(d.year() % 100, buf + 2);
    append2(d.month(), buf + 5);
    append2(d.day(), buf + 8);
    append2(t.hour(), buf + 11);
    append2(t.minute(), buf + 14);
    append2(t.second(), buf + 17);
    out.append(buf, sizeof buf);
}

void appendQuoted(const QString& text, QByteArray& out)
{
    const QByteArray bytes = text.toUtf8();
    // Multi-byte UTF-8 sequences never contain these ASCII bytes, so scanning the bytes finds
    // exactly these characters of the text; for example, a"b is written as "a""b".
    if (!std::any_of(bytes.begin(), bytes.end(), [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
        out += bytes;
        return;
    }
    out += '"';
    for (const char c : bytes) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvField(const QVariant& value, QByteArray& out)
{
    // A null value writes nothing, leaving an empty field between its commas.
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return appendNumber(value.toDouble(), out);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return appendInteger(value.toLongLong(), out);
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return appendInteger(value.toULongLong(), out);
    case QMetaType::QDateTime: {
        // Only the date and the time of day are written; milliseconds and any time zone are
        // dropped.
        const QDateTime at = value.toDateTime();
        return appendDateTime(at.date(), at.time(), out);
    }
    case QMetaType::QDate:
        // A date alone is given midnight, so it prints as a full date-time ending 00:00:00.
        return appendDateTime(value.toDate(), QTime(0, 0), out);
    case QMetaType::QByteArray:
        // Byte arrays are written as lower-case hexadecimal without quotes, since hex digits never
        // need quoting.
        out += value.toByteArray().toHex();
        return;
    default:
        // Everything else, texts included, goes through toString and the quoting rule.
        return appendQuoted(value.toString(), out);
    }
}

} // namespace

// Builds the field in bytes exactly as writeCsv does, so a single field reads the same as it would
// in a written file.
QString csvField(const QVariant& value)
{
    QByteArray out;
    appendCsvField(value, out);
    return QString::fromUtf8(out);
}

void writeCsv(db::DataSet& dataSet, std::FILE* out)
{
    QByteArray line;
    for (const QString& name : dataSet.fieldNames()) {
        if (!line.isEmpty())
            line += ',';
        // Header names follow the same quoting rule as text fields.
        appendQuoted(name, line);
    }
    line += '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), out);
    // The column count is read once, and every row is written with that many fields.
    const int columns = dataSet.fieldCount();
    // Starts from first(), so rows the data set had already moved past are written too.
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        line.resize(0); // keeps its capacity: one allocation for the whole list
        for (int i = 0; i < columns; ++i) {
            if (i)
                line += ',';
            appendCsvField(dataSet.field(i).value(), line);
        }
        line += '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), out);
    }
}

bool offscreenWithoutDisplay()
{
    // If any of the three variables is set, a display or platform choice already exists and is
    // left alone.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    // Must run before QApplication is created, because the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

int guarded(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const UsageError& e) {
        std::fprintf(stderr, "morva-host: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        // stdout is flushed first so that output already written appears before the error message.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

void print(std::FILE* out, const QString& text)
{
    // Converted to UTF-8 and written as raw bytes, with no newline added.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

} // namespace morva::cli
