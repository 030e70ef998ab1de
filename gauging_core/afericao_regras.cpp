/*
 * Re-evaluates a typed temperature against a company's three bands in code, matching the browse
 * query's database classification, and formats the band caption and the vehicle-thermometer
 * deviation.
 */
#include "gauging_core/afericao_regras.h"

#include "platform/data/field_text.h"

namespace morva::gauging {

bool naFaixa(const QVariant& temperatura, const QVariant& ini, const QVariant& fim)
{
    if (temperatura.isNull() || ini.isNull() || fim.isNull())
        return false;
    const double t = temperatura.toDouble(), a = ini.toDouble(), b = fim.toDouble();
    // Either order of limits works: with -18 and -12 given either way round, -15 is in the band
    // and -11 is not.
    return (t >= a && t <= b) || (t >= b && t <= a);
}

Resultados avaliaResultados(const QVariant& temperatura, const Faixas& f)
{
    Resultados r;
    r.congeladoMi = naFaixa(temperatura, f.miIni, f.miFim);
    r.congeladoMe = naFaixa(temperatura, f.meIni, f.meFim);
    // Chilled also passes when the domestic frozen band holds, as the query's status_resfriado
    // does.
    r.resfriado = naFaixa(temperatura, f.resfriadoIni, f.resfriadoFim) || r.congeladoMi;
    return r;
}

QString textoFaixa(const QVariant& ini, const QVariant& fim)
{
    const auto numero = [](const QVariant& v) { return data::displayText(v, db::FieldType::Float); };
    return QStringLiteral("Temperatura esperada de ") + numero(ini) + QStringLiteral(" à ")
         + numero(fim) + QStringLiteral(" Cº");
}

QVariant desvio(const QVariant& veiculo, const QVariant& termometro)
{
    if (veiculo.isNull() || termometro.isNull())
        return {};
    return veiculo.toDouble() - termometro.toDouble();
}

} // namespace morva::gauging
