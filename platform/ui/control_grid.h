#pragma once
// A control grid: one panel of data-aware controls repeated for each visible row. The live
// controls sit on the current record's panel; the other rows are drawn from the data set's
// values in the same places. Clicking a row makes it current. Rows are fetched as they are
// scrolled into view. Keys, from any control of the panel: Ins adds a row, Ctrl+Del deletes the
// current one, Ctrl+Up and Ctrl+Down (Up and Down in a text box) move between rows. The grid
// takes the focus itself only to hand it to the current row's controls, or, with no row, to
// wait for the Ins that adds one.
#include "platform/db/fwd.h"
#include <QWidget>

class QKeyEvent;

class QScrollBar;

namespace data {
class DataSetModel;
} // namespace data

namespace ui {

class ControlGrid : public QWidget {
    Q_OBJECT
public:
    explicit ControlGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    data::DataSetModel* dataModel() const { return m_model; }
    // The panel the screen puts its data-aware controls on (design pixels).
    QWidget* panel() const { return m_panel; }
    void setPanelSize(int designWidth, int designHeight);
    void setRowCount(int visibleRows);
    int rowCount() const { return m_rows; }
    // The first row shown.
    int topRow() const { return m_top; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void placePanel();
    void paintRow(QPainter& painter, int row, int y);
    // True when the key was a row command of the grid.
    bool rowKey(QWidget* from, const QKeyEvent* key);
    // The first (or last) control of the current row that takes the focus.
    QWidget* rowControl(bool first) const;

    data::DataSetModel* m_model;
    QWidget* m_panel;
    QScrollBar* m_scroll;
    int m_rows = 3;
    int m_top = 0;
    QSize m_panelSize;
};

} // namespace ui
