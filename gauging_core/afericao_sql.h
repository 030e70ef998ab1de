#pragma once
// SQL texts of the gauging register, in the Oracle dialect the module speaks. The browse query
// classifies every gauging against the company's bands so that the list, the detail screen and
// the certificate always agree; the screens never carry a query text of their own.
#include <QStringList>

namespace morva::gauging {

// Clause tags of the gauging query (switched with AlternaClausulas).
inline const QString kTagPlaca = QStringLiteral("F_PLACA");
inline const QString kTagId = QStringLiteral("F_ID_EQUIPAMENTO_CTL_TEMPERATURA");
// Keeps the vehicles whose latest gauging has the urgency :urgencia (see urgenciasSql).
inline const QString kTagUrgencia = QStringLiteral("F_URGENCIA");

// The gauging query (MainTable), with every tag enabled. Parameters: codigo_empresa,
// ultima_placa (0 all gaugings, 1 the latest of each vehicle), PLACA, id_equipamento_ctl_temperatura,
// urgencia.
QStringList afericaoSql();

// The urgency of each vehicle's next gauging, counted for one company (codigo_empresa): rows
// STATUS_ICONE_ACAO (1 green, 2 amber, 3 red, as the register's picture column), QUANTIDADE.
// A vehicle counts with its latest gauging when that belongs to the company, as "the latest
// of each vehicle" lists it.
QStringList urgenciasSql();

// The same vehicles that are overdue (red) or fall due soon: amber, or with comPrazo a due day
// no more than :dias days ahead. Columns CODIGO_EQUIPAMENTO, PLACA, DESCRICAO_EQUIPAMENTO,
// DATA_CONFERENCIA, DATA_PROXIMA_ACAO, DIAS_ATRASO, STATUS, STATUS_ICONE_ACAO; the most urgent
// first.
QStringList vencimentosSql(bool comPrazo);

// Q_Parametros: the six band limits of one company (codigo_empresa).
QStringList parametrosSql();

// Q_Empresa: the companies the user may work with that have a parameters row.
QStringList empresaSql();

// UPD_MainTable. The update never touches data_hora_finalizacao: it is the moment the
// gauging was created and stays so.
QStringList insertSql();
QStringList modifySql();
QStringList deleteSql();

// The register's vehicle lookup: active vehicles, each plate shown with blanks for hyphens.
QString placaPesquisaSql();
// The stored plate behind a plate as that lookup shows it (:PLACA); the first when several
// stored spellings show alike.
QString placaArmazenadaSql();

// The detail screen's vehicle check (:veiculo, the code as text): vehicles in service.
QString veiculoVerificaSql();
// The detail screen's lookups.
QString veiculoPesquisaSql();
QString motoristaPesquisaSql();
QString transportadoraPesquisaSql();

} // namespace morva::gauging
