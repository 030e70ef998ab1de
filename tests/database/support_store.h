#pragma once
// A raw SQLite connection to a database file with the server routines installed, for testing
// the database side without the engine.
#include "platform/db/server_context.h"

#include <QString>
#include <QVariant>
#include <sqlite3.h>

class RawConnection {
public:
    explicit RawConnection(const QString& path, const QString& user = "MORVA");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // First column of the first row (null when none): qint64, double, QString or QByteArray.
    // Binds ?1, ?2, ... Throws std::runtime_error with SQLite's message.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    // Runs statements; throws std::runtime_error.
    void exec(const QString& sql);
    // The error message of a statement that must fail; empty when it succeeded.
    QString error(const QString& sql, const QVariantList& binds = {});

    db::ServerContext ctx;
    sqlite3* db = nullptr;
};
