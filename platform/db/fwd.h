#pragma once
// The engine's classes by name only, for headers that hold pointers and references to them.

namespace db {
class DataSet;
class DataSource;
class Database;
class Field;
class Query;
class UpdateSQL;
struct ServerContext;
} // namespace db
