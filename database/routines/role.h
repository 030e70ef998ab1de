#pragma once
// Database roles enabled with "SET ROLE r IDENTIFIED BY p" (MORVA.SET_ROLE). Passwords are kept
// as a salted SHA-256, never in clear.
#include <QString>

struct sqlite3;

namespace morva::server {

// Creates or replaces the role with a fresh random salt. Throws std::runtime_error.
void storeRole(sqlite3* db, const QString& role, const QString& password);

// Hex SHA-256 of salt followed by password (UTF-8).
QString passwordHash(const QString& salt, const QString& password);

} // namespace morva::server
