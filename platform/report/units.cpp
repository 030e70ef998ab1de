#include "platform/report/units.h"

#include <QStringList>
#include <QtMath>

namespace report {

QFont reportFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font;
    // Qt's font cache keeps the family names after a module library that built this font is
    // unloaded: they are allocated copies, never literals in the library's constant data.
    const QString f = family.trimmed().toLower();
    if (f.isEmpty() || f == QLatin1String("arial") || f == QLatin1String("ms sans serif"))
        font.setFamilies(QStringList{QString::fromLatin1("Liberation Sans"), QString::fromLatin1("Arimo"),
                                     QString::fromLatin1("DejaVu Sans")});
    else
        font.setFamilies(QStringList{QString(family.constData(), family.size()),
                                     QString::fromLatin1("Liberation Sans")});
    font.setPixelSize(qMax(1, qRound(points * kDotsPerInch / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    // Outlines at the layout's size: screen hinting would change the widths with the zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

} // namespace report
