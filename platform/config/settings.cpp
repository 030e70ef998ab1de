/*
 * Reads configuration values from an environment variable when it is set, even when it is set to
 * an empty string; otherwise from an INI file; otherwise from a built-in default. The INI file is
 * the path in MORVA_CONFIG when that is non-empty, and otherwise morva/morva.ini under the user's
 * config location; it is reopened on every lookup. demoDatabasePath falls back to ~/.local/share
 * when Qt reports no data location.
 */
#include "platform/config/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace config {

namespace {
QString settingsFile()
{
    const QString explicitFile = qEnvironmentVariable("MORVA_CONFIG");
    if (!explicitFile.isEmpty())
        return explicitFile;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/morva/morva.ini";
}
} // namespace

QString value(const QString& key, const QString& envName, const QString& defaultValue)
{
    if (!envName.isEmpty() && qEnvironmentVariableIsSet(envName.toUtf8().constData()))
        return qEnvironmentVariable(envName.toUtf8().constData());
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.value(key, defaultValue).toString();
}

QString roleName() { return value("database/role", "MORVA_ROLE", "MORVA_USER"); }
QString rolePassword() { return value("database/rolePassword", "MORVA_ROLE_PASSWORD", "morva"); }
QString serverName() { return value("database/serverName", "MORVA_SERVER_NAME", demoDatabasePath()); }
QString userName() { return value("database/userName", "MORVA_USER_NAME", "MORVA"); }
QString password() { return value("database/password", "MORVA_PASSWORD", "morva"); }

QString demoDatabasePath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + "/.local/share";
    return dir + "/morva/demo.db";
}

} // namespace config
