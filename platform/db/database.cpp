/*
 * Manages a Database component's connection through the default Session, which learns of each
 * component when it is built and destroyed. The connection is either opened from the parameter
 * list and owned, or attached from another handle and only forgotten on close. Closing first
 * closes the registered data sets; commit and rollback do nothing outside a transaction.
 */
#include "platform/db/database.h"

#include "platform/db/dataset.h"
#include "platform/db/fault_injection.h"
#include "platform/db/session.h"

namespace db {

Database::Database()
{
    Session::defaultSession().registerDatabase(this);
}

Database::~Database()
{
    // Exceptions must not leave a destructor, so a failing close is ignored and the session still
    // unregisters the component.
    try {
        close();
    } catch (...) {
    }
    Session::defaultSession().unregisterDatabase(this);
}

void Database::setDatabaseName(const QString& name)
{
    m_name = name;
}

void Database::setParams(const QStringList& lines)
{
    m_params = lines;
}

QString Database::paramValue(const QString& name) const
{
    return db::paramValue(m_params, name);
}

void Database::open()
{
    if (connected())
        return;
    m_handle = Session::defaultSession().openConnection(m_params);
    m_owns = true;
    if (!afterConnect)
        return;
    // If the after-connect handler throws, the new connection is closed again, so the component is
    // not left half-open, and the error goes on to the caller.
    try {
        afterConnect(*this);
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    closeDataSets();
    if (m_owns && m_handle)
        Session::defaultSession().closeConnection(m_handle);
    m_handle = 0;
    m_owns = false;
}

void Database::attach(Handle h)
{
    // Checked first, so a bad handle leaves the component as it was.
    Session::defaultSession().connection(h);
    close();
    m_handle = h;
    m_owns = false;
}

void Database::detach()
{
    closeDataSets();
    // An owned connection is closed fully; an attached one is only let go, leaving the session's
    // connection open.
    if (m_owns)
        return close();
    m_handle = 0;
}

bool Database::inTransaction() const
{
    // When the session does not report owning the handle, false is returned without asking the
    // connection.
    if (!connected() || !Session::defaultSession().owns(m_handle))
        return false;
    return Session::defaultSession().connection(m_handle).inTransaction();
}

void Database::startTransaction()
{
    StoreConnection& c = connection();
    if (c.inTransaction())
        throw Error("A transaction is already active on database '" + m_name + "'");
    faults::storeCall("begin");
    c.begin();
}

// Without an open transaction there is nothing to end, as in Oracle.
void Database::commit()
{
    if (inTransaction()) {
        faults::storeCall("commit");
        connection().commit();
    }
}

void Database::rollback()
{
    if (inTransaction())
        connection().rollback();
}

StoreConnection& Database::connection()
{
    if (!connected())
        open();
    return Session::defaultSession().connection(m_handle);
}

void Database::closeDataSets()
{
    // Closing unregisters, so work on a copy.
    for (DataSet* ds : std::vector<DataSet*>(m_dataSets))
        ds->close();
    m_dataSets.clear();
}

void Database::registerDataSet(DataSet* ds)
{
    if (std::find(m_dataSets.begin(), m_dataSets.end(), ds) == m_dataSets.end())
        m_dataSets.push_back(ds);
}

void Database::unregisterDataSet(DataSet* ds)
{
    std::erase(m_dataSets, ds);
}

} // namespace db
