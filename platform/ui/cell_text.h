#pragma once
// A grid cell's text drawn from a layout made once per distinct text. Qt's item delegate lays a
// cell's text out three times a paint (to size it, to elide it, to draw it), and shaping is
// most of the cost of painting a page; a page repeats many texts (statuses, names, dates).
#include <QFont>
#include <QHash>
#include <QStaticText>

class QPainter;
class QStyleOptionViewItem;

namespace ui {

class CellTextPainter {
public:
    // Draws the option's background and its text on one line as the style does, elided to fit.
    // False, with nothing drawn, when the cell needs what the style alone does well (several
    // lines, icons, check boxes, a text too wide that may not be elided): the caller leaves the
    // cell to the style.
    bool paint(QPainter* painter, const QStyleOptionViewItem& option);

private:
    const QStaticText& layout(const QString& text, const QFont& font);
    // The text elided to a width, kept per text: a column repeats its texts (statuses, names),
    // and eliding measures the text again each time.
    const QStaticText& elided(const QString& text, const QFont& font, Qt::TextElideMode mode, int width);
    void useFont(const QFont& font);

    struct Elided {
        int width = 0;
        Qt::TextElideMode mode = Qt::ElideRight;
        QStaticText text;
    };
    QFont m_font;
    QHash<QString, QStaticText> m_texts;
    QHash<QString, Elided> m_elided;
};

} // namespace ui
