/*
 * Rewrites a statement's line list so that it ends in the ORDER BY marker and one order line. Both
 * public functions look up the marker line and pass it to withSort, which cuts from it, adds a
 * WHERE marker when asked, and appends the marker and the new order.
 */
#include "framework/clause_markers.h"
#include "suite/sql_vocabulary.h"


namespace morva::framework {

namespace {

QStringList withSort(QStringList lines, int sortLine, bool addWhere, const QString& fieldName,
                     const QString& direction)
{
    if (sortLine >= 1)
        lines.erase(lines.begin() + sortLine, lines.end());
    if (addWhere)
        lines << sql::kWhereMarker;
    QString orderBy = QStringLiteral("ORDER BY ") + sql::quotedIdentifier(fieldName);
    if (!direction.isEmpty())
        orderBy += QLatin1Char(' ') + direction;
    lines << sql::kOrderByMarker << orderBy;
    return lines;
}

} // namespace

QStringList sortedStatement(QStringList lines, const QString& fieldName, const QString& direction)
{
    // The WHERE marker is looked for anywhere in the joined text, not only as a whole line.
    const bool whereMentioned = lines.join(QLatin1Char('\n')).contains(sql::kWhereMarker);
    const int sortLine = sql::markerLine(lines, sql::kOrderByMarker);
    return withSort(std::move(lines), sortLine, !whereMentioned, fieldName, direction);
}

QStringList sortedDetailStatement(QStringList lines, const QString& fieldName)
{
    const int sortLine = sql::markerLine(lines, sql::kOrderByMarker);
    return withSort(std::move(lines), sortLine, sortLine < 1, fieldName, {});
}

} // namespace morva::framework
