#pragma once
// A vehicle's gaugings over a date range, as the temperature chart draws them: read through the
// register's own gauging query (so each point's result is the one the list shows), narrowed to
// one plate and the range and ordered by date, with the company's three bands beside them.
#include "platform/db/fwd.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace morva::gauging {

struct PontoTemperatura {
    qint64 id = 0;
    QDateTime data;           // DATA_CONFERENCIA
    QVariant veiculo;         // TEMPERATURA_VEICULO, null when not read
    QVariant termometro;      // TEMPERATURA_TERMOMETRO
    QVariant desvio;          // DESVIO
    bool aprovado = false;    // ICONE_RESULTADO 2: one of the four approvals
};

// One of the company's bands; its limits may be stored in either order.
struct FaixaTemperatura {
    QString nome;  // "Resfriado Mercado Interno", ...
    QString sigla; // "Resfriado MI", "Congelado MI", "Congelado ME"
    QVariant ini, fim;
    bool definida() const { return !ini.isNull() && !fim.isNull(); }
    double menor() const { return qMin(ini.toDouble(), fim.toDouble()); }
    double maior() const { return qMax(ini.toDouble(), fim.toDouble()); }
};

struct TemperaturasVeiculo {
    QString placa;
    QString descricao; // the vehicle's description as the register's plate check shows it
    QDate de, ate;     // both days included
    std::array<FaixaTemperatura, 3> faixas; // chilled, frozen MI, frozen ME
    QList<PontoTemperatura> pontos;         // oldest first
};

// The register's gauging query with every gauging of the company (ultima_placa 0), its filter
// section keeping the plate (exactly as stored) and the days de..ate, read for the columns the
// chart draws, sorted by date. The plate goes in the filter section rather than the plate tag
// (whose DECODE no index serves) so that the stores reach the vehicle's gaugings through the
// plate's index. Parameters: codigo_empresa, ultima_placa, PLACA, data_inicial, data_final (the
// day after ate).
QStringList temperaturasSql();
void preparaTemperaturas(db::Query& query, double codigoEmpresa, const QString& placa,
                         const QDate& de, const QDate& ate);

// The last twelve months up to hoje, both ends included.
QDate inicioPadrao(const QDate& hoje);

// The vehicle's description when a vehicle has that plate, else nothing.
std::optional<QString> descricaoPlaca(const QString& placa);

// Reads everything the chart shows on the "Data_Base" connection. A range whose start is after
// its end has no gaugings. Throws db::Error.
TemperaturasVeiculo leTemperaturas(double codigoEmpresa, const QString& placa, const QDate& de,
                                   const QDate& ate);

} // namespace morva::gauging
