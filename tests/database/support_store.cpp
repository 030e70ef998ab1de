/*
 * Wraps one raw SQLite handle for tests that work on the database without the engine. The
 * constructor opens the file and installs the server routines, which are bound to the connection's
 * own context. scalar prepares one statement, binds its parameters, steps once and finalizes. exec
 * runs a whole batch of statements, and error turns a failure that scalar throws into a returned
 * message. Every failure is thrown as std::runtime_error carrying SQLite's message.
 */
#include "support_store.h"

#include "database/routines/server.h"

#include <QFile>
#include <stdexcept>

RawConnection::RawConnection(const QString& path, const QString& user)
{
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // The user name goes into ctx before install, and install keeps a pointer to ctx, so the
    // member must live as long as db does.
    ctx.userName = user;
    morva::server::install(db, &ctx);
}

RawConnection::~RawConnection()
{
    sqlite3_close(db);
}

QVariant RawConnection::scalar(const QString& sql, const QVariantList& binds)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // SQLite parameters are 1-based, so binds[0] fills ?1. Any type other than null, double, int
    // or long long (a bool, a date) is bound as its text; SQLITE_TRANSIENT makes SQLite copy the
    // temporary UTF-8 buffer before it is freed.
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        if (v.isNull())
            sqlite3_bind_null(s, i + 1);
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(s, i + 1, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(s, i + 1, v.toLongLong());
        else
            sqlite3_bind_text(s, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    QVariant result;
    // Only one step is taken, so rows after the first are never read. A statement that returns no
    // row yields a null QVariant.
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER: result = qint64(sqlite3_column_int64(s, 0)); break;
        case SQLITE_FLOAT: result = sqlite3_column_double(s, 0); break;
        case SQLITE_TEXT: result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))); break;
        case SQLITE_BLOB:
            result = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
            break;
        default: break;
        }
    }
    // The message is taken before finalize so that it is the step's own message.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(message);
    return result;
}

void RawConnection::exec(const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec may fail without setting a message; "error" then stands in so the exception
        // is never built from a null pointer.
        const std::string message = error ? error : "error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// A statement that succeeds returns an empty string, so callers test the text and never a flag.
QString RawConnection::error(const QString& sql, const QVariantList& binds)
{
    try {
        scalar(sql, binds);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}
