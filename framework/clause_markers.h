#pragma once
// The browse and detail grids' title-click sort, on the clause markers (suite/sql_vocabulary.h).
#include <QString>
#include <QStringList>

namespace morva::framework {

// The browse grid's sort: the sort section becomes the ORDER BY marker and "ORDER BY" the
// quoted field, followed by the direction when one is given ("ASC" or "DESC"). A statement
// that never mentions the WHERE marker gets one first, so that the filter finds its place.
QStringList sortedStatement(QStringList lines, const QString& fieldName,
                            const QString& direction = {});

// The detail grid's sort: the same, except that the WHERE marker is added whenever no sort
// section was found.
QStringList sortedDetailStatement(QStringList lines, const QString& fieldName);

} // namespace morva::framework
