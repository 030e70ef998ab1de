#include "platform/report/units.h"

#include <QStringList>
#include <QtMath>

namespace report {

QFont reportFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font;
    const QString f = family.trimmed().toLower();
    if (f.isEmpty() || f == QLatin1String("arial") || f == QLatin1String("ms sans serif"))
        font.setFamilies(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                          QStringLiteral("DejaVu Sans")});
    else
        font.setFamilies(QStringList{family, QStringLiteral("Liberation Sans")});
    font.setPixelSize(qMax(1, qRound(points * kDotsPerInch / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    // Outlines at the layout's size: screen hinting would change the widths with the zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

} // namespace report
