#include "platform/ui/design.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace ui {

int scaled(int designPixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return qRound(designPixels * dpi / 96.0);
}

QFont designFont(int pixelHeight, bool bold)
{
    QFont font;
    // Qt's font cache keeps the family names after a module library that built this font is
    // unloaded: they are allocated, never literals in the library's constant data.
    font.setFamilies({QString::fromLatin1("MS Sans Serif"), QString::fromLatin1("Microsoft Sans Serif"),
                      QString::fromLatin1("DejaVu Sans"), QString::fromLatin1("Sans Serif")});
    font.setPixelSize(scaled(pixelHeight));
    font.setBold(bold);
    return font;
}

} // namespace ui
