#include "tests/framework/support_cadastro.h"

#include "database/demo/demo.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

namespace teste {

namespace {

void poeValores(db::Query& q, const QVariantList& valores)
{
    for (int i = 0; i < q.params().count() && i < valores.size(); ++i)
        q.params()[i].setValue(valores[i]);
}

} // namespace

QStringList comandoFuncionarios()
{
    return {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("select codigo_funcionario codigo, nome, situacao, data_admissao admissao"),
        QStringLiteral("  from morva_rh.funcionario"),
        QStringLiteral(")"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY \"CODIGO\""),
    };
}

BaseCadastro::BaseCadastro(const QString& usuario) : m_usuario(usuario)
{
    const QString caminho = m_dir.filePath(QStringLiteral("cadastro.db"));
    morva::demo::createSchema(caminho);
    auto& session = db::Session::defaultSession();
    m_handle = session.openConnection({"SERVER NAME=" + caminho, "USER NAME=" + usuario});
    m_database = std::make_unique<db::Database>();
    m_database->setDatabaseName(QStringLiteral("Data_Base"));
    m_database->setDriverName(QStringLiteral("ORACLE"));
    m_database->attach(m_handle);
}

BaseCadastro::~BaseCadastro()
{
    m_database->close();
    m_database.reset();
    db::Session::defaultSession().closeConnection(m_handle);
}

void BaseCadastro::exec(const QString& sql, const QVariantList& valores)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(sql);
    poeValores(q, valores);
    q.execSQL();
}

QVariant BaseCadastro::valor(const QString& sql, const QVariantList& valores)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(sql);
    poeValores(q, valores);
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

void BaseCadastro::funcionario(int codigo, const QString& nome, const QVariant& admissao,
                               const QString& situacao)
{
    exec("insert into morva_rh.funcionario (codigo_funcionario, nome, situacao, data_admissao) "
         "values (:p1, :p2, :p3, :p4)",
         {codigo, nome, situacao,
          admissao.isNull() ? QVariant() : QVariant(QDateTime(admissao.toDate(), QTime(0, 0)))});
}

void BaseCadastro::direitos(const QVariant& noInsert, const QVariant& noUpdate,
                            const QVariant& noDelete)
{
    exec("delete from morva.usuario_direito where usuario = :p1", {m_usuario});
    exec("insert into morva.usuario_direito (usuario, no_insert, no_update, no_delete) "
         "values (:p1, :p2, :p3, :p4)",
         {m_usuario, noInsert, noUpdate, noDelete});
}

} // namespace teste
