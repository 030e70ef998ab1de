/*
 * Translates Oracle SQL text into a back end's SQL and caches each result per back end.
 * translate() tokenizes the text, runs a Translator with no plan and caches the result under the
 * text alone. translatePlanned() first takes that translation to learn its optional markers. It
 * then turns a null mask into a plan, where bit k tells whether the k-th marker's bind is null,
 * and caches the planned translation under the text and the mask. nullMask() builds such a mask
 * from a translation and a test of each bind, and decodeAsCase() writes a DECODE's arguments as a
 * CASE expression.
 */
#include "platform/db/dialect.h"
#include "platform/db/dialect/lexer.h"
#include "platform/db/dialect/translator.h"

#include <QHash>
#include <map>

namespace db::dialect {

namespace {

// Bounded: a module issues a few hundred distinct texts; anything beyond that (texts built
// with literals) starts the cache afresh rather than growing without end.
constexpr qsizetype kCacheLimit = 2048;

// One cache per back end: the same text translates differently for each. Planned
// translations are kept apart, by text and null mask.
template <typename Key>
QHash<Key, std::shared_ptr<const Translation>>& cache(const Backend& backend)
{
    // Keyed by the Backend object's address: operator[] creates an empty inner cache the first
    // time a back end is seen, and nothing here ever removes one.
    static QHash<const Backend*, QHash<Key, std::shared_ptr<const Translation>>> caches;
    return caches[&backend];
}

} // namespace

// args[0] is the compared expression, then search/result pairs, with an odd last argument as the
// default. For {x, 1, a, 2, b, z}, k takes 1 and 3, then stops at 5, giving "(CASE WHEN m(x,1)
// THEN a WHEN m(x,2) THEN b ELSE z END)".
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

namespace {

// On a miss the text is tokenized and translated; a null plan gives the as-written translation,
// which also lists its optional markers.
template <typename Key>
std::shared_ptr<const Translation> translated(const QString& oracleSql, const Backend& backend,
                                              const std::map<int, bool>* plan, const Key& key)
{
    auto& c = cache<Key>(backend);
    if (const auto it = c.constFind(key); it != c.constEnd())
        return *it;
    const std::string sql = oracleSql.toStdString();
    auto result = std::make_shared<Translation>(detail::Translator(detail::tokenize(sql), backend, plan).run());
    // A statement of kind Other is passed on as the original text, as its only statement.
    if (result->kind == StatementKind::Other)
        result->statements = {sql};
    // A translation that carries a secret is returned but never stored, so it is rebuilt on every
    // call.
    if (!result->carriesSecret) {
        // At the limit the whole cache is dropped, and it starts again with just this entry.
        if (c.size() >= kCacheLimit)
            c.clear();
        c.insert(key, result);
    }
    return result;
}

} // namespace

std::shared_ptr<const Translation> translate(const QString& oracleSql, const Backend& backend)
{
    return translated(oracleSql, backend, nullptr, oracleSql);
}

std::shared_ptr<const Translation> translatePlanned(const QString& oracleSql, const Backend& backend,
                                                    NullMask nullMask)
{
    auto asWritten = translate(oracleSql, backend);
    const std::vector<int>& markers = asWritten->optionalMarkers;
    if (markers.empty())
        return asWritten;
    std::map<int, bool> plan;
    for (std::size_t k = 0; k < markers.size(); ++k)
        plan[markers[k]] = (nullMask >> k) & 1u;
    // Bits past the marker count are masked off, so that with two markers the masks 0b110 and
    // 0b010 share one cache entry.
    return translated(oracleSql, backend, &plan, qMakePair(oracleSql, nullMask & ((1u << markers.size()) - 1)));
}

NullMask nullMask(const Translation& translation, const std::function<bool(int)>& isNull)
{
    NullMask mask = 0;
    for (std::size_t k = 0; k < translation.optionalMarkers.size(); ++k)
        if (isNull(translation.optionalMarkers[k]))
            mask |= 1u << k;
    return mask;
}

} // namespace db::dialect
