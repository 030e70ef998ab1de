#include "platform/db/dialect.h"
#include "platform/db/dialect/names.h"

#include "platform/db/ascii.h"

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
    const std::string name = asciiLower(schema) + "." + asciiLower(object);
    for (const std::string& s : sessionObjects())
        if (s == name)
            return true;
    return false;
}

} // namespace detail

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
