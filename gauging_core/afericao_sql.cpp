#include "gauging_core/afericao_sql.h"

#include "suite/sql_vocabulary.h"

namespace morva::gauging {
namespace {

QStringList linhas(const char* text)
{
    return QString::fromUtf8(text).split('\n');
}

// The stored columns, in table order; the write statements and the query share the list.
const char* const kColunas[] = {
    "id_equipamento_ctl_temperatura", "codigo_empresa", "codigo_equipamento",
    "tipo_equipamento", "data_conferencia", "sequencial_transportadora", "codigo_motorista",
    "nome_motorista", "odometro_horimetro", "marca_equipamento_frio", "data_hora_finalizacao",
    "temperatura_veiculo", "temperatura_termometro", "observacao", "desvio",
};

// T in a band: between the two limits whichever is the smaller, both included.
QString naFaixa(const QString& ini, const QString& fim)
{
    return QStringLiteral("(ctl.temperatura_veiculo between p.%1 and p.%2 or "
                          "ctl.temperatura_veiculo between p.%2 and p.%1)")
        .arg(ini, fim);
}

QString textoFaixa(const QString& ini, const QString& fim, const QString& alias)
{
    return QStringLiteral("       'Temperatura esperada de ' || p.%1 || ' à ' || p.%2 || ' Cº' %3,")
        .arg(ini, fim, alias);
}

// Distance from the band; the sign follows the sign of the limit that was crossed.
QStringList variacao(const QString& ini, const QString& fim, const QString& alias)
{
    const QString t = QStringLiteral("ctl.temperatura_veiculo");
    return {
        QStringLiteral("       case when %1 <= p.%2 and p.%2 >= 0 then 'Variação: ' || (%1 - p.%2) || ' Cº'").arg(t, ini),
        QStringLiteral("            when %1 <= p.%2 and p.%2 <  0 then 'Variação: ' || (p.%2 - %1) || ' Cº'").arg(t, ini),
        QStringLiteral("            when %1 >  p.%2 and p.%2 >= 0 then 'Variação: ' || (%1 - p.%2) || ' Cº'").arg(t, fim),
        QStringLiteral("            when %1 >  p.%2 and p.%2 <  0 then 'Variação: ' || (p.%2 - %1) || ' Cº'").arg(t, fim),
        QStringLiteral("       end %1").arg(alias),
    };
}

// The day the next gauging is due: the gauging's day plus the company's interval.
QString proximaAcao()
{
    return QStringLiteral("       trunc(ctl.data_conferencia) + p.quantidade_dias_inspecao");
}

const QString kDescricaoEquipamento =
    QStringLiteral("       substr(morva_fro.descricao_equipamento(ctl.codigo_equipamento), 1, 30)");

// The urgency of the next gauging (the "Próxima Ação" picture): days elapsed as a share of the
// inspection interval, not rounded; 1 green, 2 amber, 3 red. The register, its counts and the
// due list all read it from here.
QStringList urgencia(const QString& alias)
{
    const QString percentual = QStringLiteral(
        "(trunc(sysdate) - trunc(ctl.data_conferencia)) / p.quantidade_dias_inspecao * 100");
    // An interval of 0 days leaves the urgency unknown (red) instead of failing the whole list.
    return {"       case when p.quantidade_dias_inspecao = 0 then 3",
            "            when " + percentual + " < 80 then 1",
            "            when " + percentual + " between 80 and 99 then 2",
            "            else 3",
            "       end " + alias};
}

// The overall result, first matching band wins.
QStringList classificacao(const QString& alias)
{
    const QString resfriado = naFaixa("temperatura_resfriado_ini", "temperatura_resfriado_fim");
    const QString mi = naFaixa("temperatura_congelado_mi_ini", "temperatura_congelado_mi_fim");
    const QString me = naFaixa("temperatura_congelado_me_ini", "temperatura_congelado_me_fim");
    return {"       case when " + resfriado + " then 'Aprovado Resfriado - MI'",
            "            when (ctl.temperatura_veiculo between p.temperatura_congelado_mi_ini and p.temperatura_congelado_mi_fim and",
            "                  ctl.temperatura_veiculo between p.temperatura_congelado_me_ini and p.temperatura_congelado_me_fim) or",
            "                 (ctl.temperatura_veiculo between p.temperatura_congelado_mi_fim and p.temperatura_congelado_mi_ini and",
            "                  ctl.temperatura_veiculo between p.temperatura_congelado_me_fim and p.temperatura_congelado_me_ini)",
            "                 then 'Aprovado Congelado - MI/ME'",
            "            when " + mi + " then 'Aprovado Congelado - MI'",
            "            when " + me + " then 'Aprovado Congelado - ME'",
            "            else 'Reprovado'",
            "       end " + alias};
}

// The tables a listed gauging needs and the company's condition: a gauging without a carrier,
// or whose vehicle or company parameters are missing, is never listed. The driver is an outer
// join on the employees' key, so it adds no row and removes none.
QStringList origem(bool comMotorista)
{
    QStringList l{"  from morva_fro.equipamento_ctl_temperatura ctl,",
                  "       morva_fis.empresa e,",
                  "       morva_ven.parametros p,",
                  "       morva_fro.equipamento eq1,",
                  comMotorista ? "       morva_ven.transportadora t," : "       morva_ven.transportadora t",
                  " where ctl.codigo_empresa            = e.codigo_empresa",
                  "   and e.codigo_empresa              = p.codigo_empresa",
                  "   and ctl.codigo_equipamento        = eq1.codigo_equipamento",
                  "   and ctl.sequencial_transportadora = t.sequencial_transportadora"};
    if (comMotorista) {
        l.insert(5, "       morva_rh.funcionario f");
        l << "   and ctl.codigo_motorista          = f.codigo_funcionario (+)";
    }
    l << "   and ctl.codigo_empresa            = :codigo_empresa";
    return l;
}

// The latest gauging of each vehicle, when it belongs to the company (:codigo_empresa): the rows
// of "the latest of each vehicle". The latest is sought from each vehicle, one index step each,
// instead of checking every gauging of the company for being its vehicle's latest.
QStringList ultimaDeCadaVeiculo(const QStringList& colunas)
{
    QStringList l{"select"};
    for (const QString& c : colunas)
        l << (c.startsWith(' ') ? c : QStringLiteral("       ") + c);
    l << origem(false);
    l << "   and ctl.id_equipamento_ctl_temperatura = (select max(c2.id_equipamento_ctl_temperatura)"
      << "                                               from morva_fro.equipamento_ctl_temperatura c2"
      << "                                              where c2.codigo_equipamento = eq1.codigo_equipamento)";
    return l;
}

// One branch of the union; the two differ only in which gaugings of the company they keep.
QStringList ramo(const char* filtroRamo)
{
    const QString resfriado = naFaixa("temperatura_resfriado_ini", "temperatura_resfriado_fim");
    const QString mi = naFaixa("temperatura_congelado_mi_ini", "temperatura_congelado_mi_fim");
    const QString me = naFaixa("temperatura_congelado_me_ini", "temperatura_congelado_me_fim");

    QStringList l;
    l << "select";
    for (const char* c : kColunas)
        l << QStringLiteral("       ctl.%1,").arg(QLatin1String(c));
    l << "       e.razao_social,"
      << "       p.quantidade_dias_inspecao,"
      << proximaAcao() + " data_proxima_acao,"
      << classificacao("status,")
      << urgencia("status_icone_acao,")
      << "       f.codigo_funcionario,"
      << "       t.razao_social razao_transportadora,"
      << "       eq1.numero_placa placa,"
      << kDescricaoEquipamento + QStringLiteral(" descricao_equipamento,")
      << "       decode(ctl.tipo_equipamento, 1, 'Carreta', 2, 'Truk', 'Outros') descricao_tipo_equipamento,"
      << "       case when " + resfriado + " or " + mi + " or " + me + " then 2 else 0 end icone_resultado,"
      << textoFaixa("temperatura_resfriado_ini", "temperatura_resfriado_fim", "descricao_temp_resfriado_temp")
      << textoFaixa("temperatura_congelado_mi_ini", "temperatura_congelado_mi_fim", "descricao_temp_congelado_mi_t")
      << textoFaixa("temperatura_congelado_me_ini", "temperatura_congelado_me_fim", "descricao_temp_congelado_me_t")
      << "       p.temperatura_resfriado_ini,"
      << "       p.temperatura_resfriado_fim,"
      << "       p.temperatura_congelado_mi_ini,"
      << "       p.temperatura_congelado_mi_fim,"
      << "       p.temperatura_congelado_me_ini,"
      << "       p.temperatura_congelado_me_fim,"
      // Cold enough for frozen domestic cargo is cold enough for chilled cargo.
      << "       case when " + resfriado + " or " + mi + " then 'Aprovado' else 'Reprovado' end status_resfriado,"
      << "       case when " + mi + " then 'Aprovado' else 'Reprovado' end status_congelado_mi,"
      << "       case when " + me + " then 'Aprovado' else 'Reprovado' end status_congelado_me,"
      << "       f.codigo_funcionario || ' - ' || nvl(ctl.nome_motorista, f.nome) P_nome_motorista,"
      << "       t.sequencial_transportadora || ' - ' || t.razao_social p_razao_transportadora,"
      << "       to_char(ctl.data_hora_finalizacao, 'HH24:mi:ss') hora_finalizacao,";
    l << variacao("temperatura_resfriado_ini", "temperatura_resfriado_fim", "variacao_temp_resfriado,");
    l << variacao("temperatura_congelado_mi_ini", "temperatura_congelado_mi_fim", "variacao_temp_congelado_mi,");
    l << variacao("temperatura_congelado_me_ini", "temperatura_congelado_me_fim", "variacao_temp_congelado_me");
    l << origem(true);
    l << linhas(filtroRamo);
    l << "/*F_PLACA(I)*/ AND EQ1.NUMERO_PLACA    = DECODE(:PLACA, NULL, EQ1.NUMERO_PLACA, :PLACA) /*F_PLACA(F)*/"
      << "/*F_ID_EQUIPAMENTO_CTL_TEMPERATURA(I)*/ AND ctl.id_equipamento_ctl_temperatura = :id_equipamento_ctl_temperatura /*F_ID_EQUIPAMENTO_CTL_TEMPERATURA(F)*/"
      << "/*F_URGENCIA(I)*/ AND ctl.codigo_equipamento in (select u.codigo_equipamento from ("
      << ultimaDeCadaVeiculo(QStringList{"ctl.codigo_equipamento,"} + urgencia("status_icone_acao"))
      << "       ) u where u.status_icone_acao = :urgencia) /*F_URGENCIA(F)*/";
    return l;
}

QString descricaoFaixa(const QString& texto, const QString& status, const QString& variacao,
                       const QString& alias)
{
    return QStringLiteral("       x.%1 || '  ' || decode(x.%2, 'Reprovado', x.%3) %4")
        .arg(texto, status, variacao, alias);
}

} // namespace

QStringList afericaoSql()
{
    QStringList l;
    l << "select x.*,"
      << descricaoFaixa("descricao_temp_resfriado_temp", "status_resfriado",
                        "variacao_temp_resfriado", "descricao_temp_resfriado,")
      << descricaoFaixa("descricao_temp_congelado_mi_t", "status_congelado_mi",
                        "variacao_temp_congelado_mi", "descricao_temp_congelado_mi,")
      << descricaoFaixa("descricao_temp_congelado_me_t", "status_congelado_me",
                        "variacao_temp_congelado_me", "descricao_temp_congelado_me")
      << "  from (";
    l << ramo("   and :ultima_placa = 0");
    // The branches exclude each other through ultima_placa, so no row can occur in both.
    l << "union all";
    // The latest gauging of the vehicle is taken over every company.
    l << ramo("   and :ultima_placa = 1\n"
              "   and ctl.id_equipamento_ctl_temperatura = (select max(c2.id_equipamento_ctl_temperatura)\n"
              "                                               from morva_fro.equipamento_ctl_temperatura c2\n"
              "                                              where c2.codigo_equipamento = ctl.codigo_equipamento)");
    // The markers let the title-click sort and the filter rewrite their sections; the
    // newest gauging first until the person sorts otherwise.
    l << "       ) x"
      << sql::kWhereMarker
      << sql::kOrderByMarker
      << " order by x.id_equipamento_ctl_temperatura desc";
    return l;
}

QStringList urgenciasSql()
{
    QStringList l{"select u.status_icone_acao, count(*) quantidade", "  from ("};
    l << ultimaDeCadaVeiculo(urgencia("status_icone_acao"));
    l << "       ) u"
      << " group by u.status_icone_acao";
    return l;
}

QStringList vencimentosSql(bool comPrazo)
{
    QStringList colunas{"ctl.codigo_equipamento,",
                        "eq1.numero_placa placa,",
                        kDescricaoEquipamento + QStringLiteral(" descricao_equipamento,"),
                        "ctl.data_conferencia,",
                        proximaAcao() + " data_proxima_acao,",
                        // Days past the due day: negative while it is still ahead.
                        "       trunc(sysdate) - (" + proximaAcao().trimmed() + ") dias_atraso,"};
    colunas << classificacao("status,") << urgencia("status_icone_acao");
    QStringList l{"select v.*", "  from ("};
    l << ultimaDeCadaVeiculo(colunas);
    l << "       ) v";
    // Overdue is red, as the register paints it; due soon is amber unless a number of days says.
    l << (comPrazo ? " where v.status_icone_acao = 3 or v.dias_atraso + :dias >= 0"
                   : " where v.status_icone_acao in (2, 3)");
    // The most urgent first; a vehicle without a due day (no date, no interval) before all.
    l << " order by v.status_icone_acao desc, v.dias_atraso desc, v.placa";
    return l;
}

QStringList parametrosSql()
{
    return linhas("select p.temperatura_resfriado_ini,\n"
                  "       p.temperatura_resfriado_fim,\n"
                  "       p.temperatura_congelado_mi_ini,\n"
                  "       p.temperatura_congelado_mi_fim,\n"
                  "       p.temperatura_congelado_me_ini,\n"
                  "       p.temperatura_congelado_me_fim\n"
                  "  from morva_ven.parametros p\n"
                  " where p.codigo_empresa = :codigo_empresa");
}

QStringList empresaSql()
{
    return linhas("select e.codigo_empresa,\n"
                  "       '('||to_char(e.codigo_empresa,'09')||') '||e.razao_social razao_social,\n"
                  "       p.valida_cnd_transportadora\n"
                  "  from morva_fis.empresa e,\n"
                  "       morva_ven.parametros p\n"
                  " where e.codigo_empresa = p.codigo_empresa\n"
                  "   and MORVA.PERMISSAO_EMPRESA(e.CODIGO_EMPRESA)=1\n"
                  " order by 2");
}

QStringList insertSql()
{
    QStringList colunas, valores;
    for (const char* c : kColunas) {
        colunas << QLatin1String(c);
        valores << ':' + QLatin1String(c);
    }
    return {"insert into morva_fro.equipamento_ctl_temperatura",
            "  (" + colunas.join(", ") + ")",
            "values",
            "  (" + valores.join(", ") + ")"};
}

QStringList modifySql()
{
    QStringList l{"update morva_fro.equipamento_ctl_temperatura"};
    QString prefixo = QStringLiteral("   set ");
    for (const char* c : kColunas) {
        if (QLatin1String(c) == QLatin1String("data_hora_finalizacao"))
            continue;
        l << QStringLiteral("%1%2 = :%2,").arg(prefixo, QLatin1String(c));
        prefixo = QStringLiteral("       ");
    }
    l.last().chop(1);
    l << "where id_equipamento_ctl_temperatura = :old_id_equipamento_ctl_temperatura";
    return l;
}

QStringList deleteSql()
{
    return {" delete morva_fro.equipamento_ctl_temperatura",
            "where id_equipamento_ctl_temperatura = :old_id_equipamento_ctl_temperatura"};
}

QString placaPesquisaSql()
{
    return QStringLiteral(
        "SELECT DISTINCT        REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\",       "
        "SUBSTR(MORVA_FRO.DESCRICAO_EQUIPAMENTO(e.codigo_equipamento),1,30) \"Descrição\" "
        "FROM MORVA_FRO.equipamento e, morva_ven.parametro_equipamento p, morva_rh.funcionario f "
        "WHERE e.codigo_equipamento = p.codigo_equipamento (+)   "
        "AND p.codigo_motorista = f.codigo_funcionario (+)   AND e.ATIVO_INATIVO = 'A'");
}

QString placaArmazenadaSql()
{
    return QStringLiteral("select min(e.numero_placa) from morva_fro.equipamento e "
                          "where replace(e.numero_placa, '-', ' ') = :PLACA "
                          "and e.ativo_inativo = 'A'");
}

QString veiculoVerificaSql()
{
    return QStringLiteral(
        "select e.codigo_equipamento,\n"
        "       substr(morva_fro.descricao_equipamento(e.codigo_equipamento),1,30) descricao_veiculo\n"
        "  from morva_fro.equipamento e,\n"
        "       morva_fro.proprietario p,\n"
        "       morva_ven.transportadora t\n"
        " where e.codigo_proprietario  = p.codigo_proprietario\n"
        "   and p.cnpj_cpf             = t.cgc(+)\n"
        "   and e.data_baixa           is null\n"
        "   and e.codigo_equipamento   = :veiculo");
}

QString veiculoPesquisaSql()
{
    return QStringLiteral(
        "select /*PRG#9113*/ e.codigo_equipamento \"Código\",\n"
        "       substr(morva_fro.descricao_equipamento(e.codigo_equipamento),1,30) \"Descrição\",\n"
        "       e.numero_placa \"Placa\",\n"
        "       decode(e.situacao_bloqueio, 'D', 'Desbloqueado', 'Bloqueado') \"Situação\"\n"
        "  from morva_fro.equipamento e\n"
        " where e.data_baixa is null\n"
        " order by e.codigo_equipamento");
}

QString motoristaPesquisaSql()
{
    return QStringLiteral("select FUN.CODIGO_FUNCIONARIO \"Código\",\n"
                          "       FUN.NOME \"Nome\"\n"
                          "  from MORVA_RH.V_FUNCIONARIO_ATIVO FUN\n"
                          " order by NOME");
}

QString transportadoraPesquisaSql()
{
    return QStringLiteral("select T.SEQUENCIAL_TRANSPORTADORA \"Código\",\n"
                          "       T.RAZAO_SOCIAL \"Razão Social\",\n"
                          "       T.CGC \"CNPJ\"\n"
                          "  from MORVA_VEN.TRANSPORTADORA T\n"
                          " order by T.RAZAO_SOCIAL");
}

} // namespace morva::gauging
