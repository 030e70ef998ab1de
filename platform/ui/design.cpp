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
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(scaled(pixelHeight));
    font.setBold(bold);
    return font;
}

} // namespace ui
