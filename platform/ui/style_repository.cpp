/*
 * Keeps named styles and grid style sheets in two maps keyed by name, builds the suite's default
 * repository, and copies a sheet's colours and header font onto a view. Sheets name styles only by
 * string, so a sheet and the styles it names can be stored in any order, and a name that finds no
 * style is skipped rather than reported. Lookups hand out pointers into the maps rather than
 * copies.
 */
#include "platform/ui/style_repository.h"

#include "platform/ui/design.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

namespace ui {

// Returns a pointer into m_styles, or nullptr when no style has this name; the pointer refers to
// the repository's own entry, so callers should not keep it across later changes to the
// repository.
const Style* StyleRepository::style(const QString& name) const
{
    auto it = m_styles.constFind(name);
    return it == m_styles.constEnd() ? nullptr : &*it;
}

// Same lookup as style(), over the sheets map.
const GridStyleSheet* StyleRepository::sheet(const QString& name) const
{
    auto it = m_sheets.constFind(name);
    return it == m_sheets.constEnd() ? nullptr : &*it;
}

StyleRepository StyleRepository::suite()
{
    // The classic Windows colours: window, button face, highlight, info and grey texts.
    const QColor window(Qt::white), face(236, 233, 216), highlight(49, 106, 197), info(255, 255, 225),
        text(Qt::black), grey(Qt::gray), light(245, 245, 245);
    // Row i becomes the style cxStyle(i+1). Rows 12 to 22 repeat rows 1 to 11, so the two sheets
    // below get the same colours under different names; row 23 is the only one with dark blue
    // text.
    const struct {
        QColor color, textColor;
        int bold; // -1 no font, 0 plain, 1 bold
    } defs[23] = {
        {window, text, -1},   {window, text, -1}, {light, text, -1},     {face, text, 0},
        {face, text, 1},      {face, text, -1},   {highlight, Qt::white, -1}, {grey, Qt::white, -1},
        {face, text, -1},     {info, text, -1},   {face, text, -1},      {window, text, -1},
        {window, text, -1},   {light, text, -1},  {face, text, 0},       {face, text, 1},
        {face, text, -1},     {highlight, Qt::white, -1}, {grey, Qt::white, -1}, {face, text, -1},
        {info, text, -1},     {face, text, -1},   {face, Qt::darkBlue, 1},
    };
    StyleRepository repo;
    for (int i = 0; i < 23; ++i) {
        // A font is built for every row, but hasFont is true only when bold is 0 or 1, so rows
        // marked -1 never change a header's font in applyStyleSheet.
        Style s{defs[i].color, defs[i].textColor, designFont(11, defs[i].bold == 1), defs[i].bold >= 0};
        // Names are 1-based: row 0 becomes cxStyle1.
        repo.setStyle(QStringLiteral("cxStyle%1").arg(i + 1), s);
    }
    // Fills the sheet's fields in declaration order from consecutive style names, with content and
    // contentEven sharing one name. For first = 1: background cxStyle1, content cxStyle2,
    // contentOdd cxStyle3, header cxStyle4, selection cxStyle7, inactive cxStyle8, group
    // cxStyle10. For first = 12 every number is 11 higher.
    auto sheet = [](int first) {
        auto n = [first](int k) { return QStringLiteral("cxStyle%1").arg(first + k); };
        return GridStyleSheet{QStringLiteral("Windows Standard"), n(0), n(1), n(1), n(2), n(3), n(4), n(5),
                              n(6), n(7), n(8), n(9)};
    };
    repo.setSheet(QStringLiteral("Default"), sheet(1));
    repo.setSheet(QStringLiteral("Default2"), sheet(12));
    return repo;
}

void applyStyleSheet(QAbstractItemView* view, const StyleRepository& repository, const QString& name)
{
    const GridStyleSheet* sheet = repository.sheet(name);
    if (!sheet)
        return;
    // Starts from the view's current palette, so roles the sheet does not name keep their values.
    QPalette p = view->palette();
    // Writes both the Active and Inactive groups, so the colours stay the same when the view loses
    // focus; a name with no style leaves both roles untouched.
    auto take = [&](const QString& styleName, QPalette::ColorRole back, QPalette::ColorRole fore) {
        if (const Style* s = repository.style(styleName)) {
            p.setColor(QPalette::Active, back, s->color);
            p.setColor(QPalette::Inactive, back, s->color);
            p.setColor(QPalette::Active, fore, s->textColor);
            p.setColor(QPalette::Inactive, fore, s->textColor);
        }
    };
    take(sheet->content, QPalette::Base, QPalette::Text);
    // Also writes QPalette::Text, so contentOdd's text colour replaces the one content just set.
    take(sheet->contentOdd, QPalette::AlternateBase, QPalette::Text);
    take(sheet->selection, QPalette::Highlight, QPalette::HighlightedText);
    // Must run after the selection step: it overwrites only the Inactive highlight that take() set
    // for both groups.
    if (const Style* s = repository.style(sheet->inactive)) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, s->color);
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, s->textColor);
    }
    view->setPalette(p);
    // An empty or unknown contentOdd name switches alternating rows off even if the view had them
    // on.
    view->setAlternatingRowColors(repository.style(sheet->contentOdd) != nullptr);
    // Only table views have their headers styled; other item views get just the palette above.
    if (auto* table = qobject_cast<QTableView*>(view)) {
        if (const Style* h = repository.style(sheet->header)) {
            for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()}) {
                QPalette hp = header->palette();
                hp.setColor(QPalette::Button, h->color);
                hp.setColor(QPalette::ButtonText, h->textColor);
                header->setPalette(hp);
                // For the Default sheet the header style is cxStyle4 (bold 0), so headers get a
                // plain, non-bold font.
                if (h->hasFont)
                    header->setFont(h->font);
            }
        }
    }
}

} // namespace ui
