/*
 * Prepares the gauging queries for the screens: the main browse query with its write statements
 * and computed-column types, the copy narrowed to one gauging, and the count and due-list queries.
 * Narrowing works by switching tagged clauses with AlternaClausulas: preparaLista and
 * preparaAfericao first turn all three tags off, then turn on only what their inputs ask for, so a
 * query reused between calls keeps no earlier filter. None of the preparers opens its query;
 * contaUrgencias alone opens, reads and closes.
 */
#include "gauging_core/afericao_consulta.h"

#include "gauging_core/afericao_sql.h"
#include "suite/db_helpers.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"

namespace morva::gauging {
namespace {

// Computed columns, whose type the store cannot report.
struct Campo {
    // Each entry holds the column name as the query returns it, its declared type, and a size that
    // is 0 for every non-string type.
    const char* nome;
    db::FieldType tipo;
    int tamanho;
};
const Campo kCamposCalculados[] = {
    {"DATA_PROXIMA_ACAO", db::FieldType::DateTime, 0},
    {"STATUS", db::FieldType::String, 26},
    {"STATUS_ICONE_ACAO", db::FieldType::Integer, 0},
    {"DESCRICAO_EQUIPAMENTO", db::FieldType::String, 30},
    {"DESCRICAO_TIPO_EQUIPAMENTO", db::FieldType::String, 7},
    {"ICONE_RESULTADO", db::FieldType::Integer, 0},
    {"DESCRICAO_TEMP_RESFRIADO_TEMP", db::FieldType::String, 100},
    {"DESCRICAO_TEMP_CONGELADO_MI_T", db::FieldType::String, 100},
    {"DESCRICAO_TEMP_CONGELADO_ME_T", db::FieldType::String, 100},
    {"STATUS_RESFRIADO", db::FieldType::String, 9},
    {"STATUS_CONGELADO_MI", db::FieldType::String, 9},
    {"STATUS_CONGELADO_ME", db::FieldType::String, 9},
    {"P_NOME_MOTORISTA", db::FieldType::String, 200},
    {"P_RAZAO_TRANSPORTADORA", db::FieldType::String, 200},
    {"HORA_FINALIZACAO", db::FieldType::String, 8},
    {"VARIACAO_TEMP_RESFRIADO", db::FieldType::String, 60},
    {"VARIACAO_TEMP_CONGELADO_MI", db::FieldType::String, 60},
    {"VARIACAO_TEMP_CONGELADO_ME", db::FieldType::String, 60},
    {"DESCRICAO_TEMP_RESFRIADO", db::FieldType::String, 200},
    {"DESCRICAO_TEMP_CONGELADO_MI", db::FieldType::String, 200},
    {"DESCRICAO_TEMP_CONGELADO_ME", db::FieldType::String, 200},
};

// Sets the two parameters every gauging text shares; ultima_placa goes as a float, like the
// company code.
void defineParametros(db::Query& q, double codigoEmpresa, int ultimaPlaca)
{
    q.paramByName("codigo_empresa").setAsFloat(codigoEmpresa);
    q.paramByName("ultima_placa").setAsFloat(ultimaPlaca);
}

} // namespace

void configuraUpdate(db::UpdateSQL& updMainTable)
{
    updMainTable.insertSQL = insertSql();
    updMainTable.modifySQL = modifySql();
    updMainTable.deleteSQL = deleteSql();
}

void declaraCamposCalculados(db::DataSet& consulta)
{
    // Earlier declarations are cleared first, so calling this twice does not declare a column
    // twice.
    consulta.clearDeclaredFields();
    for (const Campo& c : kCamposCalculados)
        consulta.declareField(QLatin1String(c.nome), c.tipo, c.tamanho);
}

void configuraMainTable(db::Query& mainTable, db::UpdateSQL& updMainTable)
{
    // The write statements are set up first, and updMainTable is attached last with cached updates
    // on; the query is closed before its text is replaced.
    configuraUpdate(updMainTable);
    mainTable.close();
    mainTable.setSql(afericaoSql());
    declaraCamposCalculados(mainTable);
    mainTable.setCachedUpdates(true);
    mainTable.setUpdateObject(&updMainTable);
}

void preparaLista(db::Query& mainTable, double codigoEmpresa, int ultimaPlaca,
                  const QString& placa, std::optional<Urgencia> urgencia)
{
    mainTable.close();
    // All three tags are turned off first, so a plate or urgency from the previous call never
    // lingers.
    AlternaClausulas(mainTable, {kTagId, kTagPlaca, kTagUrgencia}, false);
    // A plate made only of blanks counts as no plate.
    if (!placa.trimmed().isEmpty()) {
        AlternaClausulas(mainTable, {kTagPlaca}, true);
        mainTable.paramByName("PLACA").setAsString(placa);
    }
    if (urgencia) {
        AlternaClausulas(mainTable, {kTagUrgencia}, true);
        // The urgency goes as its enumerator number; for example, AVencer is sent as 2.
        mainTable.paramByName("urgencia").setAsFloat(int(*urgencia));
    }
    defineParametros(mainTable, codigoEmpresa, ultimaPlaca);
}

void preparaVencimentos(db::Query& consulta, double codigoEmpresa, std::optional<int> dias)
{
    consulta.close();
    // The text differs with and without a day limit, so dias decides both which text is used and
    // whether the dias parameter is set.
    consulta.setSql(vencimentosSql(dias.has_value()));
    consulta.clearDeclaredFields();
    // The register's types for the columns it shares with the register.
    for (const Campo& c : kCamposCalculados)
        for (const char* nome : {"DESCRICAO_EQUIPAMENTO", "DATA_PROXIMA_ACAO", "STATUS", "STATUS_ICONE_ACAO"})
            if (QLatin1String(c.nome) == QLatin1String(nome))
                consulta.declareField(QLatin1String(c.nome), c.tipo, c.tamanho);
    // DIAS_ATRASO is declared only for this query.
    consulta.declareField(QStringLiteral("DIAS_ATRASO"), db::FieldType::Float);
    consulta.paramByName("codigo_empresa").setAsFloat(codigoEmpresa);
    if (dias)
        consulta.paramByName("dias").setAsFloat(*dias);
}

int Contagem::de(Urgencia u) const
{
    switch (u) {
    case Urgencia::Vencida:
        return vencidas;
    case Urgencia::AVencer:
        return aVencer;
    case Urgencia::EmDia:
        return emDia;
    }
    // Returns 0 for a value outside the three enumerators.
    return 0;
}

Contagem contaUrgencias(db::Query& consulta, double codigoEmpresa)
{
    // The text is set only when it differs, so a reused query keeps its prepared statement between
    // calls.
    if (consulta.sql() != urgenciasSql())
        consulta.setSql(urgenciasSql());
    consulta.close();
    consulta.paramByName("codigo_empresa").setAsFloat(codigoEmpresa);
    consulta.open();
    Contagem c;
    // Each row is (urgency number, count): 3 fills vencidas, 2 fills aVencer, and any other
    // number, 1 or unknown, fills emDia. A repeated urgency keeps the last row's count, and an
    // urgency with no row stays 0.
    for (; !consulta.eof(); consulta.next()) {
        const int n = int(consulta.field(1).asInteger());
        switch (consulta.field(0).asInteger()) {
        case int(Urgencia::Vencida):
            c.vencidas = n;
            break;
        case int(Urgencia::AVencer):
            c.aVencer = n;
            break;
        default:
            c.emDia = n;
        }
    }
    // Closed after reading, leaving the text set for the next call.
    consulta.close();
    return c;
}

void preparaAfericao(db::Query& copia, const db::Query& mainTable, double codigoEmpresa,
                     int ultimaPlaca, const QVariant& idAfericao)
{
    copia.close();
    // Copies whatever text mainTable has now, then keeps only the id clause, so the copy drops any
    // plate or urgency filter the list had.
    copia.setSql(mainTable.sql());
    AlternaClausulas(copia, {kTagId, kTagPlaca, kTagUrgencia}, false);
    AlternaClausulas(copia, {kTagId}, true);
    defineParametros(copia, codigoEmpresa, ultimaPlaca);
    copia.paramByName("id_equipamento_ctl_temperatura").setValue(idAfericao);
}

} // namespace morva::gauging
