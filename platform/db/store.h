#pragma once
// The engine talks to a store (embedded SQLite today, a server later) only through this interface.
// SQL handed to a store is the module's Oracle dialect with parameters already replaced by
// positional markers ?1, ?2, ... (one number per distinct parameter name); the store adapts it.
#include "platform/db/server_context.h"
#include "platform/db/types.h"

#include <QStringList>
#include <memory>

namespace db {

struct ColumnInfo {
    QString name;       // as the store reports it, already in Oracle's form (see Field names)
    FieldType type = FieldType::Unknown; // Unknown for an expression: typed by its values
    int size = 0;                        // characters of a text column, 0 when unbounded
};

// A value of the current row as the store holds it, read without making a QVariant: the data set
// packs it straight into its row. Text is UTF-8; data points into the store's row and is good
// until the next step. Other: the store gives this value only through value().
struct StoreCell {
    enum Kind { Null, Integer, Real, Text, Bytes, Other };
    Kind kind = Other;
    qint64 integer = 0;
    double real = 0;
    const char* data = nullptr;
    qsizetype size = 0;
};

class StoreStatement {
public:
    virtual ~StoreStatement() = default;
    virtual bool isQuery() const = 0;
    virtual int columnCount() const = 0;
    virtual ColumnInfo column(int i) const = 0;
    // n is the 1-based marker number; a null QVariant binds NULL. Unused numbers are ignored.
    virtual void bind(int n, const QVariant& value) = 0;
    // Runs (first call) or advances the statement; true while a row is available.
    virtual bool step() = 0;
    // Value of column i of the current row: null, qint64, double, QString or QByteArray.
    virtual QVariant value(int i) const = 0;
    // The same value as a cell; a store without the cheaper way leaves it to value().
    virtual StoreCell cell(int) const { return {}; }
    // Ready to run again with new bindings.
    virtual void reset() = 0;
    virtual qint64 rowsAffected() const = 0;
};

class StoreConnection {
public:
    virtual ~StoreConnection() = default;
    // Throws db::Error with the Oracle-form message. Statements may be cached and reused.
    virtual std::unique_ptr<StoreStatement> prepare(const QString& sql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual ServerContext& context() = 0;
};

// Opens the store that SERVER NAME of the NAME=VALUE lines names: a file path selects the
// embedded SQLite store, a PostgreSQL address (postgresql://... or key=value) the server store,
// which logs in with USER NAME and PASSWORD. USER NAME becomes the session's user.
std::unique_ptr<StoreConnection> openStore(const QStringList& params);

// True when SERVER NAME names a database server (PostgreSQL) rather than a file.
bool isServerAddress(const QString& serverName);

// First value of a NAME=VALUE list for a name, matched without regard to case; null QString if absent.
QString paramValue(const QStringList& params, const QString& name);

} // namespace db
