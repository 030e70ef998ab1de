#include "platform/db/dialect.h"
#include "platform/db/dialect/lexer.h"
#include "platform/db/dialect/translator.h"

#include <QHash>

namespace db::dialect {

namespace {

// Bounded: a module issues a few hundred distinct texts; anything beyond that (texts built
// with literals) starts the cache afresh rather than growing without end.
constexpr qsizetype kCacheLimit = 2048;

// One cache per back end: the same text translates differently for each.
QHash<QString, std::shared_ptr<const Translation>>& cache(const Backend& backend)
{
    static QHash<const Backend*, QHash<QString, std::shared_ptr<const Translation>>> caches;
    return caches[&backend];
}

} // namespace

std::string decodeAsCase(const std::vector<std::string>& args,
                         const std::function<std::string(const std::string&, const std::string&)>& matches)
{
    const std::size_t n = args.size();
    std::string out = "(CASE";
    std::size_t k = 1;
    for (; k + 1 < n; k += 2)
        out += " WHEN " + matches(args[0], args[k]) + " THEN " + args[k + 1];
    if (k < n)
        out += " ELSE " + args[k];
    return out + " END)";
}

std::shared_ptr<const Translation> translate(const QString& oracleSql, const Backend& backend)
{
    auto& c = cache(backend);
    if (const auto it = c.constFind(oracleSql); it != c.constEnd())
        return *it;
    const std::string sql = oracleSql.toStdString();
    auto result = std::make_shared<Translation>(detail::Translator(detail::tokenize(sql), backend).run());
    if (result->kind == StatementKind::Other)
        result->statements = {sql};
    if (!result->carriesSecret) {
        if (c.size() >= kCacheLimit)
            c.clear();
        c.insert(oracleSql, result);
    }
    return result;
}

} // namespace db::dialect
