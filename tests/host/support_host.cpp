/*
 * Helpers for tests that run the morva-host program and look inside its SQLite files directly.
 * runHost starts the program with the given config file in its environment, waits up to 60
 * seconds, and returns the exit code with both output streams; hostScalar reads the first data row
 * of a `sql` call from that output. readCsv turns such output into rows. fileScalar and fileExec
 * open an existing database file read-write for a single statement and close it again.
 * copyCrashImage copies a database and its journal or WAL companions while a change is still
 * pending or uncheckpointed. compareSpreadsheetWithCsv checks an exported workbook against CSV
 * rows column by column, using kSheetColumns as the expected grid.
 */
#include "support_host.h"

#include "database/routines/server.h"
#include "tests/support/xlsx_read.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <sqlite3.h>

// The rest of the environment is inherited; MORVA_USER_NAME is removed so the child never sees the
// value from the test's environment.
QProcessEnvironment hostEnvironment(const QString& configFile)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MORVA_CONFIG", configFile);
    env.remove("MORVA_USER_NAME");
    return env;
}

QString hostProgram()
{
    // MORVA_BIN_DIR must be set; without it the path becomes "/morva-host".
    return qEnvironmentVariable("MORVA_BIN_DIR") + "/morva-host";
}

HostResult runHost(const QStringList& args, const QString& configFile)
{
    QProcess p;
    p.setProcessEnvironment(hostEnvironment(configFile));
    p.start(hostProgram(), args);
    // Waits 60 seconds; on timeout the process is killed and reaped before QProcess goes out of
    // scope, and the result is -1 with "timed out" in the error text.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, "timed out"};
    }
    // A crashed child also gives -1, so only the error text tells a crash from a timeout.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString hostScalar(const QString& database, const QString& statement, const QString& configFile)
{
    // The header, then the first row.
    return runHost({"sql", "--database", database, statement}, configFile).out.section('\n', 1, 1);
}

// Quoted fields keep commas and newlines; a doubled quote inside quotes becomes one quote. A row
// ends only at '\n', so text after the last newline is not returned, and empty text gives no rows.
QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> lines;
    QStringList line;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Example: "a""b" yields a"b, with i skipping the second quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            line << field;
            field.clear();
        } else if (c == '\n') {
            lines << (line << field);
            line.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return lines;
}

QVariant fileScalar(const QString& path, const QString& sql)
{
    // A null QVariant comes back when the statement yields no row. Only the first column of the
    // first row is read: integers as qint64 and every other type as text. Failures come back as a
    // string starting "error: ".
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    QVariant result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        result = "error: " + QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            result = sqlite3_column_type(s, 0) == SQLITE_INTEGER
                         ? QVariant(qint64(sqlite3_column_int64(s, 0)))
                         : QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        else if (rc != SQLITE_DONE)
            result = "error: " + QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Both calls accept a null handle, so this cleanup runs on every path, including a failed
    // open, which still allocates a handle.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

namespace {

// sqlite3_exec runs every semicolon-separated statement in turn; on failure the statement and
// SQLite's message are logged, and the message is released with sqlite3_free.
bool exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    qWarning("%s: %s", qPrintable(sql), error);
    sqlite3_free(error);
    return false;
}

} // namespace

// Without SQLITE_OPEN_CREATE, a missing file makes the open fail instead of creating an empty
// database.
bool fileExec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    exec(db, sql);
    sqlite3_close(db);
    return ok;
}

bool copyCrashImage(const QString& source, const QString& target, bool writeAheadLog)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // The writer is one of the suite's programs: the gaugings' history needs its routines.
    db::ServerContext context;
    context.userName = QStringLiteral("MORVA");
    morva::server::install(db, &context);
    // A one-page cache spills the change into the database file before the commit, as a large
    // transaction does.
    const QString change = "BEGIN; UPDATE morva_fro__equipamento_ctl_temperatura SET observacao = hex(randomblob(300));";
    // In WAL mode, automatic checkpoints are off, so the committed change stays in the -wal file
    // and out of the main file. Otherwise the transaction is left open with a one-page cache, so
    // the main file is copied while the rollback journal still holds the old pages.
    bool ok = writeAheadLog ? exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;") &&
                                  exec(db, change + "COMMIT;")
                            : exec(db, "PRAGMA cache_size = 1;") && exec(db, change);
    const QStringList companions = writeAheadLog ? QStringList{"-wal", "-shm"} : QStringList{"-journal"};
    // QFile::copy fails when the target exists, so none of the target files may exist beforehand;
    // the main file is copied before its companions.
    ok = ok && QFile::copy(source, target);
    for (const QString& suffix : companions)
        ok = ok && QFile::copy(source + suffix, target + suffix);
    // Rolled back only after the copies, so in rollback mode the source ends unchanged, while in
    // WAL mode the change stays committed in the source.
    if (!writeAheadLog)
        exec(db, "ROLLBACK");
    sqlite3_close(db);
    return ok;
}

