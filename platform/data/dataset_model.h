#pragma once
// The item model every grid sits on: one row per record of a data set, one column per listed
// field. Rows are fetched as a view asks for them (canFetchMore / fetchMore), values are read
// without moving the data set, and the model follows the data set's current record and moves
// it when a view's current row changes.
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include "platform/db/data_source.h"
#include "platform/db/fwd.h"

namespace data {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The value as stored (null, number, text, date), beside the display text.
    static constexpr int ValueRole = Qt::UserRole + 1;
    // Rows fetched per fetchMore, unless a view sets its own batch.
    static constexpr int FetchBatch = 64;

    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    db::DataSet* dataSet() const;
    // The field of each column; empty shows every field of the data set.
    void setFieldNames(const QStringList& names);
    QStringList fieldNames() const;
    // Column titles; a missing or empty one shows the field name.
    void setTitles(const QStringList& titles);
    // Fields and titles as a grid's column list gives them.
    template <typename Column>
    void setColumns(const QList<Column>& columns, QString Column::*field, QString Column::*title)
    {
        QStringList names, titles;
        for (const Column& c : columns) {
            names << c.*field;
            titles << c.*title;
        }
        setFieldNames(names);
        setTitles(titles);
    }
    // Index of a column's field in the data set, -1 when it has none.
    int fieldIndex(int column) const;
    void setEditable(bool on) { m_editable = on; }
    // Rows per fetchMore: a view sizes it to the rows it shows, so that its first page fetches
    // no more than it paints (the register's rows cost SQLite most of the page's time).
    void setFetchBatch(int rows) { m_batch = qMax(1, rows); }
    int fetchBatch() const { return m_batch; }

    // The data set's current record as a row, -1 when none.
    int currentRow() const;
    // Moves the data set to a row (fetching up to it); false when the move was refused.
    bool setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Every role a delegate asks for at once, from one read of the value.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The data set moved to another record (also when a view moved it).
    void currentRowChanged(int row);

private:
    void reset();
    void recordChanged();
    void syncRowCount();

    QPointer<db::DataSource> m_source;
    QStringList m_names;
    QStringList m_titles;
    QList<int> m_fields; // per column
    int m_rows = 0;
    int m_current = -1;
    int m_batch = FetchBatch;
    bool m_editable = false;
    bool m_telling = false; // inside a reset or an insertion notice
};

} // namespace data
