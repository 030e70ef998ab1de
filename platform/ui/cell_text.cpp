/*
 * Draws one-line item-view text from QStaticText layouts cached by text. Both caches are dropped
 * together when the font changes or when either cache reaches kMaxTexts entries. paint first
 * checks that the cell is a plain line, then computes the text rectangle as the style would. It
 * takes the cached layout, or an elided one cached per text together with its width and mode. It
 * draws the style's background with the text removed, then draws the text aligned in that
 * rectangle with the palette colour for the cell's state.
 */
#include "platform/ui/cell_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <cmath>

namespace ui {

namespace {

constexpr int kMaxTexts = 4096; // a few pages of distinct texts

bool plainLine(const QStyleOptionViewItem& o)
{
    // Wrapping changes nothing for a line that fits, which is all this draws.
    if (o.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
        return false;
    // Line breaks and tabs need the style's own layout, so such cells go back to the caller.
    for (QChar c : o.text)
        if (c == u'\n' || c == QChar::LineSeparator || c == u'\t')
            return false;
    return true;
}

} // namespace

namespace {

QStaticText prepared(const QString& text, const QFont& font)
{
    QStaticText st(text);
    st.setTextFormat(Qt::PlainText);
    st.prepare(QTransform(), font);
    return st;
}

} // namespace

void CellTextPainter::useFont(const QFont& font)
{
    // The caches are cleared whole rather than trimmed, which keeps each one at most kMaxTexts
    // entries.
    if (font != m_font || m_texts.size() >= kMaxTexts || m_elided.size() >= kMaxTexts) {
        m_texts.clear();
        m_elided.clear();
        m_font = font;
    }
}

const QStaticText& CellTextPainter::layout(const QString& text, const QFont& font)
{
    useFont(font);
    auto it = m_texts.find(text);
    if (it == m_texts.end())
        it = m_texts.insert(text, prepared(text, font));
    return *it;
}

const QStaticText& CellTextPainter::elided(const QString& text, const QFont& font,
                                           Qt::TextElideMode mode, int width)
{
    useFont(font);
    auto it = m_elided.find(text);
    // Each text keeps one elided entry; the same text at another width or mode replaces it, so two
    // columns of different widths rebuild it in turn.
    if (it == m_elided.end() || it->width != width || it->mode != mode)
        it = m_elided.insert(text, {width, mode,
                                    prepared(QFontMetrics(font).elidedText(text, mode, width), font)});
    return it->text;
}

bool CellTextPainter::paint(QPainter* painter, const QStyleOptionViewItem& option)
{
    if (!plainLine(option))
        return false;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem bare = option;
    bare.text.clear();
    // The style's own margins, as its text drawing applies them.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget)
                           .adjusted(margin, 0, -margin, 0);
    const QStaticText* text = &layout(option.text, option.font);
    // For example, a text 120 wide in a 100-pixel room is elided, unless the mode is ElideNone;
    // then false leaves the cell to the style.
    if (text->size().width() > room.width()) {
        if (option.textElideMode == Qt::ElideNone)
            return false;
        text = &elided(option.text, option.font, option.textElideMode, room.width());
    }
    // Rounding up gives alignedRect a whole-pixel size that covers the layout.
    const QSize size(int(std::ceil(text->size().width())), int(std::ceil(text->size().height())));
    style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);
    // The colour group follows the cell's state: disabled first, then inactive window, else
    // normal; a selected cell uses the highlighted text role.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : !(option.state & QStyle::State_Active) ? QPalette::Inactive
                                                                                 : QPalette::Normal;
    const QPalette::ColorRole role = option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                            : QPalette::Text;
    const QRect at = QStyle::alignedRect(option.direction, option.displayAlignment, size, room);
    painter->save();
    // The clip keeps text within the cell even where the aligned rectangle is larger than the
    // cell.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setPen(option.palette.color(group, role));
    painter->setFont(option.font);
    painter->drawStaticText(at.topLeft(), *text);
    painter->restore();
    return true;
}

} // namespace ui
