#pragma once
// The clause markers: two comment lines that divide a browse or lookup query's statement into
// its base, filter and sort sections. A marker counts anywhere in a line, the last line that
// carries it counts, and one found only on line 0 counts as absent.
#include <QString>
#include <QStringList>

namespace morva::framework {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Index of the last line that contains the marker; -1 when none does (or only line 0).
int markerLine(const QStringList& lines, const QString& marker);

// A name as a double-quoted identifier, inner double quotes doubled.
QString quotedIdentifier(const QString& name);

// The browse grid's sort: the sort section becomes the ORDER BY marker and "ORDER BY" the
// quoted field, followed by the direction when one is given ("ASC" or "DESC"). A statement
// that never mentions the WHERE marker gets one first, so that the filter finds its place.
QStringList sortedStatement(QStringList lines, const QString& fieldName,
                            const QString& direction = {});

// The detail grid's sort: the same, except that the WHERE marker is added whenever no sort
// section was found.
QStringList sortedDetailStatement(QStringList lines, const QString& fieldName);

} // namespace morva::framework
