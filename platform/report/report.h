#pragma once
// A banded report over a data set of the engine: page settings in millimetres, bands with
// their items, options, and a before-print event. Pages (pages.h) lays it out page by page;
// output.h and viewer.h put the pages on a PDF file, a printer or the screen.
//
// The report reads the rows by position without moving the data set, so a grid showing the
// same data set keeps its current record while the report prints. A forward-only data set,
// which no grid shows, is moved on as a file takes the pages, so that the rows printed go.
#include "platform/db/fwd.h"
#include "platform/report/band.h"

#include <QVariant>

namespace report {

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    double widthMm = 210, heightMm = 297; // portrait sheet
    Orientation orientation = Orientation::Portrait;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup page;
    void setOrientation(Orientation o) { page.orientation = o; }
    Orientation orientation() const { return page.orientation; }
    // The sheet as printed (landscape swaps the sides).
    double pageWidth() const;
    double pageHeight() const;
    double bandWidth() const { return pageWidth() - page.leftMm - page.rightMm; }

    QString title;
    // The page header also on the first page; the page footer also on the last one; one page
    // of headers and footers when there are no rows.
    bool firstPageHeader = true;
    bool lastPageFooter = true;
    bool printIfEmpty = true;
    // Runs when a layout of the report starts.
    std::function<void(Report&)> beforePrint;

    // The rows; none when null or closed.
    db::DataSet* dataSet = nullptr;

    Band* addBand(BandKind kind, const QString& name, double heightMm);
    Band* band(BandKind kind) const; // the first of the kind
    Band* band(const QString& name) const;
    // The first item of that name in any band, bands in creation order; null when none. An
    // event of one band may fill in an item of another (a header naming the footer's user).
    Item* item(const QString& name) const;
    const std::vector<std::unique_ptr<Band>>& bands() const { return m_bands; }

    // While a band prints: its row and the row's values. A detail band prints its own row, a
    // header the first row of its page, a footer the last; -1 when the page has none.
    int currentRow() const { return m_row; }
    QVariant value(const QString& fieldName) const;

private:
    friend class Pages;
    std::vector<std::unique_ptr<Band>> m_bands;
    int m_row = -1;
};

} // namespace report
