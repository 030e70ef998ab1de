#pragma once
// A grid with a banded table view: bands (captioned, with widths) over columns, centred
// headers, picture columns that map values to pictures of an image list, a focused column, a
// sort indicator per column, a footer with the row count, and no editing. It sits on the same
// lazy item model as the data grid and follows the data set's current record both ways.
#include "platform/db/fwd.h"
#include "platform/ui/focus_control.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QTableView;

namespace data {
class DataSetModel;
} // namespace data

namespace ui {

class StyleRepository;

struct Band {
    QString caption;
    int width = 0; // design pixels
};

enum class SortOrder { None, Ascending, Descending };

struct BandedColumn {
    BandedColumn() = default;
    BandedColumn(const QString& caption, const QString& fieldName, int width, int band)
        : caption(caption), fieldName(fieldName), width(width), band(band) {}

    QString caption;
    QString fieldName;
    int width = 64; // design pixels
    int band = 0;
    bool visible = true;
    bool asDate = false;      // a date and time shown as its date
    QHash<qint64, int> pictures; // value -> picture of the image list; a text column when empty
    SortOrder sortOrder = SortOrder::None;
};

class BandedGrid : public QWidget, public FocusControl {
    Q_OBJECT
public:
    explicit BandedGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    data::DataSetModel* dataModel() const { return m_model; }
    QTableView* view() const { return m_view; }

    void setBands(const QList<Band>& bands);
    QList<Band> bands() const { return m_bands; }
    void setColumns(const QList<BandedColumn>& columns);
    const QList<BandedColumn>& columns() const { return m_columns; }
    BandedColumn& column(int index) { return m_columns[index]; }
    void setImages(const QList<QIcon>& images);
    QList<QIcon> images() const { return m_images; }
    // Columns stretched to fill the width, keeping their proportions.
    void setColumnAutoWidth(bool on);

    int focusedColumn() const;
    void setFocusedColumn(int column);
    void setSortOrder(int column, SortOrder order);

    void applyStyles(const StyleRepository& repository, const QString& sheet);
    // The footer's count summary.
    QString footerText() const;

    std::function<void(int column)> onColumnHeaderClick;
    Notify onDblClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutColumns();
    void updateFooter();

    data::DataSetModel* m_model;
    QTableView* m_view;
    QLabel* m_footer;
    QList<Band> m_bands;
    QList<BandedColumn> m_columns;
    QList<QIcon> m_images;
    bool m_autoWidth = false;
};

} // namespace ui
