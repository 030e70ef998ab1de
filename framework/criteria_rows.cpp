/*
 * Sets up and moves the in-memory criteria rows. configuraCriterios gives a query declared string
 * fields, a statement over dual that returns no row, cached updates and an update object whose
 * three statements are only comments, so rows can be appended, changed and deleted without any
 * write. copiaCriterios refills one such set from another, and leCriterios turns a set into
 * Criterio values for the filter code.
 */
#include "framework/criteria_rows.h"

#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "suite/sql_vocabulary.h"

namespace morva::framework {

void configuraCriterios(db::Query& criterios, db::UpdateSQL& atualizacao)
{
    // The three statements are comments only, so applying the cached changes writes nothing; each
    // one exists so that the matching change is permitted.
    atualizacao.modifySQL = {QStringLiteral("/* inserido para permitir alterar */")};
    atualizacao.insertSQL = {QStringLiteral("/* inserido para permitir inserir */")};
    atualizacao.deleteSQL = {QStringLiteral("/* inserido para permitir excluir */")};
    criterios.setDatabaseName(morva::sql::kDataBase);
    criterios.setCachedUpdates(true);
    criterios.setUpdateObject(&atualizacao);
    // With no row to look at, the expressions are typed here.
    criterios.declareField(QStringLiteral("CONECTOR"), db::FieldType::String, 2);
    criterios.declareField(QStringLiteral("CAMPO"), db::FieldType::String, 30);
    criterios.declareField(QStringLiteral("OPERADOR"), db::FieldType::String, 15);
    criterios.declareField(QStringLiteral("VALOR1"), db::FieldType::String, 40);
    criterios.declareField(QStringLiteral("VALOR2"), db::FieldType::String, 40);
    criterios.setSql({
        QStringLiteral("select  rpad(' ',2) conector, "),
        QStringLiteral("           rpad(' ',30) campo,"),
        QStringLiteral("           rpad(' ',15) operador,"),
        QStringLiteral("           rpad(' ',40) valor1,"),
        QStringLiteral("           rpad(' ',40) valor2"),
        QStringLiteral("    from dual"),
        QStringLiteral("where 1 = 0"),
    });
}

void copiaCriterios(db::DataSet& origem, db::DataSet& destino)
{
    // Closing then re-opening empties destino, because its statement returns no row; this happens
    // before the check on origem, so an inactive origem leaves destino open and empty.
    destino.close();
    destino.open();
    if (!origem.active())
        return;
    for (origem.first(); !origem.eof(); origem.next()) {
        destino.append();
        // Columns are copied by position up to the smaller field count, so extra columns on either
        // side are skipped.
        for (int i = 0; i < origem.fieldCount() && i < destino.fieldCount(); ++i)
            destino.field(i).setValue(origem.field(i).value());
        destino.post();
    }
}

QList<Criterio> leCriterios(db::DataSet& criterios)
{
    QList<Criterio> lista;
    if (!criterios.active())
        return lista;
    // A row still being edited or inserted is posted first, so the list includes its latest
    // values.
    if (criterios.state() == db::DataSetState::Edit || criterios.state() == db::DataSetState::Insert)
        criterios.post();
    for (criterios.first(); !criterios.eof(); criterios.next())
        lista << Criterio{criterios.field(0).asString(), criterios.field(1).asString(),
                          criterios.field(2).asString(), criterios.field(3).asString(),
                          criterios.field(4).asString()};
    return lista;
}

} // namespace morva::framework
