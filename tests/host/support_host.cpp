#include "support_host.h"

#include "database/routines/server.h"

#include <QFile>
#include <QProcess>
#include <sqlite3.h>

QProcessEnvironment hostEnvironment(const QString& configFile)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MORVA_CONFIG", configFile);
    env.remove("MORVA_USER_NAME");
    return env;
}

QString hostProgram()
{
    return qEnvironmentVariable("MORVA_BIN_DIR") + "/morva-host";
}

HostResult runHost(const QStringList& args, const QString& configFile)
{
    QProcess p;
    p.setProcessEnvironment(hostEnvironment(configFile));
    p.start(hostProgram(), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, "timed out"};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> lines;
    QStringList line;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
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
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

namespace {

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
    bool ok = writeAheadLog ? exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;") &&
                                  exec(db, change + "COMMIT;")
                            : exec(db, "PRAGMA cache_size = 1;") && exec(db, change);
    const QStringList companions = writeAheadLog ? QStringList{"-wal", "-shm"} : QStringList{"-journal"};
    ok = ok && QFile::copy(source, target);
    for (const QString& suffix : companions)
        ok = ok && QFile::copy(source + suffix, target + suffix);
    if (!writeAheadLog)
        exec(db, "ROLLBACK");
    sqlite3_close(db);
    return ok;
}
