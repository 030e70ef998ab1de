#pragma once
// The classification the detail screen re-evaluates while the user types. It must agree with
// the register's query, which classifies in the database: a temperature is in a band when it
// lies between the two limits, both included, whichever of them is the smaller; any null is in
// no band.
#include <QString>
#include <QVariant>

namespace morva::gauging {

bool naFaixa(const QVariant& temperatura, const QVariant& ini, const QVariant& fim);

// The six limits of a company, as the record's fields hold them.
struct Faixas {
    QVariant resfriadoIni, resfriadoFim, miIni, miFim, meIni, meFim;
};

// Per-market results. Cold enough for frozen domestic cargo is also good for chilled cargo.
struct Resultados {
    bool resfriado = false, congeladoMi = false, congeladoMe = false;
};
Resultados avaliaResultados(const QVariant& temperatura, const Faixas& faixas);

inline const QString kAprovado = QStringLiteral("Aprovado");
inline const QString kReprovado = QStringLiteral("Reprovado");
inline QString resultadoTexto(bool aprovado) { return aprovado ? kAprovado : kReprovado; }

// "Temperatura esperada de <ini> à <fim> Cº", the limits in the module's number format.
QString textoFaixa(const QVariant& ini, const QVariant& fim);

// Vehicle minus thermometer; null when either is null.
QVariant desvio(const QVariant& veiculo, const QVariant& termometro);

} // namespace morva::gauging
