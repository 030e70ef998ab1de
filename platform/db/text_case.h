#pragma once
// Oracle's UPPER and LOWER: each character becomes one character (Unicode's simple case
// mapping), so 'ß' stays 'ß' where a full mapping would write "SS" and move the text's order
// and length. Whoever cases a text to compare it with UPPER's or LOWER's result cases it here.
#include <QString>

namespace db {

QString oracleUpper(const QString& text);
QString oracleLower(const QString& text);

} // namespace db
