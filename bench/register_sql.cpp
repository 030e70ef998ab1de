// The register in SQLite's own words, the bare side of the benchmarks.
#include "bench/register_sql.h"

// Builds the SQLite register query with eleven columns: key, classification, result icon (2 when
// any range holds, else 0), urgency, the chilled, MI and ME verdicts, plate, carrier name, driver
// code and next action's date-time. ?1 is the company and ?2 the current date and time; ?3, the
// plate, exists only when placa is set.
QString sqlManual(bool ultima, int limite, bool placa)
{
    // Wraps a pair of parameter columns in a range test that accepts the bounds in either order:
    // with ini 4, fim 0 and a vehicle at 2, the first BETWEEN fails and the second, swapped by
    // %2/%1, holds.
    const auto faixa = [](const char* ini, const char* fim) {
        return QStringLiteral("(ctl.temperatura_veiculo BETWEEN p.%1 AND p.%2 OR "
                              "ctl.temperatura_veiculo BETWEEN p.%2 AND p.%1)")
            .arg(ini, fim);
    };
    // Each range is built once as text and pasted into every CASE that needs it, so the SQL
    // repeats the whole test each time.
    const QString r = faixa("temperatura_resfriado_ini", "temperatura_resfriado_fim");
    const QString mi = faixa("temperatura_congelado_mi_ini", "temperatura_congelado_mi_fim");
    const QString me = faixa("temperatura_congelado_me_ini", "temperatura_congelado_me_fim");
    // The share of the inspection interval elapsed, counted in whole days because date() drops the
    // time of day. With quantidade_dias_inspecao 30, a gauging 24 days before ?2 gives 80 (urgency
    // 2), 10 days gives about 33.3 (urgency 1) and 30 days gives 100 (urgency 3). A value such as
    // 99.5 also falls to the ELSE and gets 3.
    const QString p = "(julianday(date(?2)) - julianday(date(ctl.data_conferencia))) * 1.0 "
                      "/ p.quantidade_dias_inspecao * 100";
    // In the classification the first matching WHEN wins, so a temperature inside both the chilled
    // and an MI range reads 'Aprovado Resfriado - MI'. The MI/ME branch needs both frozen ranges
    // to hold with their bounds in the same orientation. Zero inspection days is tested first, so
    // the division never runs with zero. Inner joins drop gaugings without parameters, equipment
    // or carrier, while the driver's LEFT JOIN keeps them with codigo_funcionario NULL.
    QString sql =
        "SELECT ctl.id_equipamento_ctl_temperatura,"
        " CASE WHEN " + r + " THEN 'Aprovado Resfriado - MI'"
        "  WHEN (ctl.temperatura_veiculo BETWEEN p.temperatura_congelado_mi_ini AND p.temperatura_congelado_mi_fim"
        "   AND ctl.temperatura_veiculo BETWEEN p.temperatura_congelado_me_ini AND p.temperatura_congelado_me_fim)"
        "   OR (ctl.temperatura_veiculo BETWEEN p.temperatura_congelado_mi_fim AND p.temperatura_congelado_mi_ini"
        "   AND ctl.temperatura_veiculo BETWEEN p.temperatura_congelado_me_fim AND p.temperatura_congelado_me_ini)"
        "   THEN 'Aprovado Congelado - MI/ME'"
        "  WHEN " + mi + " THEN 'Aprovado Congelado - MI'"
        "  WHEN " + me + " THEN 'Aprovado Congelado - ME' ELSE 'Reprovado' END,"
        " CASE WHEN " + r + " OR " + mi + " OR " + me + " THEN 2 ELSE 0 END,"
        " CASE WHEN p.quantidade_dias_inspecao = 0 THEN 3 WHEN " + p + " < 80 THEN 1"
        "  WHEN " + p + " BETWEEN 80 AND 99 THEN 2 ELSE 3 END,"
        " CASE WHEN " + r + " OR " + mi + " THEN 'Aprovado' ELSE 'Reprovado' END,"
        " CASE WHEN " + mi + " THEN 'Aprovado' ELSE 'Reprovado' END,"
        " CASE WHEN " + me + " THEN 'Aprovado' ELSE 'Reprovado' END,"
        " eq1.numero_placa, t.razao_social, f.codigo_funcionario,"
        " datetime(date(ctl.data_conferencia), '+' || p.quantidade_dias_inspecao || ' days')"
        " FROM morva_fro__equipamento_ctl_temperatura ctl"
        " JOIN morva_fis__empresa e ON e.codigo_empresa = ctl.codigo_empresa"
        " JOIN morva_ven__parametros p ON p.codigo_empresa = e.codigo_empresa"
        " JOIN morva_fro__equipamento eq1 ON eq1.codigo_equipamento = ctl.codigo_equipamento"
        " JOIN morva_ven__transportadora t ON t.sequencial_transportadora = ctl.sequencial_transportadora"
        " LEFT JOIN morva_rh__funcionario f ON f.codigo_funcionario = ctl.codigo_motorista"
        " WHERE ctl.codigo_empresa = ?1";
    // Without placa the statement has no ?3 at all.
    if (placa)
        sql += " AND eq1.numero_placa = ?3";
    // Keeps only each equipment's gauging with the highest id: of ids 5, 9 and 12 on one
    // equipment, only 12 stays. The subquery does not filter by company, so the highest id is
    // taken over every company's gaugings of that equipment.
    if (ultima)
        sql += " AND ctl.id_equipamento_ctl_temperatura ="
               " (SELECT max(c2.id_equipamento_ctl_temperatura)"
               "    FROM morva_fro__equipamento_ctl_temperatura c2"
               "   WHERE c2.codigo_equipamento = ctl.codigo_equipamento)";
    // Newest first by id, which is also the order LIMIT cuts from.
    sql += " ORDER BY ctl.id_equipamento_ctl_temperatura DESC";
    // limite 50 appends " LIMIT 50"; zero or a negative value leaves the query unbounded.
    return limite > 0 ? sql + QStringLiteral(" LIMIT %1").arg(limite) : sql;
}

