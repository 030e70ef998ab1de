/*
 * Prepares a register command's session and checks its company. prepareRegisterSession runs two
 * PL/SQL blocks through one query object: first the national settings, then the current company,
 * bound as a float. checkCompany opens the screen's company list and returns when the company is
 * in it. Otherwise it asks PERMISSAO_EMPRESA and always throws a runtime_error naming the command:
 * a refusal when the result is not 1, and missing gauging parameters otherwise.
 */
#include "host/register_session.h"

#include "gauging/afericao_sql.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace morva::host {

void prepareRegisterSession(const QString& databaseName, qint64 company)
{
    db::Query q;
    q.setDatabaseName(databaseName);
    q.setSqlText("BEGIN MORVA.SET_NLS_PARAMETERS; END;");
    q.execSQL();
    q.setSqlText("BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(double(company));
    q.execSQL();
}

void checkCompany(const QString& command, const QString& databaseName, const QString& userName,
                  qint64 company)
{
    db::Query qEmpresa;
    qEmpresa.setDatabaseName(databaseName);
    qEmpresa.setSql(morva::gauging::empresaSql());
    qEmpresa.open();
    if (qEmpresa.locate(QStringLiteral("CODIGO_EMPRESA"), {double(company)}))
        return;

    db::Query permissao;
    permissao.setDatabaseName(databaseName);
    permissao.setSqlText("select MORVA.PERMISSAO_EMPRESA(:empresa) permissao from dual");
    permissao.paramByName("empresa").setAsFloat(double(company));
    permissao.open();
    if (permissao.field(0).asFloat() != 1)
        throw std::runtime_error(QString("morva-host %1: user %2 may not work with company %3")
                                     .arg(command, userName)
                                     .arg(company)
                                     .toStdString());
    throw std::runtime_error(
        QString("morva-host %1: company %2 has no gauging parameters").arg(command).arg(company).toStdString());
}

} // namespace morva::host
