// The translation's text as the server takes it: its markers, and literals passed as values.
#include "platform/db/postgres/store_core.h"

#include <algorithm>

namespace db::postgres {

namespace detail {

// ?1, ?2, ... of the translation as $1, $2, ...; quoted text and names are left alone.
std::string withServerMarkers(const std::string& sql, int& highest, std::vector<bool>& used)
{
    std::string out;
    out.reserve(sql.size());
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            out += c;
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            int n = 0;
            std::size_t j = i + 1;
            for (; j < sql.size() && sql[j] >= '0' && sql[j] <= '9'; ++j)
                n = n * 10 + (sql[j] - '0');
            highest = std::max(highest, n);
            if (used.size() < std::size_t(n) + 1)
                used.resize(std::size_t(n) + 1);
            used[std::size_t(n)] = true;
            out += '$' + sql.substr(i + 1, j - i - 1);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Markers the text does not use still need a type; the server infers the others.
std::vector<Oid> markerTypes(int params, const std::vector<bool>& used)
{
    std::vector<Oid> types(std::size_t(params), 0);
    for (int n = 1; n <= params; ++n)
        if (std::size_t(n) >= used.size() || !used[std::size_t(n)])
            types[std::size_t(n - 1)] = kText;
    return types;
}

// The text with each quoted literal as a parameter $1, $2, ... whose value goes to values.
std::string literalsAsParameters(const std::string& sql, std::vector<QByteArray>& values)
{
    std::string out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '"') {
            const std::size_t close = sql.find('"', i + 1);
            const std::size_t end = close == std::string::npos ? sql.size() : close + 1;
            out += sql.substr(i, end - i);
            i = end - 1;
            continue;
        }
        if (c != '\'') {
            out += c;
            continue;
        }
        QByteArray value;
        std::size_t j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql[j] == '\'') {
                if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                    value += '\'';
                    ++j;
                    continue;
                }
                break;
            }
            value += sql[j];
        }
        values.push_back(value);
        out += "CAST($" + std::to_string(values.size()) + " AS text)";
        i = j;
    }
    return out;
}

} // namespace detail

using namespace detail;

ServerText serverText(const std::string& translated)
{
    ServerText out;
    int params = 0;
    std::vector<bool> used;
    out.text = withServerMarkers(translated, params, used);
    const std::vector<Oid> types = markerTypes(params, used);
    out.types.assign(types.begin(), types.end());
    return out;
}

} // namespace db::postgres
