#pragma once
// The suite's database for a test: a schema-only database of its own, opened through the engine
// and attached as "Data_Base", with statement helpers. Each area builds its own rows on it.
// The store is a temporary SQLite file, or with MORVA_TEST_STORE=server a database of its own on
// the test cluster of PostgreSQL (the process ends as skipped when no cluster runs).
#include "platform/db/database.h"
#include "platform/db/types.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

namespace teste {

// True on the server lane.
bool noServidor();

class BaseSuite {
public:
    // usuario is the session's user; a valid relogio pins the server clock.
    explicit BaseSuite(const QString& usuario = QStringLiteral("MORVA"),
                       const QDateTime& relogio = QDateTime());
    virtual ~BaseSuite();
    BaseSuite(const BaseSuite&) = delete;
    BaseSuite& operator=(const BaseSuite&) = delete;

    // SERVER NAME of the connection.
    QString caminho() const { return m_caminho; }
    db::Handle handle() const { return m_handle; }
    db::Database& database() { return *m_database; }
    QString usuario() const { return m_usuario; }

    // Runs one statement with its :parameters taken from the map (names without regard to
    // case), or in order from the list.
    void exec(const QString& sql, const QVariantMap& params = {});
    void execEmOrdem(const QString& sql, const QVariantList& valores);
    // First column of the first row; null when there is none.
    QVariant valor(const QString& sql, const QVariantMap& params = {});
    QVariant valorEmOrdem(const QString& sql, const QVariantList& valores);

    // Runs SQL as the store itself reads it (DDL of a test's own tables), the SQLite form or the
    // PostgreSQL form depending on the lane.
    void nativo(const QString& sqlite, const QString& postgres);

private:
    QTemporaryDir m_dir;
    QString m_caminho;
    QString m_base; // the server lane's database
    QString m_usuario;
    db::Handle m_handle = 0;
    std::unique_ptr<db::Database> m_database;
};

} // namespace teste
