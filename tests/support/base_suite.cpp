#include "tests/support/base_suite.h"

#include "database/demo/demo.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

namespace teste {

namespace {

void porNome(db::Query& q, const QVariantMap& params)
{
    for (int i = 0; i < q.params().count(); ++i) {
        db::Param& p = q.params()[i];
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key().compare(p.name(), Qt::CaseInsensitive) == 0)
                p.setValue(it.value());
    }
}

void emOrdem(db::Query& q, const QVariantList& valores)
{
    for (int i = 0; i < q.params().count() && i < valores.size(); ++i)
        q.params()[i].setValue(valores[i]);
}

template <typename Valores, typename Define>
void executa(const QString& sql, const Valores& valores, Define define)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(sql);
    define(q, valores);
    q.execSQL();
}

template <typename Valores, typename Define>
QVariant primeiro(const QString& sql, const Valores& valores, Define define)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(sql);
    define(q, valores);
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

} // namespace

BaseSuite::BaseSuite(const QString& usuario, const QDateTime& relogio) : m_usuario(usuario)
{
    m_caminho = m_dir.filePath(QStringLiteral("suite.db"));
    morva::demo::createSchema(m_caminho);
    auto& session = db::Session::defaultSession();
    m_handle = session.openConnection({"SERVER NAME=" + m_caminho, "USER NAME=" + usuario});
    if (relogio.isValid())
        session.pinClock(m_handle, relogio);
    m_database = std::make_unique<db::Database>();
    m_database->setDatabaseName(QStringLiteral("Data_Base"));
    m_database->setDriverName(QStringLiteral("ORACLE"));
    m_database->attach(m_handle);
}

BaseSuite::~BaseSuite()
{
    m_database->close();
    m_database.reset();
    db::Session::defaultSession().closeConnection(m_handle);
}

void BaseSuite::exec(const QString& sql, const QVariantMap& params)
{
    executa(sql, params, porNome);
}

void BaseSuite::execEmOrdem(const QString& sql, const QVariantList& valores)
{
    executa(sql, valores, emOrdem);
}

QVariant BaseSuite::valor(const QString& sql, const QVariantMap& params)
{
    return primeiro(sql, params, porNome);
}

QVariant BaseSuite::valorEmOrdem(const QString& sql, const QVariantList& valores)
{
    return primeiro(sql, valores, emOrdem);
}

} // namespace teste