namespace {

// Chooses how cellDifference compares a CSV value with its cell.
enum class Kind { Number, Date, Text, Result, Urgency };

struct SheetColumn {
    const char* caption;
    const char* field;
    // Column width in pixels, compared with the sheet's larguras.
    int width;
    Kind kind;
};

// The register's grid, left to right; the picture columns wider, for their words.
const SheetColumn kSheetColumns[] = {
    {"Código", "ID_EQUIPAMENTO_CTL_TEMPERATURA", 49, Kind::Number},
    {"Data", "DATA_CONFERENCIA", 74, Kind::Date},
    {"Placa", "PLACA", 99, Kind::Text},
    {"Tipo", "DESCRICAO_TIPO_EQUIPAMENTO", 80, Kind::Text},
    {"Temperatura", "TEMPERATURA_VEICULO", 80, Kind::Number},
    {"Status", "STATUS", 167, Kind::Text},
    {"..", "ICONE_RESULTADO", 72, Kind::Result},
    {"Data", "DATA_PROXIMA_ACAO", 103, Kind::Date},
    {"..", "STATUS_ICONE_ACAO", 72, Kind::Urgency},
    {"Código", "CODIGO_MOTORISTA", 56, Kind::Number},
    {"Nome", "NOME_MOTORISTA", 181, Kind::Text},
    {"Código", "SEQUENCIAL_TRANSPORTADORA", 72, Kind::Number},
    {"Razão Social", "RAZAO_TRANSPORTADORA", 167, Kind::Text},
};

// The word and colour a picture column's value is written as.
std::pair<QString, QString> pictureCell(Kind kind, const QString& value)
{
    // For Result, "2" means Aprovado and any other value Reprovado; for Urgency, "1" and "2" are
    // named and anything else becomes Vencida. Empty values never get here, since cellDifference
    // handles them first.
    if (kind == Kind::Result)
        return value == "2" ? std::pair<QString, QString>{"Aprovado", "27AE60"}
                            : std::pair<QString, QString>{"Reprovado", "DA4453"};
    if (value == "1")
        return {"Em dia", "27AE60"};
    if (value == "2")
        return {"A vencer", "F67400"};
    return {"Vencida", "DA4453"};
}

QString cellDifference(const SheetColumn& c, const QString& csv, const teste::Celula& cell)
{
    const auto differs = [&](const QString& why) {
        return QStringLiteral("%1: CSV \"%2\", spreadsheet %3 \"%4\" (%5)")
            .arg(QString::fromLatin1(c.field), csv, cell.tipo, cell.valor.toString(), why);
    };
    // An empty CSV value requires a cell with no type, that is, a blank cell.
    if (csv.isEmpty())
        return cell.tipo.isEmpty() ? QString() : differs("not empty");
    switch (c.kind) {
    case Kind::Number:
        // Numbers are compared as doubles, for exact equality.
        if (cell.tipo != "n" || cell.valor.toDouble() != csv.toDouble())
            return differs("number");
        return {};
    case Kind::Date: {
        // Only the day is compared: CSV "2024-03-20 09:30:00" must be a date cell at 2024-03-20
        // 00:00 with format dd/mm/yyyy.
        const QDateTime expected = QDateTime::fromString(csv, "yyyy-MM-dd HH:mm:ss");
        if (cell.tipo != "d" || cell.valor.toDateTime() != QDateTime(expected.date(), QTime(0, 0))
            || cell.formato != "dd/mm/yyyy")
            return differs("date");
        return {};
    }
    case Kind::Text:
        return cell.tipo == "s" && cell.valor.toString() == csv ? QString() : differs("text");
    case Kind::Result:
    case Kind::Urgency: {
        const auto [word, colour] = pictureCell(c.kind, csv);
        return cell.tipo == "s" && cell.valor.toString() == word && cell.cor == colour ? QString()
                                                                                       : differs(word + " on " + colour);
    }
    }
    return {};
}

} // namespace

// Returns the first difference found, or an empty string on a match. The sheet count, name, frozen
// cell and filter are checked first, then the header captions and widths, then the data rows. The
// CSV counts its header, so a header with 5 rows needs filter A1:M6 and 6 sheet rows; csv must not
// be empty, and every row needs as many fields as the header.
QString compareSpreadsheetWithCsv(const QString& xlsxFile, const QList<QStringList>& csv)
{
    const QList<teste::Folha> sheets = teste::lePlanilha(xlsxFile);
    if (sheets.size() != 1)
        return QStringLiteral("%1 sheets").arg(sheets.size());
    const teste::Folha& s = sheets[0];
    if (s.nome != QStringLiteral("Aferições") || s.congelada != "A2"
        || s.filtro != QStringLiteral("A1:M%1").arg(csv.size()))
        return QStringLiteral("sheet %1, frozen at %2, filter %3").arg(s.nome, s.congelada, s.filtro);
    if (s.linhas.size() != csv.size())
        return QStringLiteral("%1 rows, the CSV %2").arg(s.linhas.size()).arg(csv.size());
    QList<int> csvColumn;
    for (int i = 0; i < int(std::size(kSheetColumns)); ++i) {
        const SheetColumn& c = kSheetColumns[i];
        // CSV columns are found by field name in the header, so their order may differ, while the
        // sheet's order is fixed by kSheetColumns.
        csvColumn << int(csv[0].indexOf(QString::fromLatin1(c.field)));
        if (csvColumn.last() < 0)
            return QStringLiteral("no %1 in the CSV").arg(c.field);
        if (s.linhas[0].value(i).valor.toString() != QString::fromUtf8(c.caption) || s.larguras.value(i) != c.width)
            return QStringLiteral("column %1: \"%2\" %3 pixels").arg(i).arg(s.linhas[0].value(i).valor.toString()).arg(s.larguras.value(i));
    }
    for (int r = 1; r < csv.size(); ++r)
        for (int i = 0; i < int(std::size(kSheetColumns)); ++i) {
            const QString d = cellDifference(kSheetColumns[i], csv[r][csvColumn[i]], s.linhas[r].value(i));
            if (!d.isEmpty())
                return QStringLiteral("row %1: %2").arg(r).arg(d);
        }
    return {};
}