// A number in a text as Oracle writes it (no zero before the decimal point) with the decimal
// comma of the suite's sessions.
#define NUMBER(n) \
    "CASE WHEN " n " IS NULL THEN NULL WHEN " n " > -1 AND " n " < 1 AND " n " <> 0 THEN CASE WHEN " n " < 0 THEN '-' ELSE '' END || " \
    "replace(substr(printf('%.15g', abs(" n ")), 2), '.', ',') ELSE replace(printf('%.15g', " n "), '.', ',') END"

// Builds the full register in three chained CTEs. x joins each gauging to its company, parameters,
// equipment, carrier and driver, and computes the urgency, the equipment description (plate, ' - '
// only when plate and marca or modelo both exist, then the trimmed marca and modelo, cut to 30
// characters) and the r_ok, mi_ok and me_ok flags. y adds the expected-range texts and the
// distances outside each range, and z formats those distances. The first raw string ends right
// after ?1, so the ultima filter can join x's WHERE.
QString sqlManualCompleto(bool ultima, int limite)
{
    // A number inside a text with the decimal comma, as the suite's sessions write it.
    QString sql = QStringLiteral(R"(
WITH x AS (
SELECT c.*, e.razao_social, p.quantidade_dias_inspecao,
 date(c.data_conferencia, '+' || p.quantidade_dias_inspecao || ' days') || ' 00:00:00' data_proxima_acao,
 CASE WHEN p.quantidade_dias_inspecao = 0 THEN 3
  WHEN (julianday(date(?2)) - julianday(date(c.data_conferencia))) * 100.0 / p.quantidade_dias_inspecao < 80 THEN 1
  WHEN (julianday(date(?2)) - julianday(date(c.data_conferencia))) * 100.0 / p.quantidade_dias_inspecao BETWEEN 80 AND 99 THEN 2
  ELSE 3 END status_icone_acao,
 f.codigo_funcionario, f.nome nome_funcionario, t.razao_social razao_transportadora, eq.numero_placa placa,
 substr(nullif(ifnull(eq.numero_placa, '') ||
   CASE WHEN ifnull(eq.marca, '') || ifnull(eq.modelo, '') = '' THEN ''
        ELSE CASE WHEN ifnull(eq.numero_placa, '') = '' THEN '' ELSE ' - ' END ||
             trim(ifnull(eq.marca, '') || ' ' || ifnull(eq.modelo, '')) END, ''), 1, 30) descricao_equipamento,
 p.temperatura_resfriado_ini ri, p.temperatura_resfriado_fim rf, p.temperatura_congelado_mi_ini ii,
 p.temperatura_congelado_mi_fim i_f, p.temperatura_congelado_me_ini ei, p.temperatura_congelado_me_fim ef,
 c.temperatura_veiculo BETWEEN min(p.temperatura_resfriado_ini, p.temperatura_resfriado_fim)
   AND max(p.temperatura_resfriado_ini, p.temperatura_resfriado_fim) r_ok,
 c.temperatura_veiculo BETWEEN min(p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim)
   AND max(p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim) mi_ok,
 c.temperatura_veiculo BETWEEN min(p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim)
   AND max(p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim) me_ok
 FROM morva_fro__equipamento_ctl_temperatura c
 JOIN morva_fis__empresa e ON e.codigo_empresa = c.codigo_empresa
 JOIN morva_ven__parametros p ON p.codigo_empresa = e.codigo_empresa
 JOIN morva_fro__equipamento eq ON eq.codigo_equipamento = c.codigo_equipamento
 JOIN morva_ven__transportadora t ON t.sequencial_transportadora = c.sequencial_transportadora
 LEFT JOIN morva_rh__funcionario f ON f.codigo_funcionario = c.codigo_motorista
 WHERE c.codigo_empresa = ?1)");
    // Lands inside x before it is closed, so y, z and the LIMIT see only each equipment's newest
    // gauging.
    if (ultima)
        sql += QStringLiteral(" AND c.id_equipamento_ctl_temperatura = (SELECT max(c2.id_equipamento_ctl_temperatura)"
                              " FROM morva_fro__equipamento_ctl_temperatura c2 WHERE c2.codigo_equipamento = c.codigo_equipamento)");
    // nr, nmi and nme are how far the vehicle lies outside a range, and NULL inside it. With ri 0
    // and rf 4, a vehicle at 6 gives 6 - 4 = 2 and one at -1 gives -1; with ri -18, a vehicle at
    // -20 gives -18 - (-20) = 2. NUMBER then writes them with a decimal comma and no zero before
    // it: 0.5 becomes ',5', -0.5 becomes '-,5' and 2.5 becomes '2,5'. NULL stays NULL, which makes
    // the whole 'Variação' text NULL.
    sql += QStringLiteral(R"(
), y AS (
SELECT x.*,
 'Temperatura esperada de ' || replace(ri, '.', ',') || ' à ' || replace(rf, '.', ',') || ' Cº' dr,
 'Temperatura esperada de ' || replace(ii, '.', ',') || ' à ' || replace(i_f, '.', ',') || ' Cº' dmi,
 'Temperatura esperada de ' || replace(ei, '.', ',') || ' à ' || replace(ef, '.', ',') || ' Cº' dme,
  CASE WHEN temperatura_veiculo <= ri THEN CASE WHEN ri >= 0 THEN temperatura_veiculo - ri ELSE ri - temperatura_veiculo END
      WHEN temperatura_veiculo > rf THEN CASE WHEN rf >= 0 THEN temperatura_veiculo - rf ELSE rf - temperatura_veiculo END END nr,
 CASE WHEN temperatura_veiculo <= ii THEN CASE WHEN ii >= 0 THEN temperatura_veiculo - ii ELSE ii - temperatura_veiculo END
      WHEN temperatura_veiculo > i_f THEN CASE WHEN i_f >= 0 THEN temperatura_veiculo - i_f ELSE i_f - temperatura_veiculo END END nmi,
 CASE WHEN temperatura_veiculo <= ei THEN CASE WHEN ei >= 0 THEN temperatura_veiculo - ei ELSE ei - temperatura_veiculo END
      WHEN temperatura_veiculo > ef THEN CASE WHEN ef >= 0 THEN temperatura_veiculo - ef ELSE ef - temperatura_veiculo END END nme
 FROM x), z AS (
SELECT y.*, 'Variação: ' || )" NUMBER("nr") R"( || ' Cº' vr, 'Variação: ' || )" NUMBER("nmi") R"( || ' Cº' vmi,
 'Variação: ' || )" NUMBER("nme") R"( || ' Cº' vme
 FROM y)
SELECT id_equipamento_ctl_temperatura, codigo_empresa, codigo_equipamento, tipo_equipamento, data_conferencia,
 sequencial_transportadora, codigo_motorista, nome_motorista, odometro_horimetro, marca_equipamento_frio,
 data_hora_finalizacao, temperatura_veiculo, temperatura_termometro, observacao, desvio, razao_social,
 quantidade_dias_inspecao, data_proxima_acao,
 CASE WHEN r_ok THEN 'Aprovado Resfriado - MI' WHEN mi_ok AND me_ok THEN 'Aprovado Congelado - MI/ME'
      WHEN mi_ok THEN 'Aprovado Congelado - MI' WHEN me_ok THEN 'Aprovado Congelado - ME' ELSE 'Reprovado' END status,
 status_icone_acao, codigo_funcionario, razao_transportadora, placa, descricao_equipamento,
 CASE tipo_equipamento WHEN 1 THEN 'Carreta' WHEN 2 THEN 'Truk' ELSE 'Outros' END descricao_tipo_equipamento,
 CASE WHEN r_ok OR mi_ok OR me_ok THEN 2 ELSE 0 END icone_resultado,
 dr descricao_temp_resfriado_temp, dmi descricao_temp_congelado_mi_t, dme descricao_temp_congelado_me_t,
 ri temperatura_resfriado_ini, rf temperatura_resfriado_fim, ii temperatura_congelado_mi_ini,
 i_f temperatura_congelado_mi_fim, ei temperatura_congelado_me_ini, ef temperatura_congelado_me_fim,
 CASE WHEN r_ok OR mi_ok THEN 'Aprovado' ELSE 'Reprovado' END status_resfriado,
 CASE WHEN mi_ok THEN 'Aprovado' ELSE 'Reprovado' END status_congelado_mi,
 CASE WHEN me_ok THEN 'Aprovado' ELSE 'Reprovado' END status_congelado_me,
 nullif(ifnull(codigo_funcionario, '') || ' - ' || ifnull(ifnull(nome_motorista, nome_funcionario), ''), ' - ') p_nome_motorista,
 nullif(ifnull(sequencial_transportadora, '') || ' - ' || ifnull(razao_transportadora, ''), ' - ') p_razao_transportadora,
 substr(data_hora_finalizacao, 12, 8) hora_finalizacao,
 vr variacao_temp_resfriado, vmi variacao_temp_congelado_mi, vme variacao_temp_congelado_me,
 dr || '  ' || CASE WHEN r_ok OR mi_ok THEN '' ELSE ifnull(vr, '') END descricao_temp_resfriado,
 dmi || '  ' || CASE WHEN mi_ok THEN '' ELSE ifnull(vmi, '') END descricao_temp_congelado_mi,
 dme || '  ' || CASE WHEN me_ok THEN '' ELSE ifnull(vme, '') END descricao_temp_congelado_me
FROM z ORDER BY id_equipamento_ctl_temperatura DESC)");
    // Driver and carrier texts become NULL when both code and name are missing, because only ' - '
    // is left. The driver's name is nome_motorista, or the employee's name when that is NULL. Each
    // descricao_temp_* appends its variation only when its check fails; for the chilled text, that
    // is when neither r_ok nor mi_ok holds. The LIMIT follows the final ORDER BY, so it keeps the
    // newest rows.
    return limite > 0 ? sql + QStringLiteral(" LIMIT %1").arg(limite) : sql;
}

