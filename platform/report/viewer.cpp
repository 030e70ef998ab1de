/*
 * Shows one run's pages on screen. print creates a Pages, shows page 1 at once and queues layout
 * slices on zero-time timers until layout completes, updating the status text as pages are
 * counted. Navigation goes through gotoPage, which lays pages out on demand, and painting scales
 * the painter from dots to screen pixels by the zoom's pixels per millimetre.
 */
#include "platform/report/viewer.h"

#include "platform/report/output.h"
#include "platform/report/pages.h"
#include "platform/report/report.h"
#include "platform/report/units.h"
#include "platform/ui/guard.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>

namespace report {

namespace {
// One slice of background layout: short enough to keep the window answering keys.
constexpr int kSliceMs = 40;
} // namespace

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

Viewer::~Viewer() = default;

void Viewer::setReport(Report* report)
{
    m_report = report;
    // Attaching a report drops the current run, so no page shows until print is called again.
    m_pages.reset();
    m_page = 0;
    updateScrollBars();
    viewport()->update();
}

void Viewer::print()
{
    if (!m_report)
        return;
    m_pages = std::make_unique<Pages>(*m_report);
    m_page = 0;
    gotoPage(1);
    // m_sliceQueued keeps at most one slice chain queued, even when print is called again before a
    // slice ran.
    if (!m_pages->complete() && !m_sliceQueued) {
        m_sliceQueued = true;
        QTimer::singleShot(0, this, [this] { ui::guard([this] { layoutSlice(); }); });
    }
}

void Viewer::layoutSlice()
{
    m_sliceQueued = false;
    if (!m_pages || m_pages->complete())
        return;
    QElapsedTimer clock;
    clock.start();
    // Lays out a page at a time until about 40 ms have passed; a single long page can run past
    // that.
    while (!m_pages->complete() && clock.elapsed() < kSliceMs)
        m_pages->layoutMore(1);
    if (m_pages->complete()) {
        showPageStatus();
        viewport()->update(); // page counts on the page
        return;
    }
    setStatus(QStringLiteral("Calculando páginas: %1...").arg(m_pages->count()));
    // The next slice goes through the event loop, so input and painting run between slices.
    m_sliceQueued = true;
    QTimer::singleShot(0, this, [this] { ui::guard([this] { layoutSlice(); }); });
}

void Viewer::finishLayout()
{
    if (!m_pages)
        return;
    m_pages->layoutAll();
    showPageStatus();
    viewport()->update();
}

int Viewer::pageCount() const { return m_pages ? m_pages->count() : 0; }

void Viewer::lastPage()
{
    finishLayout();
    gotoPage(pageCount());
}

void Viewer::gotoPage(int page)
{
    if (!m_pages)
        return;
    page = qMax(1, page);
    // ensure is false only past the report's end, where count() is then final: gotoPage(99) on a
    // 40-page report shows page 40. An empty report has count 0 and shows nothing.
    if (!m_pages->ensure(page))
        page = m_pages->count();
    if (page < 1 || page == m_page)
        return;
    m_page = page;
    updateScrollBars();
    viewport()->update();
    showPageStatus();
    emit pageChanged(m_page);
}

void Viewer::setZoom(Zoom zoom, int percentage)
{
    m_zoom = zoom;
    m_percentage = qBound(1, percentage, 1000);
    updateScrollBars();
    viewport()->update();
}

double Viewer::pixelsPerMm() const
{
    const double width = m_pages ? m_pages->pageWidth() : m_report ? m_report->pageWidth() : 210;
    const double height = m_pages ? m_pages->pageHeight() : m_report ? m_report->pageHeight() : 297;
    const QSize area = viewport()->size() - QSize(2 * kDeadSpace, 2 * kDeadSpace);
    switch (m_zoom) {
    case Zoom::PageWidth:
        // Page width and whole page fit the sheet into the viewport less the dead space on each
        // side, never below 0.1 pixel per millimetre.
        return qMax(0.1, area.width() / width);
    case Zoom::WholePage:
        return qMax(0.1, qMin(area.width() / width, area.height() / height));
    case Zoom::Percentage:
        break;
    }
    // At 96 dpi and 100 %, 96 / 25.4 gives about 3.78 pixels per millimetre.
    return logicalDpiX() / 25.4 * m_percentage / 100.0;
}

QSize Viewer::pagePixels() const
{
    if (!m_pages)
        return {};
    const double ppm = pixelsPerMm();
    return QSize(qRound(m_pages->pageWidth() * ppm), qRound(m_pages->pageHeight() * ppm));
}

void Viewer::updateScrollBars()
{
    const QSize page = pagePixels();
    const QSize area = viewport()->size();
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setPageStep(area.width());
    // The ranges include dead space on both sides and are zero when the page fits.
    verticalScrollBar()->setRange(0, qMax(0, page.height() + 2 * kDeadSpace - area.height()));
    horizontalScrollBar()->setRange(0, qMax(0, page.width() + 2 * kDeadSpace - area.width()));
}

void Viewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void Viewer::scrollContentsBy(int, int) { viewport()->update(); }

void Viewer::paintEvent(QPaintEvent*)
{
    ui::guard([this] {
        if (!m_pages || m_page < 1)
            return;
        QPainter painter(viewport());
        const QSize page = pagePixels();
        int x = kDeadSpace - horizontalScrollBar()->value();
        // A page narrower than the viewport is centred and ignores the horizontal scroll bar.
        if (page.width() + 2 * kDeadSpace < viewport()->width())
            x = (viewport()->width() - page.width()) / 2;
        const int y = kDeadSpace - verticalScrollBar()->value();
        // The dark rectangle offset by 3 pixels draws a shadow under the white sheet.
        painter.fillRect(QRect(x + 3, y + 3, page.width(), page.height()), Qt::darkGray);
        painter.fillRect(QRect(x, y, page.width(), page.height()), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(x, y);
        // Converts dots to pixels: at 3.78 pixels per millimetre one dot is 3.78 × 25.4 / 720,
        // about 0.133 pixels.
        const double scale = pixelsPerMm() * 25.4 / kDotsPerInch;
        painter.scale(scale, scale);
        m_pages->paint(painter, m_page);
    });
}

void Viewer::setStatus(const QString& status)
{
    // An unchanged status text does not emit statusChanged again.
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

void Viewer::showPageStatus()
{
    if (!m_pages)
        return;
    if (m_pages->complete())
        setStatus(QStringLiteral("Página %1 de %2").arg(m_page).arg(m_pages->count()));
    else
        setStatus(QStringLiteral("Calculando páginas: %1...").arg(m_pages->count()));
}

bool Viewer::printToPrinter()
{
    // Without a run one is started first; with no report there are still no pages and the result
    // is false.
    if (!m_pages)
        print();
    if (!m_pages)
        return false;
    const bool printed = printWithDialog(*m_pages, this);
    showPageStatus();
    viewport()->update();
    return printed;
}

} // namespace report
