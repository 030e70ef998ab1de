/*
 * Keeps three process-wide tables in function-local statics: schema names and session objects,
 * stored lower-case, and a map from upper-case column name to a one-letter kind. Each public
 * setter replaces its table wholesale and the detail queries read it, so they see what the last
 * setter call stored.
 */
#include "platform/db/dialect.h"
#include "platform/db/dialect/names.h"

#include "platform/db/ascii.h"

#include <QHash>
#include <vector>

namespace db::dialect {

namespace detail {

std::vector<std::string>& schemas()
{
    static std::vector<std::string> names;
    return names;
}

bool isKnownSchema(std::string_view name)
{
    for (const std::string& s : schemas())
        if (asciiEqualIgnoringCase(s, name))
            return true;
    return false;
}

std::vector<std::string>& sessionObjects()
{
    static std::vector<std::string> names;
    return names;
}

bool isSessionObject(std::string_view schema, std::string_view object)
{
    // Stored names are lower-case, so both parts are lowered and joined with a dot for an exact
    // comparison.
    const std::string name = asciiLower(schema) + "." + asciiLower(object);
    for (const std::string& s : sessionObjects())
        if (s == name)
            return true;
    return false;
}

QHash<std::string, char>& columnKinds()
{
    static QHash<std::string, char> kinds;
    return kinds;
}

char columnKind(const std::string& upperName)
{
    const char k = columnKinds().value(upperName, 0);
    // '?' marks a conflicting or unrecognised type and is reported as 0, like an unknown name.
    return k == '?' ? 0 : k;
}

} // namespace detail

void setColumnTypes(const QList<QPair<QString, QString>>& columns)
{
    auto& kinds = detail::columnKinds();
    kinds.clear();
    for (const auto& [name, type] : columns) {
        const QString t = type.trimmed().toUpper();
        // NUMBER(10) gives 'n', VARCHAR2(30) 't', DATE 'd', and any other type '?'.
        const char kind = t.startsWith("NUMBER") || t.startsWith("INTEGER") || t.startsWith("FLOAT") ? 'n'
                        : t.startsWith("VARCHAR") || t.startsWith("NVARCHAR") || t.startsWith("CHAR") ? 't'
                        : t.startsWith("DATE")                                                       ? 'd'
                                                                                                       : '?';
        const std::string key = name.toUpper().toStdString();
        const auto at = kinds.constFind(key);
        // A name seen again with another kind becomes '?' for good: ID as NUMBER then id as
        // VARCHAR2 leaves ID as '?'.
        kinds.insert(key, at == kinds.constEnd() || *at == kind ? kind : '?');
    }
}

void setSchemaNames(const QStringList& names)
{
    std::vector<std::string>& list = detail::schemas();
    list.clear();
    for (const QString& n : names)
        list.push_back(n.toLower().toStdString());
}

void setSessionObjects(const QStringList& names)
{
    std::vector<std::string>& list = detail::sessionObjects();
    list.clear();
    for (const QString& n : names)
        list.push_back(n.toLower().toStdString());
}

} // namespace db::dialect