// Gives the same 47 columns from PostgreSQL, always for every gauging of $1, with no ultima or
// limit. BETWEEN SYMMETRIC does the min/max work, and subtracting dates yields whole days.
// trim_scale turns 4.50 into 4.5, and the regexp then drops the zero before the comma: '-0,5'
// becomes '-,5' while '10,5' is left alone. Here an empty nome_motorista also falls back to the
// employee's name. Most computed columns carry no alias.
QString sqlManualServidor()
{
    // Numbers without the trailing zeros of their columns' scale, as the engine reads them.
    return QStringLiteral(R"(
WITH x AS (
SELECT c.*, e.razao_social, p.quantidade_dias_inspecao,
 date_trunc('day', c.data_conferencia) + p.quantidade_dias_inspecao * interval '1 day' data_proxima_acao,
 CASE WHEN p.quantidade_dias_inspecao = 0 THEN 3
  WHEN (CAST($2 AS date) - c.data_conferencia::date) * 100.0 / p.quantidade_dias_inspecao < 80 THEN 1
  WHEN (CAST($2 AS date) - c.data_conferencia::date) * 100.0 / p.quantidade_dias_inspecao BETWEEN 80 AND 99 THEN 2
  ELSE 3 END status_icone_acao,
 f.codigo_funcionario, f.nome nome_funcionario, t.razao_social razao_transportadora, eq.numero_placa placa,
 left(nullif(concat_ws(' - ', nullif(eq.numero_placa, ''), nullif(concat_ws(' ', nullif(eq.marca, ''), nullif(eq.modelo, '')), '')), ''), 30) descricao_equipamento,
 p.temperatura_resfriado_ini ri, p.temperatura_resfriado_fim rf, p.temperatura_congelado_mi_ini ii,
 p.temperatura_congelado_mi_fim i_f, p.temperatura_congelado_me_ini ei, p.temperatura_congelado_me_fim ef,
 c.temperatura_veiculo BETWEEN SYMMETRIC p.temperatura_resfriado_ini AND p.temperatura_resfriado_fim r_ok,
 c.temperatura_veiculo BETWEEN SYMMETRIC p.temperatura_congelado_mi_ini AND p.temperatura_congelado_mi_fim mi_ok,
 c.temperatura_veiculo BETWEEN SYMMETRIC p.temperatura_congelado_me_ini AND p.temperatura_congelado_me_fim me_ok
 FROM morva_fro.equipamento_ctl_temperatura c
 JOIN morva_fis.empresa e ON e.codigo_empresa = c.codigo_empresa
 JOIN morva_ven.parametros p ON p.codigo_empresa = e.codigo_empresa
 JOIN morva_fro.equipamento eq ON eq.codigo_equipamento = c.codigo_equipamento
 JOIN morva_ven.transportadora t ON t.sequencial_transportadora = c.sequencial_transportadora
 LEFT JOIN morva_rh.funcionario f ON f.codigo_funcionario = c.codigo_motorista
 WHERE c.codigo_empresa = $1
), y AS (
SELECT x.*,
 'Temperatura esperada de ' || replace(trim_scale(ri)::text, '.', ',') || ' à ' || replace(trim_scale(rf)::text, '.', ',') || ' Cº' dr,
 'Temperatura esperada de ' || replace(trim_scale(ii)::text, '.', ',') || ' à ' || replace(trim_scale(i_f)::text, '.', ',') || ' Cº' dmi,
 'Temperatura esperada de ' || replace(trim_scale(ei)::text, '.', ',') || ' à ' || replace(trim_scale(ef)::text, '.', ',') || ' Cº' dme,
 CASE WHEN temperatura_veiculo <= ri THEN CASE WHEN ri >= 0 THEN temperatura_veiculo - ri ELSE ri - temperatura_veiculo END
      WHEN temperatura_veiculo > rf THEN CASE WHEN rf >= 0 THEN temperatura_veiculo - rf ELSE rf - temperatura_veiculo END END nr,
 CASE WHEN temperatura_veiculo <= ii THEN CASE WHEN ii >= 0 THEN temperatura_veiculo - ii ELSE ii - temperatura_veiculo END
      WHEN temperatura_veiculo > i_f THEN CASE WHEN i_f >= 0 THEN temperatura_veiculo - i_f ELSE i_f - temperatura_veiculo END END nmi,
 CASE WHEN temperatura_veiculo <= ei THEN CASE WHEN ei >= 0 THEN temperatura_veiculo - ei ELSE ei - temperatura_veiculo END
      WHEN temperatura_veiculo > ef THEN CASE WHEN ef >= 0 THEN temperatura_veiculo - ef ELSE ef - temperatura_veiculo END END nme
 FROM x), z AS (
SELECT y.*, 'Variação: ' || regexp_replace(replace(trim_scale(nr)::text, '.', ','), '^(-?)0,', '\1,') || ' Cº' vr,
 'Variação: ' || regexp_replace(replace(trim_scale(nmi)::text, '.', ','), '^(-?)0,', '\1,') || ' Cº' vmi,
 'Variação: ' || regexp_replace(replace(trim_scale(nme)::text, '.', ','), '^(-?)0,', '\1,') || ' Cº' vme
 FROM y)
SELECT id_equipamento_ctl_temperatura, codigo_empresa, codigo_equipamento, tipo_equipamento, data_conferencia,
 sequencial_transportadora, codigo_motorista, nome_motorista, odometro_horimetro, marca_equipamento_frio,
 data_hora_finalizacao, trim_scale(temperatura_veiculo), trim_scale(temperatura_termometro), observacao,
 trim_scale(desvio), razao_social, quantidade_dias_inspecao, data_proxima_acao,
 CASE WHEN r_ok THEN 'Aprovado Resfriado - MI' WHEN mi_ok AND me_ok THEN 'Aprovado Congelado - MI/ME'
      WHEN mi_ok THEN 'Aprovado Congelado - MI' WHEN me_ok THEN 'Aprovado Congelado - ME' ELSE 'Reprovado' END,
 status_icone_acao, codigo_funcionario, razao_transportadora, placa, descricao_equipamento,
 CASE tipo_equipamento WHEN 1 THEN 'Carreta' WHEN 2 THEN 'Truk' ELSE 'Outros' END,
 CASE WHEN r_ok OR mi_ok OR me_ok THEN 2 ELSE 0 END,
 dr, dmi, dme, trim_scale(ri), trim_scale(rf), trim_scale(ii), trim_scale(i_f), trim_scale(ei), trim_scale(ef),
 CASE WHEN r_ok OR mi_ok THEN 'Aprovado' ELSE 'Reprovado' END,
 CASE WHEN mi_ok THEN 'Aprovado' ELSE 'Reprovado' END,
 CASE WHEN me_ok THEN 'Aprovado' ELSE 'Reprovado' END,
 nullif(concat(codigo_funcionario, ' - ', coalesce(nullif(nome_motorista, ''), nome_funcionario)), ' - '),
 nullif(concat(sequencial_transportadora, ' - ', razao_transportadora), ' - '),
 to_char(data_hora_finalizacao, 'HH24:MI:SS'),
 vr, vmi, vme,
 dr || '  ' || CASE WHEN r_ok OR mi_ok THEN '' ELSE coalesce(vr, '') END,
 dmi || '  ' || CASE WHEN mi_ok THEN '' ELSE coalesce(vmi, '') END,
 dme || '  ' || CASE WHEN me_ok THEN '' ELSE coalesce(vme, '') END
FROM z ORDER BY id_equipamento_ctl_temperatura DESC)");
}
