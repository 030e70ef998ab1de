#pragma once
// The store's schemas and how their objects are named in the single store file.
#include <string>
#include <string_view>
#include <vector>

namespace db::dialect::detail {

// The schema names given to setSchemaNames, lower-case.
std::vector<std::string>& schemas();
// One of them, in any case.
bool isKnownSchema(std::string_view name);

// Lower-cased parts joined by "__": MORVA_FRO.EQUIPAMENTO → morva_fro__equipamento.
std::string joinStoreName(std::string_view a, std::string_view b, std::string_view c = {});

} // namespace db::dialect::detail
