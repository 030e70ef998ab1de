#pragma once
// Database roles enabled with "SET ROLE r IDENTIFIED BY p" (MORVA.SET_ROLE). Passwords are kept
// only as a slow, salted hash (Argon2id), never in clear.
#include <QString>

struct sqlite3;

namespace morva::server {

// Creates or replaces the role with a hash of the password under a fresh random salt.
// Throws std::runtime_error.
void storeRole(sqlite3* db, const QString& role, const QString& password);

// The encoded Argon2id hash ("$argon2id$v=19$m=...,t=...,p=1$salt$hash") of the password
// (UTF-8) under a fresh random salt. Throws std::runtime_error when out of memory.
QString passwordHash(const QString& password);
// True when the password is the one the encoded hash was made from; compares in constant time.
// False for anything that is not such a hash.
bool passwordMatches(const QString& encodedHash, const QString& password);

} // namespace morva::server
