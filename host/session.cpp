/*
 * Runs the session setup statements and the company check through a small helper that executes one
 * statement each. prepareSession sets the database role and then runs the same two blocks as
 * prepareRegisterSession: the national settings, then the current company. checkCompany returns
 * when the company appears in the company list query. Otherwise it tells three failures apart in
 * this order: no such company row, a PERMISSAO_EMPRESA result other than 1, and then no gauging
 * parameters. Each is thrown as a runtime_error prefixed with the command.
 */
#include "host/session.h"

#include "gauging/afericao_sql.h"
#include "platform/config/settings.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace morva::host {

namespace {

// Binds :empresa only when the statement declares it, so statements without that parameter can use
// the same helper and the default 0 is never used for them.
void exec(const QString& databaseName, const QString& sql, double company = 0)
{
    db::Query q;
    q.setDatabaseName(databaseName);
    q.setSqlText(sql);
    if (q.params().find("empresa"))
        q.paramByName("empresa").setAsFloat(company);
    q.execSQL();
}

} // namespace

void prepareSession(const QString& databaseName, double company)
{
    // The role statement is built as text from the configured values: the environment first, then
    // the settings file, then the defaults.
    exec(databaseName, "SET ROLE " + config::roleName() + " IDENTIFIED BY " + config::rolePassword());
    exec(databaseName, "BEGIN MORVA.SET_NLS_PARAMETERS; END;");
    exec(databaseName, "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:empresa); END;", company);
}

void prepareRegisterSession(const QString& databaseName, qint64 company)
{
    exec(databaseName, "BEGIN MORVA.SET_NLS_PARAMETERS; END;");
    exec(databaseName, "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:empresa); END;", double(company));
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
    if (permissao.field(0).asFloat() != 1)
        throw std::runtime_error(QString("morva-host %1: user %2 may not work with company %3")
                                     .arg(command, userName)
                                     .arg(company)
                                     .toStdString());
    throw std::runtime_error(QString("morva-host %1: company %2 has no gauging parameters")
                                 .arg(command)
                                 .arg(company)
                                 .toStdString());
}

} // namespace morva::host
