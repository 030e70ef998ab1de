/*
 * Shows a DataSetModel in a table view with a two-tier header. BandedHeader draws each column
 * caption in the lower half of its section and, after the base paint, draws each band's caption
 * across the span of that band's visible columns. BandedDelegate draws picture columns as an icon
 * from the grid's image list, chosen by the cell value, and date columns as formatted dates; other
 * cells go through a cached CellTextPainter. The grid keeps the model's current row and the view's
 * current index in step in both directions, shows a row count in a footer, sizes fetch batches
 * from the viewport height, and can stretch the columns to fill the width.
 */
#include "platform/ui/banded_grid.h"

#include "platform/ui/cell_text.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/design.h"
#include "platform/data/formats.h"
#include "platform/ui/guard.h"
#include "platform/ui/style_repository.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

// Two rows of headers: the bands above, the columns below.
class BandedHeader : public QHeaderView {
public:
    explicit BandedHeader(BandedGrid* grid) : QHeaderView(Qt::Horizontal), m_grid(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // The header holds two lines of text plus padding; the band row and the column row each
        // take one half.
        s.setHeight(2 * fontMetrics().height() + scaled(8));
        return s;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        if (logical < 0 || logical >= m_grid->columns().size())
            return;
        const BandedColumn& c = m_grid->columns()[logical];
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        // Only the lower half is used here; paintEvent draws the band captions over the upper
        // half.
        opt.rect = rect.adjusted(0, rect.height() / 2, 0, 0);
        opt.section = logical;
        opt.text = c.caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.sortIndicator = c.sortOrder == SortOrder::Ascending    ? QStyleOptionHeader::SortDown
                            : c.sortOrder == SortOrder::Descending ? QStyleOptionHeader::SortUp
                                                                   : QStyleOptionHeader::None;
        // The focused column's header is drawn pressed; the view's currentChanged handler repaints
        // the header so this follows moves.
        if (logical == m_grid->focusedColumn())
            opt.state |= QStyle::State_On;
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        QPainter painter(viewport());
        const QList<BandedColumn>& columns = m_grid->columns();
        for (int b = 0; b < m_grid->bands().size(); ++b) {
            // A band spans from the leftmost to the rightmost visible column in the band, in
            // viewport coordinates. For example, columns at 64 and 128 that are each 64 wide give
            // 64..192. A band with no visible columns keeps left at INT_MAX and is skipped.
            int left = INT_MAX, right = INT_MIN;
            for (int i = 0; i < columns.size(); ++i) {
                if (columns[i].band != b || isSectionHidden(i))
                    continue;
                left = qMin(left, sectionViewportPosition(i));
                right = qMax(right, sectionViewportPosition(i) + sectionSize(i));
            }
            if (left >= right)
                continue;
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = QRect(left, 0, right - left, height() / 2);
            opt.text = m_grid->bands()[b].caption;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
        }
    }

private:
    BandedGrid* m_grid;
};

// Picture columns draw their picture; date columns their date.
class BandedDelegate : public QStyledItemDelegate {
public:
    explicit BandedDelegate(BandedGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The model's column index is used directly as an index into columns(); setColumns gives
        // the model the same list, in the same order.
        const BandedColumn& c = m_grid->columns()[index.column()];
        if (c.pictures.isEmpty()) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            // When the cached painter declines the cell (several lines, icons, or no eliding), the
            // style draws it as usual.
            if (!m_text.paint(painter, opt))
                QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Text and decoration are cleared, so the style draws only the background and selection,
        // and the picture is drawn over them.
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QVariant value = index.data(data::DataSetModel::ValueRole);
        // The value becomes a qint64 key through double; a null value or an unmapped key gives -1
        // and no picture is drawn. For example, 2.0 looks up key 2.
        const int picture = value.isNull() ? -1 : c.pictures.value(qint64(value.toDouble()), -1);
        if (picture >= 0 && picture < m_grid->images().size()) {
            // The picture is a centred square, at most 16 design pixels and never taller than the
            // row.
            const int side = qMin(scaled(16), option.rect.height());
            QRect r(0, 0, side, side);
            r.moveCenter(option.rect.center());
            m_grid->images()[picture].paint(painter, r);
        }
    }

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return QStyledItemDelegate::displayText(value, locale);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const BandedColumn& c = m_grid->columns()[index.column()];
        if (c.asDate) {
            const QDateTime dt = index.data(data::DataSetModel::ValueRole).toDateTime();
            // A date column shows only the date part, in the application's date format; an invalid
            // value shows blank.
            option->text = dt.isValid() ? data::formats().formatDate(dt.date()) : QString();
        }
    }

private:
    BandedGrid* m_grid;
    mutable CellTextPainter m_text;
};

} // namespace

