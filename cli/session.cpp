/*
 * Wraps sql::openSession for the two kinds of command session and explains why a company is
 * missing from the gauging company list. checkCompany returns quietly when the list query finds
 * the company. Otherwise it asks in turn whether the company exists and whether the permission
 * function allows it, and finally reports missing gauging parameters, so it always throws once the
 * first lookup fails.
 */
#include "cli/session.h"

#include "gauging_core/afericao_sql.h"
#include "platform/db/query.h"
#include "suite/sql_vocabulary.h"

#include <stdexcept>

namespace morva::cli {

void prepareSession(const QString& databaseName, double company)
{
    sql::openSession(databaseName, company);
}

void prepareRegisterSession(const QString& databaseName, qint64 company)
{
    // The company arrives as a whole number and is passed on as a double, with a third argument of
    // false that prepareSession does not give.
    sql::openSession(databaseName, double(company), false);
}

void checkCompany(const QString& databaseName, const QString& userName, qint64 company,
                  const QString& command)
{
    db::Query qEmpresa;
    qEmpresa.setDatabaseName(databaseName);
    qEmpresa.setSql(morva::gauging::empresaSql());
    qEmpresa.open();
    if (qEmpresa.locate(QStringLiteral("CODIGO_EMPRESA"), {double(company)}))
        return;

    db::Query existe;
    existe.setDatabaseName(databaseName);
    existe.setSqlText("select count(*) from morva_fis.empresa where codigo_empresa = :empresa");
    existe.paramByName("empresa").setAsFloat(double(company));
    existe.open();
    if (existe.field(0).asFloat() == 0)
        throw std::runtime_error(
            QString("morva-host %1: there is no company %2").arg(command).arg(company).toStdString());

    db::Query permissao;
    permissao.setDatabaseName(databaseName);
    permissao.setSqlText("select MORVA.PERMISSAO_EMPRESA(:empresa) permissao from dual");
    permissao.paramByName("empresa").setAsFloat(double(company));
    permissao.open();
    // Any result other than exactly 1 counts as refused.
    if (permissao.field(0).asFloat() != 1)
        throw std::runtime_error(QString("morva-host %1: user %2 may not work with company %3")
                                     .arg(command, userName)
                                     .arg(company)
                                     .toStdString());
    // Reached only when the company exists and is permitted, yet the first query did not list it.
    throw std::runtime_error(QString("morva-host %1: company %2 has no gauging parameters")
                                 .arg(command)
                                 .arg(company)
                                 .toStdString());
}

} // namespace morva::cli
