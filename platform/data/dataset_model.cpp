/*
 * Presents the data set of a db::DataSource to Qt views as a flat table, with columns mapped to
 * the data set's fields by name. The source's signals drive it: dataSetChanged rebuilds everything
 * through reset, and state, record and field changes go to recordChanged. m_rows mirrors the data
 * set's fetched rows and m_current its record number. fetchMore and setCurrentRow fetch further,
 * then call syncRowCount to announce the new rows.
 */
#include "platform/data/dataset_model.h"

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/data/field_text.h"
#include "platform/data/guard.h"

namespace data {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

db::DataSet* DataSetModel::dataSet() const
{
    // A closed data set counts as none, so every method below shows an inactive one as an empty
    // table.
    db::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    return ds && ds->active() ? ds : nullptr;
}

void DataSetModel::setDataSource(db::DataSource* source)
{
    // Drops every connection from the old source to this model, so a replaced source can no longer
    // reset it.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        // Each slot runs under guard, so an exception thrown while following the source is
        // reported instead of reaching Qt's event loop.
        const Reporter report = &reportCurrentException;
        connectGuarded(report, source, &db::DataSource::dataSetChanged, this, &DataSetModel::reset);
        connectGuarded(report, source, &db::DataSource::stateChanged, this, &DataSetModel::recordChanged);
        connectGuarded(report, source, &db::DataSource::recordChanged, this, &DataSetModel::recordChanged);
        connectGuarded(report, source, &db::DataSource::fieldChanged, this, &DataSetModel::recordChanged);
    }
    reset();
}

void DataSetModel::setFieldNames(const QStringList& names)
{
    m_names = names;
    reset();
}

void DataSetModel::setTitles(const QStringList& titles)
{
    m_titles = titles;
    // Only the header changes, so there is no reset; with no columns there is no range to
    // announce.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QStringList DataSetModel::fieldNames() const
{
    db::DataSet* ds = dataSet();
    // A listed name wins; an empty list with an active data set gives all its fields, and with
    // none it gives nothing.
    return m_names.isEmpty() && ds ? ds->fieldNames() : m_names;
}

int DataSetModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields[column] : -1;
}

// Rows changed wholesale (open, close, insert, delete): views start over.
void DataSetModel::reset()
{
    // Set before beginResetModel, so a view that asks for more rows while handling the reset is
    // turned away by canFetchMore and fetchMore.
    m_telling = true;
    beginResetModel();
    m_fields.clear();
    db::DataSet* ds = dataSet();
    for (const QString& name : fieldNames()) {
        db::Field* f = ds ? ds->findField(name) : nullptr;
        // A name the data set lacks keeps its column with index -1, and multiData shows that
        // column's cells as empty.
        m_fields.append(f ? f->index() : -1);
    }
    m_rows = ds ? ds->fetchedCount() : 0;
    m_current = ds ? ds->recNo() : -1;
    endResetModel();
    m_telling = false;
    emit currentRowChanged(m_current);
}

void DataSetModel::syncRowCount()
{
    db::DataSet* ds = dataSet();
    const int fetched = ds ? ds->fetchedCount() : 0;
    if (fetched > m_rows) {
        m_telling = true;
        // Announces only the new rows: with 64 known and 128 fetched, rows 64 to 127 are inserted.
        beginInsertRows({}, m_rows, fetched - 1);
        m_rows = fetched;
        endInsertRows();
        m_telling = false;
    } else if (fetched < m_rows) {
        // Which rows went is unknown, so having fewer rows starts the views over.
        reset();
    }
}

void DataSetModel::recordChanged()
{
    syncRowCount();
    db::DataSet* ds = dataSet();
    const int current = ds ? ds->recNo() : -1;
    if (current >= 0 && current < m_rows && !m_fields.isEmpty())
        emit dataChanged(index(current, 0), index(current, int(m_fields.size()) - 1));
    if (current != m_current) {
        m_current = current;
        emit currentRowChanged(current);
    }
}

int DataSetModel::currentRow() const { return m_current; }

bool DataSetModel::setCurrentRow(int row)
{
    db::DataSet* ds = dataSet();
    // Asking for the row that is already current succeeds without moving; with no data set or a
    // negative row it fails.
    if (!ds || row < 0 || row == ds->recNo())
        return ds && row == ds->recNo();
    // The move is relative: going from record 3 to row 10 is moveBy(7).
    bool moved = guard(&reportCurrentException, [&] { ds->moveBy(row - ds->recNo()); });
    syncRowCount();
    // Succeeds only when the data set landed on the row asked for, so a move that stops short
    // returns false.
    return moved && ds->recNo() == row;
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    QModelRoleData one(role);
    multiData(index, QModelRoleDataSpan(one));
    return one.data();
}

void DataSetModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // Cleared first, so every early return below leaves each requested role empty.
    for (QModelRoleData& r : roleDataSpan)
        r.clearData();
    db::DataSet* ds = dataSet();
    const int field = fieldIndex(index.column());
    // An index from another model, an unmapped column or a row not yet announced gives empty
    // roles.
    if (!ds || !index.isValid() || index.model() != this || field < 0 || index.row() >= m_rows)
        return;
    const db::FieldType type = ds->field(field).dataType();
    QVariant value;
    bool read = false;
    for (QModelRoleData& r : roleDataSpan) {
        switch (r.role()) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case ValueRole:
            if (!read) {
                // Read once from the row without moving the data set, and shared by the display,
                // edit and value roles.
                value = ds->valueAt(index.row(), field);
                read = true;
            }
            r.setData(r.role() == ValueRole ? value : QVariant(displayText(value, type)));
            break;
        case Qt::TextAlignmentRole:
            r.setData(type == db::FieldType::Integer || type == db::FieldType::Float
                          ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter));
            break;
        default: break;
        }
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::DataSet* ds = dataSet();
    const int field = fieldIndex(index.column());
    // The data set is moved to the edited row before edit and setFieldText; a refused move returns
    // false without editing.
    if (!ds || !m_editable || role != Qt::EditRole || field < 0 || !setCurrentRow(index.row()))
        return false;
    // Text that is not a value of the field's type throws in setFieldText; guard reports it and
    // returns false.
    return guard(&reportCurrentException, [&] {
        ds->edit();
        setFieldText(ds->field(field), value.toString());
    });
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section >= 0 && section < m_titles.size() && !m_titles[section].isEmpty())
            return m_titles[section];
        const QStringList names = fieldNames();
        return section >= 0 && section < names.size() ? QVariant(names[section]) : QVariant();
    }
    // Row headers are 1-based: row 0 shows 1.
    return section + 1;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    db::DataSet* ds = dataSet();
    return !parent.isValid() && ds && !ds->fetchedAll() && !m_telling;
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    db::DataSet* ds = dataSet();
    // Those told of a change may ask for more at once; rows arrive on the next request.
    if (parent.isValid() || !ds || m_telling)
        return;
    // Asks for m_batch rows; syncRowCount then announces however many actually arrived.
    guard(&reportCurrentException, [&] { ds->fetchMore(m_batch); });
    syncRowCount();
}

} // namespace data
