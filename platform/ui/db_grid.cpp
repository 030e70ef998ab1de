/*
 * Shows a data set as a table through DataSetModel and keeps the view's current cell and the
 * model's current row in step both ways: a row change in the model moves the view through
 * followRecord, and a new current cell in the view asks the model to move. The selected column is
 * kept in m_selected, so moving between rows keeps the same column.
 */
#include "platform/ui/db_grid.h"

#include "platform/data/dataset_model.h"
#include "platform/ui/design.h"
#include "platform/ui/guard.h"

#include <QHeaderView>

namespace ui {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(new data::DataSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(scaled(17));
    setReadOnly(false);
    connectGuarded(m_model, &data::DataSetModel::currentRowChanged, this, &DBGrid::followRecord);
    // A model reset clears the selection model's current index, so the current record is followed
    // again here.
    connectGuarded(m_model, &QAbstractItemModel::modelReset, this, [this] { followRecord(m_model->currentRow()); });
    connectGuarded(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                if (!now.isValid())
                    return;
                m_selected = now.column();
                // Moving to the row that is already current asks nothing; when the model refuses
                // the move, followRecord puts the view back on the model's current row.
                if (now.row() != m_model->currentRow() && !m_model->setCurrentRow(now.row()))
                    followRecord(m_model->currentRow());
            });
    connectGuarded(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        guard([&] {
            if (onTitleClick)
                onTitleClick(column);
        });
    });
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    guard([&] { fire(onDblClick, this); });
}

void DBGrid::setDataSource(db::DataSource* source) { m_model->setDataSource(source); }

db::DataSource* DBGrid::dataSource() const { return m_model->dataSource(); }

void DBGrid::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    m_model->setColumns(columns, &GridColumn::fieldName, &GridColumn::title);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, scaled(columns[i].width));
}

int DBGrid::columnCount() const { return m_model->columnCount(); }

int DBGrid::selectedIndex() const { return m_selected; }

void DBGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    m_selected = column;
    // With no current record (-1) row 0 is used, and only if the model has rows at all.
    const int row = qMax(0, m_model->currentRow());
    if (row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, column));
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    m_model->setEditable(!on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

void DBGrid::followRecord(int row)
{
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    // The selected column is clamped into range, so fewer columns still give a valid cell:
    // m_selected 5 with 3 columns targets column 2.
    const QModelIndex target = m_model->index(row, qBound(0, m_selected, m_model->columnCount() - 1));
    if (currentIndex() != target)
        setCurrentIndex(target);
}

} // namespace ui
