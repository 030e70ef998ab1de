#pragma once
// The pages of one run of a report, laid out as they are asked for: ensure(1) lays out the
// first page only, so a long listing shows at once, and the count grows as layout proceeds.
// Layout is computed once per run and painted to every device the same way.
//
// Painting is in dots (1/720 inch) with the origin at the sheet's top left corner; a device
// scales its painter to that. The layout keeps, per page, which band prints where for which
// row; the texts are read again when a page is painted.
//
// A device that takes the pages in order (a file, a printer) paints them with paintInOrder,
// which can hold one page at a time.
#include "platform/db/fwd.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

namespace report {

class Band;
class Item;
class Report;

class Pages {
public:
    // Starts a run: runs the report's before-print event and notes the print date and time.
    explicit Pages(Report& report);

    Report& report() const { return m_report; }
    // Pages laid out so far; final once complete().
    int count() const { return m_letGo + int(m_pages.size()); }
    bool complete() const { return m_complete; }
    // Rows of the data set on the pages laid out so far.
    int rowsLaidOut() const { return m_nextRow; }
    // Lays out pages up to number page (1-based); false when the report has fewer.
    bool ensure(int page);
    // Lays out up to `pages` more pages; true when the layout is complete.
    bool layoutMore(int pages);
    void layoutAll();

    // The sheet of a page in millimetres.
    double pageWidth() const;
    double pageHeight() const;
    void paint(QPainter& painter, int page);
    // Paints every page from the first, newPage() between two; pages are laid out as they
    // come, or all first when an item shows the page total. With LetGo a page is let go once
    // painted, and so are the rows before the next page of a forward-only data set (whose
    // cursor moves on to that page): a run of any length then holds one page and its rows, and
    // cannot paint its pages again. A run that shows the total keeps its pages.
    enum class Painted { Kept, LetGo };
    void paintInOrder(QPainter& painter, const std::function<void()>& newPage, Painted painted);
    // Whether an item prints the page total ("Página 3 de 40", the page count).
    bool showsPageTotal() const;

    QDateTime printedAt() const { return m_printedAt; }

private:
    struct Placed {
        Band* band;
        int row;
        double top, height; // mm
    };
    struct Page {
        std::vector<Placed> bands;
    };

    bool rowExists(int row);
    double detailHeight(Band& band, int row);
    void layoutPage();
    void paintBand(QPainter& painter, const Placed& placed, int page);
    void paintItem(QPainter& painter, const Item& item, double bandTop, double bandHeight, int page);
    QString textOf(const Item& item, int page) const;
    db::Field* boundField(const Item& item) const;

    Report& m_report;
    std::vector<Page> m_pages; // from page m_letGo + 1
    int m_letGo = 0;           // pages painted and let go (Painted::LetGo)
    int m_nextRow = 0;
    bool m_complete = false;
    QDateTime m_printedAt;
    mutable std::unordered_map<const Item*, std::pair<QString, int>> m_fields;
};

} // namespace report
