#include "platform/db/dialect.h"
#include "platform/db/dialect/names.h"

namespace db::dialect {

namespace detail {

namespace {
const char* const kSchemas[] = {"morva", "morva_fis", "morva_ven", "morva_rh", "morva_fro"};

void appendLower(std::string& out, std::string_view s)
{
    for (const char ch : s)
        out += ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch;
}
} // namespace

bool isKnownSchema(std::string_view name)
{
    for (const char* schema : kSchemas) {
        const std::string_view s(schema);
        if (s.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < s.size() && same; ++i) {
            const char ch = name[i];
            same = (ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch) == s[i];
        }
        if (same)
            return true;
    }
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
