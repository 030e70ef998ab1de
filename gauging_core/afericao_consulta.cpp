#include "gauging_core/afericao_consulta.h"

#include "gauging_core/afericao_sql.h"
#include "suite/db_helpers.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"

namespace morva::gauging {
namespace {

// Computed columns, whose type the store cannot report.
struct Campo {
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
    consulta.clearDeclaredFields();
    for (const Campo& c : kCamposCalculados)
        consulta.declareField(QLatin1String(c.nome), c.tipo, c.tamanho);
}

void configuraMainTable(db::Query& mainTable, db::UpdateSQL& updMainTable)
{
    configuraUpdate(updMainTable);
    mainTable.close();
    mainTable.setSql(afericaoSql());
    declaraCamposCalculados(mainTable);
    mainTable.setCachedUpdates(true);
    mainTable.setUpdateObject(&updMainTable);
}

void preparaLista(db::Query& mainTable, double codigoEmpresa, int ultimaPlaca,
                  const QString& placa)
{
    mainTable.close();
    AlternaClausulas(mainTable, {kTagId, kTagPlaca}, false);
    if (!placa.trimmed().isEmpty()) {
        AlternaClausulas(mainTable, {kTagPlaca}, true);
        mainTable.paramByName("PLACA").setAsString(placa);
    }
    defineParametros(mainTable, codigoEmpresa, ultimaPlaca);
}

void preparaAfericao(db::Query& copia, const db::Query& mainTable, double codigoEmpresa,
                     int ultimaPlaca, const QVariant& idAfericao)
{
    copia.close();
    copia.setSql(mainTable.sql());
    AlternaClausulas(copia, {kTagId, kTagPlaca}, false);
    AlternaClausulas(copia, {kTagId}, true);
    defineParametros(copia, codigoEmpresa, ultimaPlaca);
    copia.paramByName("id_equipamento_ctl_temperatura").setValue(idAfericao);
}

} // namespace morva::gauging
