#pragma once
// A cursor over rows with the states inactive, browse, edit and insert, editing with events,
// and cached updates. Rows are fetched as the cursor moves, never all at open.
#include "platform/db/field.h"
#include "platform/db/row_packer.h"
#include "platform/db/types.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class DataSource;
class PackedRow;
class UpdateSQL;

enum class UpdateKind { Modify, Insert, Delete };

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

class DataSet {
public:
    using Event = std::function<void(DataSet&)>;
    struct Events {
        Event beforeOpen, afterOpen, beforeClose, afterClose;
        Event beforeInsert, afterInsert, beforeEdit, afterEdit;
        Event beforePost, afterPost, beforeCancel, afterCancel;
        Event beforeDelete, afterDelete, beforeScroll, afterScroll;
        Event onNewRecord;
    } events;

    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Open and close run the before/after events; opening an open data set does nothing.
    void open();
    void close();
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    DataSetState state() const { return m_state; }

    // A forward-only reader (set while closed): each row is let go once the cursor has passed
    // it, so memory stays that of one row however many are read. Moving back, editing, locate
    // and recordCount are refused; first() only before the first move.
    void setUniDirectional(bool on);
    bool isUniDirectional() const { return m_uniDirectional; }

    // Persistent field types for columns the store cannot type (computed columns).
    void declareField(const QString& name, FieldType type, int size = 0);
    void clearDeclaredFields();

    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int i);
    Field& fieldByName(const QString& name); // throws db::Error "Field 'X' not found"
    Field* findField(const QString& name);   // name without regard to case
    QStringList fieldNames() const;

    void first();
    void next();
    void prior();
    void last();
    int moveBy(int distance);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty();
    // Fetches every remaining row.
    int recordCount();
    // 0-based position of the current record, -1 when there is none.
    int recNo() const { return m_cur < 0 ? -1 : m_cur + m_released; }
    // Rows fetched so far, and whether the cursor has given its last one.
    int fetchedCount() const { return int(m_rows.size()) + m_released; }
    bool fetchedAll() const { return m_fetchedAll; }
    // Fetches up to count more rows without moving; returns how many came.
    int fetchMore(int count);
    // A value of a fetched row without moving (the current row shows its edit buffer).
    QVariant valueAt(int row, int field) const;
    // Moves to the first record whose fields (names separated by ';') equal the values.
    bool locate(const QString& fieldNames, const QVariantList& values, int options = 0);

    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();

    bool cachedUpdates() const { return m_cached; }
    void setCachedUpdates(bool on);
    UpdateSQL* updateObject() const { return m_updateObject; }
    void setUpdateObject(UpdateSQL* u) { m_updateObject = u; }
    // Runs the update object's statement for every pending change, in change order. On failure
    // the changes stay pending and the error propagates (the caller rolls back its transaction).
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();
    bool updatesPending() const;
    UpdateStatus updateStatus() const;

    // Data sources tell their controls about record, field and state changes.
    void addDataSource(DataSource* s);
    void removeDataSource(DataSource* s);
    void disableControls() { ++m_disabled; }
    void enableControls();

    // Called by Field.
    QVariant currentValue(int field) const;
    QVariant currentOldValue(int field) const;
    void setCurrentValue(int field, const QVariant& v);
    bool currentBlobModified(int field) const;

protected:
    // Type Unknown: the store cannot type the column (an expression); a declared field's type
    // is used, else the type of the first row's value.
    struct Column { QString name; FieldType type; int size; };
    const std::vector<Column>& declaredFields() const { return m_declared; }
    // Opening and fetching are the subclass's: start the cursor and describe the columns...
    virtual std::vector<Column> openCursor() = 0;
    // ...then give one row at a time (raw store values), false at the end...
    virtual bool fetchRow(std::vector<QVariant>& row) = 0;
    // ...or add them, in column order, to the row being packed, a store's cells where it can
    // (the first row of a data set with columns the store cannot type comes through fetchRow).
    // By default through fetchRow.
    virtual bool fetchPacked(RowPacker& row);
    virtual void closeCursor() = 0;

    enum Notice { DataSetChangedNotice, RecordChangedNotice, FieldChangedNotice, StateChangedNotice };
    void notify(int what, Field* f = nullptr);

private:
    // Fetched rows stay packed; only the record being edited holds variants.
    struct Row {
        PackedRow values;
        PackedRow old;      // values as fetched, kept from the first change on
        UpdateStatus status = UpdateStatus::Unmodified;
        int deletedAt = -1; // position a deleted row had
    };
    struct EditBuffer;
    Row& newRow();
    static void dropRow(Row& r);
    bool fetchOne();
    void setFields(const std::vector<Column>& cols);
    QVariant read(const PackedRow& r, int field) const;
    void fetchAll();
    bool ensureRow(int i);
    void setState(DataSetState s);
    void checkBrowse();
    void checkActive() const;
    void checkModifiable() const;
    void checkTwoWay() const;
    void releasePassed();
    void beginInsert(bool atEnd);
    void recordChange(Row& r);
    void applyNow(UpdateKind kind, const Row& r, const std::vector<QVariant>& values);
    std::vector<QVariant> rowValues(const PackedRow& r) const;
    bool matches(const Row& r, const std::vector<Field*>& fields, const QVariantList& values,
                 int options) const;
    void clearRows();
    void run(const Event& e) { if (e) e(*this); }

    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<Column> m_declared;
    // Every row of this open, in the order made, a block of them to an allocation; the lists
    // below point into it. A row let go keeps its place, its values freed, until the close.
    std::deque<Row> m_store;
    std::vector<Row*> m_rows;                    // visible rows, in order
    std::vector<Row*> m_deleted;                 // deleted rows awaiting commit or cancel
    std::unique_ptr<EditBuffer> m_editBuffer;    // the record while editing or inserting
    std::vector<std::unique_ptr<Field>> m_idleFields; // the last open's, for the next if alike
    std::vector<QVariant> m_fetchBuffer;         // the row being fetched through fetchRow
    std::vector<FieldType> m_types;              // per field, for packing
    RowPacker m_packer;
    std::vector<Row*> m_changes;                 // pending cached changes, in order
    int m_cur = -1;                              // into m_rows
    int m_released = 0;                          // rows let go before m_rows[0] (forward-only)
    bool m_uniDirectional = false;
    bool m_bof = true, m_eof = true, m_fetchedAll = false;
    bool m_modified = false;
    bool m_cached = false;
    UpdateSQL* m_updateObject = nullptr;
    std::vector<DataSource*> m_sources;
    int m_disabled = 0;
    friend class UpdateSQL;
};

} // namespace db
