#pragma once
// A database component: a named connection with a parameter list. It either opens a connection
// of its own (no login prompt; then the after-connect event runs) or is attached to a handle
// another component opened, without logging in and without the event.
#include "platform/db/types.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace db {

class DataSet;
class StoreConnection;

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString databaseName() const { return m_name; }
    void setDatabaseName(const QString& name);
    QString driverName() const { return m_driver; }
    void setDriverName(const QString& driver) { m_driver = driver; }
    QStringList params() const { return m_params; }
    void setParams(const QStringList& lines);
    // First value of a parameter (name without regard to case), null QString if absent.
    QString paramValue(const QString& name) const;
    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool on) { m_loginPrompt = on; }

    std::function<void(Database&)> afterConnect;

    // Opens an own connection from the parameter list, then runs afterConnect.
    void open();
    // Closes every attached data set, then the own connection (or just detaches).
    void close();
    bool connected() const { return m_handle != 0; }
    void attach(Handle h);
    void detach();
    Handle handle() const { return m_handle; }
    bool ownsConnection() const { return m_owns; }

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Connection of the component; opens it on first use. Throws when it cannot.
    StoreConnection& connection();

    void closeDataSets();
    // Data sets (queries) currently using this component.
    void registerDataSet(DataSet* ds);
    void unregisterDataSet(DataSet* ds);

private:
    QString m_name, m_driver;
    QStringList m_params;
    bool m_loginPrompt = false;
    Handle m_handle = 0;
    bool m_owns = false;
    std::vector<DataSet*> m_dataSets;
};

} // namespace db
