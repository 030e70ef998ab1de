/*
 * Fixture helpers for the gauging tests: each one writes rows into the suite's database through
 * exec with named bind values, and the two readers run the same query set-up as the gauging
 * screens. cadastroBasico creates company, vehicle, carrier and employee 1, which is what an
 * Afericao refers to by default, so it must run before afericao(). lista and umaAfericao configure
 * a main query through the gauging core, open it, and turn each row into a map keyed by the field
 * name in capitals.
 */
#include "tests/gauging/support_afericao.h"

#include "gauging_core/afericao_consulta.h"
#include "platform/db/update_sql.h"
#include "platform/db/query.h"
#include "suite/sql_vocabulary.h"

namespace teste {
namespace {

// Field names are upper-cased so tests can read keys such as "STATUS"; if two fields give the same
// name, QMap::insert keeps the later one.
QVariantMap registro(db::DataSet& q)
{
    QVariantMap m;
    for (int i = 0; i < q.fieldCount(); ++i)
        m.insert(q.field(i).fieldName().toUpper(), q.field(i).value());
    return m;
}

} // namespace

void Base::empresa(int codigo, const QString& nome, const Faixas& f, const QVariant& diasInspecao,
                   bool permitida)
{
    // The parameters row must exist before faixas(), which only updates it.
    exec("insert into morva_fis.empresa (codigo_empresa, razao_social) values (:c, :n)",
         {{"c", codigo}, {"n", nome}});
    exec("insert into morva_ven.parametros (codigo_empresa, quantidade_dias_inspecao, "
         "valida_cnd_transportadora) values (:c, :d, 'N')",
         {{"c", codigo}, {"d", diasInspecao}});
    // The bands are written by an update on the parameters row inserted just above.
    faixas(codigo, f);
    if (permitida)
        permite(QStringLiteral("MORVA"), codigo);
}

void Base::faixas(int empresa, const Faixas& f)
{
    // Only updates: a company without a parameters row gets no bands. Null members, as in
    // kSemLimites, are bound as they are.
    exec("update morva_ven.parametros set temperatura_resfriado_ini = :ri, "
         "temperatura_resfriado_fim = :rf, temperatura_congelado_mi_ini = :ii, "
         "temperatura_congelado_mi_fim = :if, temperatura_congelado_me_ini = :ei, "
         "temperatura_congelado_me_fim = :ef where codigo_empresa = :c",
         {{"c", empresa}, {"ri", f.resfriadoIni}, {"rf", f.resfriadoFim}, {"ii", f.miIni},
          {"if", f.miFim}, {"ei", f.meIni}, {"ef", f.meFim}});
}

void Base::permite(const QString& usuario, int empresa)
{
    exec("insert into morva.usuario_empresa (usuario, codigo_empresa) values (:u, :c)",
         {{"u", usuario}, {"c", empresa}});
}

void Base::equipamento(int codigo, const QString& placa)
{
    // The owner takes the vehicle's own code, so each vehicle gets an owner of its own.
    exec("insert into morva_fro.proprietario (codigo_proprietario, nome) values (:c, 'Dono')",
         {{"c", codigo}});
    exec("insert into morva_fro.equipamento (codigo_equipamento, numero_placa, "
         "codigo_proprietario, situacao_bloqueio, ativo_inativo) values (:c, :p, :c, 'D', 'A')",
         {{"c", codigo}, {"p", placa}});
}

void Base::baixa(int equipamento)
{
    // The out-of-service date comes from the database's sysdate.
    exec("update morva_fro.equipamento set data_baixa = sysdate where codigo_equipamento = :c",
         {{"c", equipamento}});
}

void Base::demite(int funcionario)
{
    exec("update morva_rh.funcionario set situacao = 'D' where codigo_funcionario = :c",
         {{"c", funcionario}});
}

void Base::empresaAtual(int codigo)
{
    // Sets the session's current company through the package procedure, as the host does.
    exec("BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:e); END;", {{"e", codigo}});
}

void Base::transportadora(int sequencial, const QString& nome)
{
    exec("insert into morva_ven.transportadora (sequencial_transportadora, razao_social) "
         "values (:s, :n)",
         {{"s", sequencial}, {"n", nome}});
}

void Base::funcionario(int codigo, const QString& nome)
{
    exec("insert into morva_rh.funcionario (codigo_funcionario, nome) values (:c, :n)",
         {{"c", codigo}, {"n", nome}});
}

void Base::afericao(const Afericao& a)
{
    // data_hora_finalizacao is always 2024-03-01 14:05:09, which the tests read back as
    // HORA_FINALIZACAO "14:05:09".
    exec("insert into morva_fro.equipamento_ctl_temperatura (id_equipamento_ctl_temperatura, "
         "codigo_empresa, codigo_equipamento, tipo_equipamento, data_conferencia, "
         "sequencial_transportadora, codigo_motorista, nome_motorista, data_hora_finalizacao, "
         "temperatura_veiculo) values (:id, :emp, :eq, :tipo, :data, :transp, :mot, :nome, "
         ":fim, :temp)",
         {{"id", a.id}, {"emp", a.empresa}, {"eq", a.equipamento}, {"tipo", a.tipo},
          {"data", a.dataConferencia}, {"transp", a.transportadora}, {"mot", a.motorista},
          {"nome", a.nomeMotorista}, {"fim", QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9))},
          {"temp", a.temperaturaVeiculo}});
}

void Base::cadastroBasico()
{
    empresa(1, QStringLiteral("Frios do Vale"));
    equipamento(1, QStringLiteral("ABC-1234"));
    transportadora(1, QStringLiteral("Transportes Rápidos"));
    funcionario(1, QStringLiteral("João da Silva"));
}

QList<QVariantMap> Base::lista(int empresa, int ultimaPlaca, const QString& placa)
{
    db::Query mainTable;
    db::UpdateSQL upd;
    mainTable.setDatabaseName(morva::sql::kDataBase);
    // The main query is configured before the browse filter is applied to it, and only then
    // opened.
    morva::gauging::configuraMainTable(mainTable, upd);
    morva::gauging::preparaLista(mainTable, empresa, ultimaPlaca, placa);
    mainTable.open();
    QList<QVariantMap> linhas;
    for (mainTable.first(); !mainTable.eof(); mainTable.next())
        linhas << registro(mainTable);
    return linhas;
}

QVariantMap Base::umaAfericao(int empresa, int ultimaPlaca, qint64 id)
{
    db::Query mainTable, copia;
    db::UpdateSQL upd;
    mainTable.setDatabaseName(morva::sql::kDataBase);
    copia.setDatabaseName(morva::sql::kDataBase);
    morva::gauging::configuraMainTable(mainTable, upd);
    // The copy takes the text as the browse list left it, plate clause switched on.
    morva::gauging::preparaLista(mainTable, empresa, ultimaPlaca, QStringLiteral("XYZ"));
    // Builds the single-gauging query from the main query's prepared text, restricted to the given
    // id. The reader returns an empty map when no row matches.
    morva::gauging::preparaAfericao(copia, mainTable, empresa, ultimaPlaca, id);
    copia.open();
    return copia.eof() ? QVariantMap() : registro(copia);
}

} // namespace teste
