/*
 * Lays out a report's bands into pages on demand and paints them in dots. layoutPage fills one
 * page at a time, fetching rows in batches and measuring word-wrapped memos, and records for each
 * band its row, top and height. paint and paintInOrder replay that record, reading the texts again
 * through textOf with Report::m_row set to the band's row. Laid-out pages sit in m_pages after the
 * m_letGo pages already released, so page numbers stay absolute while the front of the vector is
 * dropped.
 */
#include "platform/report/pages.h"

#include "platform/db/dataset.h"
#include "platform/report/display_format.h"
#include "platform/report/report.h"
#include "platform/report/units.h"
#include "platform/data/formats.h"

#include <QPainter>
#include <QtMath>

namespace report {

namespace {

// Rows asked of the data set per fetch while looking for a row not yet fetched.
constexpr int kFetchBatch = 256;

QString memoText(const QString& text)
{
    // Each CR LF pair becomes a single line feed, so measuring and painting see one line break.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

} // namespace

// The print time is taken before the report's before-print event runs, and every DateTime item of
// the run shows this same value.
Pages::Pages(Report& report) : m_report(report), m_printedAt(QDateTime::currentDateTime())
{
    if (m_report.beforePrint)
        m_report.beforePrint(m_report);
}

double Pages::pageWidth() const { return m_report.pageWidth(); }
double Pages::pageHeight() const { return m_report.pageHeight(); }

bool Pages::rowExists(int row)
{
    db::DataSet* ds = m_report.dataSet;
    if (!ds || !ds->active() || !m_report.band(BandKind::Detail))
        return false;
    // Fetches in batches until the row is there; a fetch that returns no rows means the data set
    // ends before it. With 300 rows fetched, asking for row 600 fetches up to 256 at a time until
    // row 600 arrives or the data ends. Without a detail band no row exists, so layout places no
    // rows.
    while (row >= ds->fetchedCount())
        if (ds->fetchMore(kFetchBatch) == 0)
            return false;
    return true;
}

double Pages::detailHeight(Band& band, int row)
{
    double h = band.height;
    // m_row is set so textOf reads the memo's field from this row; it goes back to -1 after
    // measuring.
    m_report.m_row = row;
    for (const auto& item : band.items()) {
        if (!item->visible || item->kind() != ItemKind::Memo || item->width <= 0)
            continue;
        const QString text = textOf(*item, 0);
        if (text.isEmpty())
            continue;
        // Measured in dots at the item's width with unlimited height, then converted back to
        // millimetres and added to the item's top; the band grows to its tallest memo. A memo at
        // top 2 mm that wraps to 283.5 dots (10 mm) needs 12 mm.
        const QRectF r = item->metrics().boundingRect(
            QRectF(0, 0, dots(item->width), 1e9), Qt::TextWordWrap | Qt::AlignLeft, text);
        h = qMax(h, item->top + r.height() * 25.4 / kDotsPerInch);
    }
    m_report.m_row = -1;
    return h;
}

void Pages::layoutPage()
{
    // Page numbers are absolute: count() includes pages already let go.
    const int number = count() + 1;
    Page page;
    const double top = m_report.page.topMm;
    Band* header = m_report.band(BandKind::PageHeader);
    Band* columns = m_report.band(BandKind::ColumnHeader);
    Band* detail = m_report.band(BandKind::Detail);
    Band* footer = m_report.band(BandKind::PageFooter);
    // A hidden or missing footer takes no space; its top is measured up from the bottom margin, so
    // an A4 portrait page with a 10 mm margin and a 15 mm footer has footerTop 272.
    const double footerHeight = footer && footer->visible ? footer->height : 0;
    const double footerTop = pageHeight() - m_report.page.bottomMm - footerHeight;
    double y = top;
    auto place = [&](Band* b, int row, double height) {
        page.bands.push_back({b, row, y, height});
        y += height;
    };
    // Bands other than the detail print with the page's first row (the footer with its last).
    const int firstRow = detail && detail->visible && rowExists(m_nextRow) ? m_nextRow : -1;
    if (header && header->visible && (number > 1 || m_report.firstPageHeader))
        place(header, firstRow, header->height);
    if (columns && columns->visible)
        place(columns, firstRow, columns->height);
    int details = 0;
    // A row that does not fit ends the page, except the first row of a page, which is placed even
    // if it overflows, so a detail taller than the free space still moves layout forward. The 1e-9
    // lets a row that ends exactly at the footer's top fit despite rounding.
    while (detail && detail->visible && rowExists(m_nextRow)) {
        const double h = detailHeight(*detail, m_nextRow);
        if (y + h > footerTop + 1e-9 && details > 0)
            break;
        place(detail, m_nextRow++, h);
        ++details;
    }
    // No further row means this page is the last one.
    const bool last = !(detail && detail->visible && rowExists(m_nextRow));
    // An empty report with printIfEmpty false gets no pages at all: layout ends complete with
    // count() 0, so ensure(1) is false.
    if (number == 1 && details == 0 && !m_report.printIfEmpty) {
        m_complete = true;
        return;
    }
    // On the last page the footer prints only when lastPageFooter is set; it sits at footerTop
    // whatever space the details left, with the page's last row (m_nextRow - 1).
    if (footer && footer->visible && (!last || m_report.lastPageFooter)) {
        y = footerTop;
        place(footer, m_nextRow - 1, footer->height);
    }
    m_pages.push_back(std::move(page));
    m_complete = last;
}

bool Pages::ensure(int page)
{
    // Layout goes on only while pages are missing and rows remain; the result is false for a page
    // below 1 or past the end of a complete layout.
    while (count() < page && !m_complete)
        layoutPage();
    return page >= 1 && page <= count();
}

bool Pages::layoutMore(int pages)
{
    for (int i = 0; i < pages && !m_complete; ++i)
        layoutPage();
    return m_complete;
}

void Pages::layoutAll()
{
    while (!m_complete)
        layoutPage();
}

bool Pages::showsPageTotal() const
{
    // Scans every item of every band; a single PageCount or PageNumberOfCount item is enough.
    for (const auto& band : m_report.bands())
        for (const auto& item : band->items())
            if (item->kind() == ItemKind::SysData
                && (item->sysData == SysData::PageCount || item->sysData == SysData::PageNumberOfCount))
                return true;
    return false;
}

void Pages::paintInOrder(QPainter& painter, const std::function<void()>& newPage, Painted painted)
{
    const bool total = showsPageTotal();
    // The page total needs every page laid out before the first is painted, and such a run keeps
    // its pages.
    const bool keep = total || painted == Painted::Kept;
    if (total)
        layoutAll();
    db::DataSet* ds = m_report.dataSet;
    const bool forwardOnly = ds && ds->active() && ds->isUniDirectional();
    // ensure lays out each page just before it is painted and ends the loop after the last page.
    for (int page = 1; ensure(page); ++page) {
        if (page > 1)
            newPage();
        paint(painter, page);
        if (keep)
            continue;
        // The painted page is always the front of m_pages, since earlier ones are gone; m_letGo
        // keeps count() and the page numbers unchanged.
        m_pages.erase(m_pages.begin());
        ++m_letGo;
        // The next page reads from its first row on, which its layout fetched already.
        if (forwardOnly && !m_complete && m_nextRow > ds->recNo())
            ds->moveBy(m_nextRow - ds->recNo());
    }
}

db::Field* Pages::boundField(const Item& item) const
{
    // The index is looked up once per item and run (a listing reads hundreds of thousands of
    // cells); an index, not the field, because a reopened data set makes new fields.
    db::DataSet* ds = m_report.dataSet;
    auto it = m_fields.find(&item);
    // The field is looked up again when the item is new to the cache or its fieldName changed
    // since; a missing field is cached as -1.
    if (it == m_fields.end() || it->second.first != item.fieldName) {
        db::Field* f = ds->findField(item.fieldName);
        it = m_fields.insert_or_assign(&item, std::make_pair(item.fieldName, f ? f->index() : -1)).first;
    }
    const int index = it->second.second;
    // The index is checked against the current field count, so a data set with fewer fields yields
    // null rather than a field past the end.
    return index >= 0 && index < ds->fieldCount() ? &ds->field(index) : nullptr;
}

QString Pages::textOf(const Item& item, int page) const
{
    switch (item.kind()) {
    case ItemKind::Label:
        return item.caption;
    case ItemKind::DBText:
    case ItemKind::Memo: {
        if (item.fieldName.isEmpty())
            return item.kind() == ItemKind::Memo ? memoText(item.caption) : QString();
        db::DataSet* ds = m_report.dataSet;
        const int row = m_report.m_row;
        // Rows not fetched, and bands printing with row -1 (a header on a page without rows), give
        // an empty text.
        if (!ds || !ds->active() || row < 0 || row >= ds->fetchedCount())
            return {};
        db::Field* f = boundField(item);
        if (!f)
            return {};
        const QString text = formatValue(ds->valueAt(row, f->index()), f->dataType(),
                                         item.displayFormat);
        return item.kind() == ItemKind::Memo ? memoText(text) : text;
    }
    case ItemKind::SysData: {
        // Until layout is complete the total is unknown and shows "?": page 3 of an unfinished run
        // prints "3 de ?".
        const QString total = m_complete ? QString::number(count()) : QStringLiteral("?");
        switch (item.sysData) {
        case SysData::DateTime:
            return data::formats().formatDateTime(m_printedAt);
        case SysData::PageNumber:
            return QString::number(page);
        case SysData::PageCount:
            return total;
        case SysData::PageNumberOfCount:
            return QStringLiteral("%1 de %2").arg(page).arg(total);
        }
        return {};
    }
    default:
        return {};
    }
}

void Pages::paint(QPainter& painter, int page)
{
    // Pages already let go and numbers past the report's end paint nothing. With two pages let go,
    // page 3 is m_pages[0].
    if (!ensure(page) || page <= m_letGo)
        return;
    // A copy: laying out further pages from a before-print event must not move this one.
    const std::vector<Placed> bands = m_pages[size_t(page - 1 - m_letGo)].bands;
    for (const Placed& p : bands)
        paintBand(painter, p, page);
    // No band row stays set once the page is painted, so Report::value outside painting returns
    // nothing.
    m_report.m_row = -1;
}

void Pages::paintBand(QPainter& painter, const Placed& placed, int page)
{
    Band& band = *placed.band;
    // The row is set before the band's event runs, so the event reads this row's values through
    // Report::value and can hide the band or change its items before they are painted.
    m_report.m_row = placed.row;
    if (band.beforePrint)
        band.beforePrint(band);
    if (!band.visible)
        return;
    const double left = m_report.page.leftMm;
    // Background and top frame span the whole band width from the left margin, not only the items.
    if (band.background.isValid())
        painter.fillRect(QRectF(dots(left), dots(placed.top), dots(band.width()),
                                dots(placed.height)),
                         band.background);
    if (band.frameTop) {
        painter.setPen(QPen(Qt::black, dots(0.2)));
        painter.drawLine(QPointF(dots(left), dots(placed.top)),
                         QPointF(dots(left + band.width()), dots(placed.top)));
    }
    for (const auto& item : band.items())
        if (item->visible)
            paintItem(painter, *item, placed.top, placed.height, page);
}

void Pages::paintItem(QPainter& painter, const Item& item, double bandTop, double bandHeight,
                      int page)
{
    const double bandLeft = m_report.page.leftMm;
    const double bandWidth = m_report.bandWidth();
    double left = bandLeft + item.left;
    const double top = bandTop + item.top;
    switch (item.kind()) {
    case ItemKind::Line: {
        // A line with no width spans the whole band from the left margin.
        const double width = item.width > 0 ? item.width : bandWidth;
        if (item.width <= 0)
            left = bandLeft;
        painter.setPen(QPen(item.fill, dots(item.penMm)));
        painter.drawLine(QPointF(dots(left), dots(top)), QPointF(dots(left + width), dots(top)));
        return;
    }
    case ItemKind::Rect: {
        const QRectF r(dots(left), dots(top), dots(item.width), dots(item.height));
        painter.fillRect(r, item.fill);
        if (item.outline) {
            painter.setPen(QPen(Qt::black, dots(item.penMm)));
            painter.drawRect(r);
        }
        return;
    }
    case ItemKind::Picture: {
        if (item.picture.isNull())
            return;
        QRectF box(dots(left), dots(top), dots(item.width), dots(item.height));
        QSizeF size = item.picture.size();
        // A stretched picture fills the box, or fits inside it keeping its proportions; otherwise
        // it keeps its pixel size, scaled by 720 / 96 = 7.5 dots per pixel. The clip keeps any
        // overflow inside the box.
        if (item.stretch)
            size = item.keepAspect ? size.scaled(box.size(), Qt::KeepAspectRatio) : box.size();
        else
            size *= kDotsPerInch / 96.0; // the picture's pixels as screen pixels
        QRectF target(box.topLeft(), size);
        if (item.centre)
            target.moveCenter(box.center());
        painter.save();
        painter.setClipRect(box);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, item.picture);
        painter.restore();
        return;
    }
    default:
        break;
    }

