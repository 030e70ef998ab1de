// One file holds every schema: SCHEMA.OBJECT lives as schema__object.
#include "platform/db/sqlite/sqlite_dialect.h"

#include "platform/db/ascii.h"
#include "platform/db/dialect/names.h"

#include <QStringList>

namespace db::dialect {

namespace {

// Maps the dialect's names onto SQLite, where every schema shares one file: each part is lowered
// and joined with "__", so schema "HR", object "EMP" and member "GET" give "hr__emp__get", and an
// empty member gives "hr__emp".
class SqliteBackend final : public Backend {
public:
    std::string objectName(std::string_view schema, std::string_view object,
                           std::string_view member) const override
    {
        std::string out = asciiLower(schema) + "__" + asciiLower(object);
        if (!member.empty())
            out += "__" + asciiLower(member);
        return out;
    }

    // Any name other than DECODE, or a DECODE with fewer than three arguments, returns an empty
    // string.
    std::string call(std::string_view name, const std::vector<std::string>& args) const override
    {
        // Oracle evaluates only the result DECODE chooses: a CASE, not a function of all.
        if (name != "DECODE" || args.size() < 3)
            return {};
        return decodeAsCase(args, [](const std::string& x, const std::string& s) {
            return "ora_decode_match(" + x + ", " + s + ")";
        });
    }
};

} // namespace

const Backend& sqliteBackend()
{
    // A function-local static, built once on the first call and then shared by every caller.
    static const SqliteBackend backend;
    return backend;
}

QString storeName(const QString& schema, const QString& object)
{
    // Lowers the whole joined text with QString's Unicode case mapping.
    return (schema + "__" + object).toLower();
}

QString oracleName(const QString& store)
{
    QStringList parts = store.split("__");
    // Only a name whose first part is a known schema gets dots: "hr__emp__get" gives "HR.EMP.GET".
    // A name with no "__", or with an unknown first part, is only upper-cased, so "my__tab" gives
    // "MY__TAB".
    if (parts.size() < 2 || !detail::isKnownSchema(parts.front().toStdString()))
        return store.toUpper();
    return parts.join('.').toUpper();
}

} // namespace db::dialect
