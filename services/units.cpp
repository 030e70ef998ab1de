/*
 * Lists the thirteen unit tables in registration order and registers each of them at most once per
 * counting cycle. initialiseUnits shares one Namespaces object across every registration of a
 * pass, and the per-unit counters make a repeated pass register nothing. finaliseUnits only lowers
 * the counters, so a pass made after they are back at zero registers the units again.
 */
#include "services/units.h"

#include "services/namespaces.h"
#include "services/registration.h"

#include <array>

namespace morva::services {

extern const UnitTable WS_CEP_table, U_AverbacaoSeguroATM_table, WSIntegracaoRavex_table,
    WSIntegracaoSafeTrace_table, U_RoterizacaoVisilogWS_table, ApisulLog_table, WSCargas_table,
    WSNFe_table, WSCTe_table, WSMDFe_table, InvoiceCareServices1_table, WS_MDE_table,
    WS_PamCard_table;

namespace {

const UnitTable* const kUnits[] = {
    &WS_CEP_table,        &U_AverbacaoSeguroATM_table,  &WSIntegracaoRavex_table,
    &WSIntegracaoSafeTrace_table, &U_RoterizacaoVisilogWS_table, &ApisulLog_table,
    &WSCargas_table,      &WSNFe_table,                 &WSCTe_table,
    &WSMDFe_table,        &InvoiceCareServices1_table,  &WS_MDE_table,
    &WS_PamCard_table,
};

// One counter per kUnits entry, by index. The counters start at zero, so the first initialiseUnits
// registers every unit.
std::array<int, std::size(kUnits)> initCounters {};

} // namespace

std::span<const UnitTable* const> units()
{
    return kUnits;
}

const UnitTable* unit(std::string_view name)
{
    // A linear search by exact name, where the first match wins; the result is nullptr when no
    // unit has that name.
    for (const UnitTable* u : kUnits)
        if (u->name == name)
            return u;
    return nullptr;
}

void initialiseUnits()
{
    Namespaces namespaces;
    for (std::size_t i = 0; i < std::size(kUnits); ++i)
        if (initCounters[i]++ == 0)
            registerUnit(*kUnits[i], namespaces);
}

void finaliseUnits()
{
    for (std::size_t i = std::size(kUnits); i-- > 0;)
        if (initCounters[i] > 0)
            --initCounters[i];
}

} // namespace morva::services
