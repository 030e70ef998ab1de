/*
 * Loads pictures into an item and caches its font and metrics, rebuilt only when family, size,
 * bold or italic change.
 */
#include "platform/report/item.h"

#include "platform/report/units.h"

namespace report {

bool Item::loadPicture(const QByteArray& bytes)
{
    // Cleared first so a failed load leaves an empty picture, not the previous one.
    picture = QImage();
    return !bytes.isEmpty() && picture.loadFromData(bytes);
}

bool Item::loadPictureFile(const QString& path)
{
    picture = QImage();
    return picture.load(path);
}

QFont Item::font() const
{
    // Called for its side effect: it refreshes the cache, so the font returned is never stale.
    metrics();
    return m_font->font;
}

const QFontMetricsF& Item::metrics() const
{
    if (!m_font || m_font->family != family || m_font->points != points || m_font->bold != bold
        || m_font->italic != italic) {
        QFont f = reportFont(family, points, bold, italic);
        m_font.emplace(FontCache{family, points, bold, italic, f, QFontMetricsF(f)});
    }
    return m_font->metrics;
}

} // namespace report
