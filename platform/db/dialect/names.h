#pragma once
// The schemas that Oracle names may start with, and the objects private to each connection.
#include <string>
#include <string_view>
#include <vector>

namespace db::dialect::detail {

// The schema names given to setSchemaNames, lower-case.
std::vector<std::string>& schemas();
// One of them, in any case.
bool isKnownSchema(std::string_view name);
// SCHEMA.OBJECT given to setSessionObjects, in any case.
bool isSessionObject(std::string_view schema, std::string_view object);

// 'n', 't' or 'd' for a column name (capitals) that setColumnTypes gave one kind; 0 otherwise.
char columnKind(const std::string& upperName);

} // namespace db::dialect::detail
