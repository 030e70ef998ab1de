#pragma once
// The schemas that Oracle names may start with.
#include <string>
#include <string_view>
#include <vector>

namespace db::dialect::detail {

// The schema names given to setSchemaNames, lower-case.
std::vector<std::string>& schemas();
// One of them, in any case.
bool isKnownSchema(std::string_view name);

} // namespace db::dialect::detail
