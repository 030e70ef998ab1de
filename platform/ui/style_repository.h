#pragma once
// Grid styles: named styles (colours and font) and style sheets that say which style each part
// of a grid view takes. The data module holds the suite's repository; a screen may take its
// own copy (a value) and change it without touching the data module's.
#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>

class QAbstractItemView;

namespace ui {

struct Style {
    QColor color;     // background
    QColor textColor;
    QFont font;
    bool hasFont = false;
};

// The style (by name) of each part of a grid view; an empty name keeps the view's default.
struct GridStyleSheet {
    QString caption;
    QString background, content, contentEven, contentOdd, header, bandHeader, footer, selection,
        inactive, indicator, group;
};

class StyleRepository {
public:
    void setStyle(const QString& name, const Style& style) { m_styles[name] = style; }
    const Style* style(const QString& name) const;
    void setSheet(const QString& name, const GridStyleSheet& sheet) { m_sheets[name] = sheet; }
    const GridStyleSheet* sheet(const QString& name) const;
    QStringList styleNames() const { return m_styles.keys(); }
    QStringList sheetNames() const { return m_sheets.keys(); }

    // The suite's repository: 23 styles and the sheets "Default" (plain table views) and
    // "Default2" (banded table views), both captioned "Windows Standard".
    static StyleRepository suite();

private:
    QMap<QString, Style> m_styles;
    QMap<QString, GridStyleSheet> m_sheets;
};

// Gives a view (and its headers) the colours and fonts of a sheet of the repository; an
// unknown sheet changes nothing.
void applyStyleSheet(QAbstractItemView* view, const StyleRepository& repository, const QString& sheet);

} // namespace ui
