#include "platform/db/dialect.h"
#include "platform/db/dialect/names.h"
#include "platform/db/ascii.h"

#include <vector>

namespace db::dialect {

namespace detail {

// Lower-case; set once, before the first connection, by whoever owns the database's schema.
std::vector<std::string>& schemas()
{
    static std::vector<std::string> names;
    return names;
}

namespace {
void appendLower(std::string& out, std::string_view s)
{
    out += asciiLower(s);
}
} // namespace

bool isKnownSchema(std::string_view name)
{
    for (const std::string& s : schemas())
        if (asciiEqualIgnoringCase(s, name))
            return true;
    return false;
}

std::string joinStoreName(std::string_view a, std::string_view b, std::string_view c)
{
    std::string out;
    appendLower(out, a);
    out += "__";
    appendLower(out, b);
    if (!c.empty()) {
        out += "__";
        appendLower(out, c);
    }
    return out;
}

} // namespace detail

void setSchemaNames(const QStringList& names)
{
    std::vector<std::string>& list = detail::schemas();
    list.clear();
    for (const QString& n : names)
        list.push_back(n.toLower().toStdString());
}

QString storeName(const QString& schema, const QString& object)
{
    return (schema + "__" + object).toLower();
}

QString oracleName(const QString& store)
{
    QStringList parts = store.split("__");
    if (parts.size() < 2 || !detail::isKnownSchema(parts.front().toStdString()))
        return store.toUpper();
    return parts.join('.').toUpper();
}

} // namespace db::dialect
