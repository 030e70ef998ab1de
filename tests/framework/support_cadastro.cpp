/*
 * Seeds and prepares the test database for the employee screens. It provides a browse statement
 * that carries both clause markers, and helpers on BaseCadastro that insert employee rows and
 * replace the connection user's rights row. Values are bound by position as :p1, :p2 and so on.
 */
#include "tests/framework/support_cadastro.h"

namespace teste {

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

void BaseCadastro::funcionario(int codigo, const QString& nome, const QVariant& admissao,
                               const QString& situacao)
{
    // A null admission date stays a null value. Any other date is stored as a date-time at
    // midnight; for example, QDate(2020, 1, 10) becomes 10 Jan 2020 00:00.
    exec("insert into morva_rh.funcionario (codigo_funcionario, nome, situacao, data_admissao) "
         "values (:p1, :p2, :p3, :p4)",
         {codigo, nome, situacao,
          admissao.isNull() ? QVariant() : QVariant(QDateTime(admissao.toDate(), QTime(0, 0)))});
}

void BaseCadastro::direitos(const QVariant& noInsert, const QVariant& noUpdate,
                            const QVariant& noDelete)
{
    // Deleting first keeps one rights row per user, so calling direitos twice replaces the row
    // instead of adding a second one.
    exec("delete from morva.usuario_direito where usuario = :p1", {usuario()});
    exec("insert into morva.usuario_direito (usuario, no_insert, no_update, no_delete) "
         "values (:p1, :p2, :p3, :p4)",
         {usuario(), noInsert, noUpdate, noDelete});
}

} // namespace teste
