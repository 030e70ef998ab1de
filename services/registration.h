#pragma once
// Registers one binding unit with the SOAP run time, in the unit's order: each interface with
// its default SOAP action and document style, then each operation's entry followed by its
// parameter entries, then the class, type and array-item entries as the unit declares them.
#include "services/unit_table.h"

#include <string>

namespace morva::services {

class Namespaces;

void registerUnit(const UnitTable& unit, Namespaces& namespaces);

// The option text of a parameter entry: [Namespace="...", ArrayItemName="..."], either part
// left out when not given, empty when neither is.
std::string paramOptions(const std::string& ns, std::string_view itemName);

} // namespace morva::services