    QString text = textOf(item, page);
    const QFontMetricsF& fm = item.metrics();
    if (item.kind() == ItemKind::Memo) {
        // A memo's box reaches at least to the bottom of its band, which detailHeight grew to fit
        // the memo's wrapped text.
        const double height = qMax(item.height, bandTop + bandHeight - top);
        const QRectF r(dots(left), dots(top), dots(item.width), dots(height));
        if (item.background.isValid())
            painter.fillRect(r, item.background);
        painter.setFont(item.font());
        painter.setPen(item.color);
        painter.drawText(r, int(item.alignment) | Qt::TextWordWrap | Qt::AlignTop, text);
        return;
    }
    double width = dots(item.width);
    double advance = fm.horizontalAdvance(text);
    // An auto-sized text takes its own width; a fixed box too narrow for the text cuts it with an
    // ellipsis at the right.
    if (item.autoSize) {
        width = advance;
    } else if (advance > width) {
        text = fm.elidedText(text, Qt::ElideRight, width);
        advance = fm.horizontalAdvance(text);
    }
    // alignToBandRight puts the box's right edge at the band's right margin.
    double x = item.alignToBandRight ? dots(bandLeft + bandWidth) - width : dots(left);
    if (item.background.isValid())
        painter.fillRect(QRectF(x, dots(top), width, dots(item.height)), item.background);
    if (text.isEmpty())
        return;
    // Alignment shifts the text within a fixed box: with a 1000-dot box and 400 dots of text,
    // right alignment adds 600 and centring 300.
    if (!item.autoSize) {
        if (item.alignment & Qt::AlignRight)
            x += width - advance;
        else if (item.alignment & Qt::AlignHCenter)
            x += (width - advance) / 2;
    }
    const QFont font = item.font();
    // Font and pen are set only when they differ from the painter's current ones.
    if (painter.font() != font)
        painter.setFont(font);
    if (painter.pen().color() != item.color)
        painter.setPen(item.color);
    // The point is the baseline, so the ascent is added to the item's top.
    painter.drawText(QPointF(x, dots(top) + fm.ascent()), text);
}

} // namespace report
