#pragma once
// The screen device: one page at a time in a scroll area, with page navigation and zoom. print()
// starts a run: the first page shows as soon as it is laid out, the rest are laid out in
// slices from the event loop, and the status text counts them until the count is final.
#include <QAbstractScrollArea>
#include <memory>

namespace report {

class Pages;
class Report;

enum class Zoom { PageWidth, WholePage, Percentage };

class Viewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // Attaches a report (not owned); ends the current run.
    void setReport(Report* report);
    Report* report() const { return m_report; }
    // Starts a run of the report on the screen; the pages are null until then.
    void print();
    Pages* pages() const { return m_pages.get(); }
    // Lays out every remaining page now.
    void finishLayout();

    int absolutePageNo() const { return m_page; }
    // Pages laid out so far.
    int pageCount() const;
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage();
    // Shows a page; a number past the end shows the last page, below 1 the first.
    void gotoPage(int page);

    void setZoom(Zoom zoom, int percentage = 100);
    Zoom zoom() const { return m_zoom; }
    int zoomPercentage() const { return m_percentage; }
    // Screen pixels per millimetre at the current zoom.
    double pixelsPerMm() const;

    QString status() const { return m_status; }
    // Grey space around the page, in pixels.
    static constexpr int kDeadSpace = 30;

    // Prints the run through the print dialog of output.h; false when cancelled.
    bool printToPrinter();

signals:
    void pageChanged(int page);
    void statusChanged(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void layoutSlice();
    void updateScrollBars();
    void setStatus(const QString& status);
    void showPageStatus();
    QSize pagePixels() const;

    Report* m_report = nullptr;
    std::unique_ptr<Pages> m_pages;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percentage = 100;
    QString m_status;
    bool m_sliceQueued = false;
};

} // namespace report
