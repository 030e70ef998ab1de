#pragma once
// SQL texts of the gauging register, in the Oracle dialect the module speaks. The browse query
// classifies every gauging against the company's bands so that the list, the detail screen and
// the certificate always agree; the screens never carry a query text of their own.
#include <QStringList>

namespace morva::gauging {

// Clause tags of the gauging query (switched with AlternaClausulas).
inline const QString kTagPlaca = QStringLiteral("F_PLACA");
inline const QString kTagId = QStringLiteral("F_ID_EQUIPAMENTO_CTL_TEMPERATURA");

// The gauging query (MainTable), with both tags enabled. Parameters: codigo_empresa,
// ultima_placa (0 all gaugings, 1 the latest of each vehicle), PLACA, id_equipamento_ctl_temperatura.
QStringList afericaoSql();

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
