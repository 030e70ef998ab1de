#pragma once
// The thirteen binding units in their initialisation order, and the load-time step that
// registers them. Each unit's initialisation counter makes a second pass do nothing; the units'
// finalisation unregisters nothing (the run time's registries go as a whole).
#include "services/unit_table.h"

#include <span>

namespace morva::services {

std::span<const UnitTable* const> units();
const UnitTable* unit(std::string_view name);

void initialiseUnits();
void finaliseUnits();

} // namespace morva::services
