#include "framework/clause_markers.h"

namespace morva::framework {

namespace {

QStringList withSort(QStringList lines, int sortLine, bool addWhere, const QString& fieldName,
                     const QString& direction)
{
    if (sortLine >= 1)
        lines.erase(lines.begin() + sortLine, lines.end());
    if (addWhere)
        lines << kWhereMarker;
    QString orderBy = QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName);
    if (!direction.isEmpty())
        orderBy += QLatin1Char(' ') + direction;
    lines << kOrderByMarker << orderBy;
    return lines;
}

} // namespace

int markerLine(const QStringList& lines, const QString& marker)
{
    for (int i = int(lines.size()) - 1; i >= 1; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

QString quotedIdentifier(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QStringList sortedStatement(QStringList lines, const QString& fieldName, const QString& direction)
{
    const bool whereMentioned = lines.join(QLatin1Char('\n')).contains(kWhereMarker);
    const int sortLine = markerLine(lines, kOrderByMarker);
    return withSort(std::move(lines), sortLine, !whereMentioned, fieldName, direction);
}

QStringList sortedDetailStatement(QStringList lines, const QString& fieldName)
{
    const int sortLine = markerLine(lines, kOrderByMarker);
    return withSort(std::move(lines), sortLine, sortLine < 1, fieldName, {});
}

} // namespace morva::framework
