#pragma once
// Installation settings that are not part of the code: read from the environment first, then
// from the settings file (MORVA_CONFIG, or morva/morva.ini in the user's config folder), then
// the default given here.
#include <QString>

namespace config {

QString value(const QString& key, const QString& envName, const QString& defaultValue);

// The database role the module enables on a connection of its own, and its password.
QString roleName();      // key database/role, env MORVA_ROLE, default MORVA_USER
QString rolePassword();  // key database/rolePassword, env MORVA_ROLE_PASSWORD, default morva
// Design-time connection of the module (used only when it connects by itself).
QString serverName();    // key database/serverName, env MORVA_SERVER_NAME, default: demo file
QString userName();      // key database/userName, env MORVA_USER_NAME, default MORVA
QString password();      // key database/password, env MORVA_PASSWORD, default morva
// The demo database in the user's data folder.
QString demoDatabasePath();

} // namespace config