BandedGrid::BandedGrid(QWidget* parent)
    : QWidget(parent), m_model(new data::DataSetModel(this)), m_view(new QTableView(this)),
      m_footer(new QLabel(this))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_view);
    box->addWidget(m_footer);
    // Focus given to the grid goes to the table view.
    setFocusProxy(m_view);
    m_footer->setFrameShape(QFrame::Panel);
    m_footer->setFrameShadow(QFrame::Sunken);
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_view->setHorizontalHeader(new BandedHeader(this));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new BandedDelegate(this));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    // This row height also sets the fetch batch size in eventFilter.
    m_view->verticalHeader()->setDefaultSectionSize(scaled(19));

    // Model to view: a new current record moves the view's current cell to that row and keeps the
    // focused column.
    connectGuarded(m_model, &data::DataSetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_model->rowCount() && m_model->columnCount() > 0)
            m_view->setCurrentIndex(m_model->index(row, qMax(0, focusedColumn())));
    });
    connectGuarded(m_model, &QAbstractItemModel::rowsInserted, this, [this] { updateFooter(); });
    connectGuarded(m_model, &QAbstractItemModel::modelReset, this, [this] {
        layoutColumns();
        updateFooter();
    });
    connectGuarded(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                // View to model: when the model refuses the move, the view's current cell is put
                // back on the model's row. The header is repainted so the focused column's pressed
                // look follows.
                if (now.isValid() && now.row() != m_model->currentRow() && !m_model->setCurrentRow(now.row()))
                    m_view->setCurrentIndex(m_model->index(m_model->currentRow(), now.column()));
                m_view->horizontalHeader()->viewport()->update();
            });
    // A header click first focuses the column, then calls the callback; both run under guard, so
    // an exception goes to the handler.
    connectGuarded(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        guard([&] {
            setFocusedColumn(column);
            if (onColumnHeaderClick)
                onColumnHeaderClick(column);
        });
    });
    // The viewport filter catches double-clicks and resizes.
    m_view->viewport()->installEventFilter(this);
}

bool BandedGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view->viewport())
        return false;
    if (event->type() == QEvent::MouseButtonDblClick)
        guard([&] { fire(onDblClick, this); });
    else if (event->type() == QEvent::Resize) {
        // A fetch brings what the viewport shows, and the row below it, no more.
        const int rowHeight = qMax(1, m_view->verticalHeader()->defaultSectionSize());
        // For example, a 190-pixel viewport with 19-pixel rows fetches 190/19 + 2 = 12 rows at a
        // time; the qMax keeps a zero height from dividing by zero.
        m_model->setFetchBatch(m_view->viewport()->height() / rowHeight + 2);
        if (m_autoWidth)
            layoutColumns();
    }
    return false;
}

void BandedGrid::setDataSource(db::DataSource* source) { m_model->setDataSource(source); }

void BandedGrid::setBands(const QList<Band>& bands)
{
    m_bands = bands;
    m_view->horizontalHeader()->viewport()->update();
}

void BandedGrid::setColumns(const QList<BandedColumn>& columns)
{
    m_columns = columns;
    // The model's columns are built from each column's field name and caption.
    m_model->setColumns(columns, &BandedColumn::fieldName, &BandedColumn::caption);
}

void BandedGrid::setImages(const QList<QIcon>& images)
{
    m_images = images;
    m_view->viewport()->update();
}

void BandedGrid::setColumnAutoWidth(bool on)
{
    m_autoWidth = on;
    layoutColumns();
}

int BandedGrid::focusedColumn() const
{
    const QModelIndex current = m_view->currentIndex();
    // With no current cell, column 0 counts as focused.
    return current.isValid() ? current.column() : 0;
}

void BandedGrid::setFocusedColumn(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    // With no current record (-1), row 0 is used, and only if the model has rows.
    const int row = qMax(0, m_model->currentRow());
    if (row < m_model->rowCount())
        m_view->setCurrentIndex(m_model->index(row, column));
    m_view->horizontalHeader()->viewport()->update();
}

void BandedGrid::setSortOrder(int column, SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].sortOrder = order;
    m_view->horizontalHeader()->viewport()->update();
}

void BandedGrid::applyStyles(const StyleRepository& repository, const QString& sheet)
{
    applyStyleSheet(m_view, repository, sheet);
}

QString BandedGrid::footerText() const
{
    // Rows are fetched as they are shown: until the last one came the count is a lower bound.
    const int rows = m_model->rowCount();
    // For example, 50 fetched rows with more to come show "50+".
    return m_model->canFetchMore({}) ? QStringLiteral("%1+").arg(rows) : QString::number(rows);
}

void BandedGrid::updateFooter() { m_footer->setText(footerText()); }

void BandedGrid::layoutColumns()
{
    int total = 0;
    // Only visible columns count toward the total that the stretching divides among.
    for (const BandedColumn& c : m_columns)
        total += c.visible ? scaled(c.width) : 0;
    const int room = m_view->viewport()->width();
    for (int i = 0; i < m_columns.size(); ++i) {
        m_view->setColumnHidden(i, !m_columns[i].visible);
        const int w = scaled(m_columns[i].width);
        // Stretching scales each width by room/total: widths 100 and 300 in 800 pixels become 200
        // and 600. Integer division can leave the sum a few pixels short. Hidden columns also get
        // a width, which is kept for when they are shown.
        m_view->setColumnWidth(i, m_autoWidth && total > 0 && room > 0 ? w * room / total : w);
    }
}


} // namespace ui
