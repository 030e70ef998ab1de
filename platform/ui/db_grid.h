#pragma once
// A data grid: one row per record, the listed columns, a selected column, titles that can be
// clicked. Its current row is the data set's current record, both ways.
#include "platform/db/fwd.h"
#include "platform/ui/focus_control.h"

#include <QTableView>
#include <functional>

namespace data {
class DataSetModel;
} // namespace data

namespace ui {

struct GridColumn {
    QString fieldName;
    QString title; // the field name when empty
    int width = 64; // design pixels
};

class DBGrid : public QTableView, public FocusControl {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    data::DataSetModel* dataModel() const { return m_model; }
    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> columns() const { return m_columns; }
    int columnCount() const;

    // The selected column (0-based).
    int selectedIndex() const;
    void setSelectedIndex(int column);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    std::function<void(int column)> onTitleClick;
    Notify onDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void followRecord(int row);

    data::DataSetModel* m_model;
    QList<GridColumn> m_columns;
    bool m_readOnly = false;
    int m_selected = 0;
};

} // namespace ui
