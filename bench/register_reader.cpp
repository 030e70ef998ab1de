/*
 * Opens a session as MORVA on the given file or server with its clock pinned to now, then sets up
 * a forward-only register query that open() fills with the company's gaugings.
 */
#include "bench/register_reader.h"
#include "suite/sql_vocabulary.h"

#include "gauging_core/afericao_consulta.h"
#include "platform/db/session.h"

RegisterReader::RegisterReader(const QString& address, int company, const QDateTime& now) : m_company(company)
{
    m_database.setDatabaseName(morva::sql::kDataBase);
    m_database.setParams({"SERVER NAME=" + address, "USER NAME=MORVA"});
    m_database.open();
    // Comes after m_database.open() because it takes the opened database's handle.
    db::Session::defaultSession().pinClock(m_database.handle(), now);
    morva::sql::openSession(morva::sql::kDataBase, company, false);
    m_query.setDatabaseName(morva::sql::kDataBase);
    morva::gauging::configuraMainTable(m_query, m_update);
    m_query.setUniDirectional(true);
}

db::Query& RegisterReader::open()
{
    morva::gauging::preparaLista(m_query, double(m_company), 0, QString());
    m_query.open();
    return m_query;
}
