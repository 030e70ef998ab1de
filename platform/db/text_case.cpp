#include "platform/db/text_case.h"

#include <QList>

namespace db {

namespace {

template <typename Map>
QString eachCharacter(const QString& text, Map map)
{
    QList<uint> points = text.toUcs4();
    for (uint& p : points)
        p = map(char32_t(p));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

} // namespace

// QChar leaves a character alone where Unicode's full mapping is longer than one character.
// Most such characters have no capital of their own ('ß', the ligatures); the Greek vowels
// with iota subscript have one, the same as their title case.
QString oracleUpper(const QString& text)
{
    return eachCharacter(text, [](char32_t p) {
        const char32_t u = QChar::toUpper(p);
        return u != p ? u : QChar::toTitleCase(p);
    });
}

// The only character whose full lower case is longer: the capital I with a dot.
QString oracleLower(const QString& text)
{
    return eachCharacter(text, [](char32_t p) { return p == U'\u0130' ? U'i' : QChar::toLower(p); });
}

} // namespace db
