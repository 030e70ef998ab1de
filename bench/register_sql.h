#pragma once
// The register in the stores' own words: one branch, the company index read newest first; the
// bare side of the benchmarks. Parameters: ?1 the company, ?2 the current date and time, ?3
// the plate (with placa: the Locate, which reads the plate's index).
#include <QString>

// limite <= 0 reads every row.
QString sqlManual(bool ultima, int limite, bool placa = false);

// Every one of the register's 47 columns, in its order and by its names, from SQLite's own tables and functions
// (the routines' work as joins): ?1 the company, ?2 the current date and time.
QString sqlManualCompleto(bool ultima, int limite);

// The same 47 columns in PostgreSQL's own words, every gauging of the company: $1 the company,
// $2 the current date and time.
QString sqlManualServidor();

// The grid's 13 values (key, date, plate, type, temperature, classification, next action's date,
// urgency, driver's code and name, carrier's code and name) of every gauging of company ?1,
// newest first; ?2 the current date and time. The bare side of the spreadsheet and the listing.
inline constexpr const char* kSqlGrade =
    "SELECT c.id_equipamento_ctl_temperatura, c.data_conferencia, e.numero_placa,"
    " CASE c.tipo_equipamento WHEN 1 THEN 'Carreta' WHEN 2 THEN 'Truk' ELSE 'Outros' END,"
    " c.temperatura_veiculo,"
    " CASE WHEN c.temperatura_veiculo BETWEEN min(p.temperatura_resfriado_ini, p.temperatura_resfriado_fim)"
    "   AND max(p.temperatura_resfriado_ini, p.temperatura_resfriado_fim) THEN 'Aprovado Resfriado - MI'"
    "  WHEN (c.temperatura_veiculo BETWEEN p.temperatura_congelado_mi_ini AND p.temperatura_congelado_mi_fim"
    "   AND c.temperatura_veiculo BETWEEN p.temperatura_congelado_me_ini AND p.temperatura_congelado_me_fim)"
    "   OR (c.temperatura_veiculo BETWEEN p.temperatura_congelado_mi_fim AND p.temperatura_congelado_mi_ini"
    "   AND c.temperatura_veiculo BETWEEN p.temperatura_congelado_me_fim AND p.temperatura_congelado_me_ini)"
    "   THEN 'Aprovado Congelado - MI/ME'"
    "  WHEN c.temperatura_veiculo BETWEEN min(p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim)"
    "   AND max(p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim) THEN 'Aprovado Congelado - MI'"
    "  WHEN c.temperatura_veiculo BETWEEN min(p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim)"
    "   AND max(p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim) THEN 'Aprovado Congelado - ME'"
    "  ELSE 'Reprovado' END,"
    " date(c.data_conferencia, '+' || p.quantidade_dias_inspecao || ' days'),"
    " CASE WHEN p.quantidade_dias_inspecao = 0 THEN 3"
    "  WHEN (julianday(date(?2)) - julianday(date(c.data_conferencia))) * 100.0 / p.quantidade_dias_inspecao < 80 THEN 1"
    "  WHEN (julianday(date(?2)) - julianday(date(c.data_conferencia))) * 100.0 / p.quantidade_dias_inspecao <= 99 THEN 2"
    "  ELSE 3 END,"
    " c.codigo_motorista, c.nome_motorista, c.sequencial_transportadora, t.razao_social"
    " FROM morva_fro__equipamento_ctl_temperatura c"
    " JOIN morva_fis__empresa m ON m.codigo_empresa = c.codigo_empresa"
    " JOIN morva_ven__parametros p ON p.codigo_empresa = c.codigo_empresa"
    " JOIN morva_fro__equipamento e ON e.codigo_equipamento = c.codigo_equipamento"
    " JOIN morva_ven__transportadora t ON t.sequencial_transportadora = c.sequencial_transportadora"
    " WHERE c.codigo_empresa = ?1"
    " ORDER BY c.id_equipamento_ctl_temperatura DESC";
