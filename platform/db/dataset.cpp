/*
 * Implements a scrollable, buffered cursor over rows read through openCursor, fetchRow and
 * closeCursor, with editing and optional cached updates. Rows are fetched on demand and packed by
 * field type into Row objects kept in m_store; m_rows orders pointers to them, and m_changes and
 * m_deleted point into the same storage. Edits go to a separate EditBuffer that post writes back,
 * either through the update object at once or, when cached, into a change list that applyUpdates
 * sends and commitUpdates or cancelUpdates settles. Changes are announced to attached DataSources
 * unless controls are disabled.
 */
#include "platform/db/dataset.h"

#include "platform/db/data_source.h"
#include "platform/db/packed_row.h"
#include "platform/db/update_sql.h"

#include <algorithm>

namespace db {

// Holds the record being edited or inserted: one value per field, copied with DateTime text
// already converted, and a flag per field set when a blob field is assigned. Its presence is what
// currentValue, valueAt and setCurrentValue test for edit mode.
struct DataSet::EditBuffer {
    std::vector<QVariant> values;
    std::vector<bool> blobModified;
};

DataSet::DataSet() = default;

// Subclasses close in their own destructor: the cursor is theirs.
DataSet::~DataSet()
{
    // Sources are unhooked directly rather than through removeDataSource, so a DataSource
    // destroyed later finds a null data set and does not call back into this one.
    for (DataSource* s : m_sources)
        s->m_dataSet = nullptr;
}

// ---- opening and closing -------------------------------------------------------------------

namespace {

// Infers a column type from its first fetched value: whole numbers as well as doubles become
// Float, bytes Blob, and text DateTime only when isStoreDateTime accepts it. For example, a
// LongLong 42 gives Float, never Integer.
FieldType typeOfValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double: return FieldType::Float;
    case QMetaType::QByteArray: return FieldType::Blob;
    case QMetaType::QString:
        return isStoreDateTime(v.toString()) ? FieldType::DateTime : FieldType::String;
    default: return FieldType::String;
    }
}

// A date column's text that is not in the store's exact form is packed as text and converted
// when read.
QVariant settled(QVariant v, FieldType type)
{
    if (type == FieldType::DateTime && v.typeId() == QMetaType::QString)
        v = coerceValue(v, type);
    return v;
}

} // namespace

QVariant DataSet::read(const PackedRow& r, int field) const
{
    // Only DateTime fields pay for conversion; every other field comes back as packed.
    if (m_types[size_t(field)] != FieldType::DateTime)
        return r.value(field);
    return settled(r.value(field), FieldType::DateTime);
}

std::vector<QVariant> DataSet::rowValues(const PackedRow& r) const
{
    // The whole row with date text converted, as the update object receives it; values past the
    // known types stay as packed.
    std::vector<QVariant> out = r.values();
    for (size_t i = 0; i < out.size() && i < m_types.size(); ++i)
        out[i] = settled(std::move(out[i]), m_types[i]);
    return out;
}

void DataSet::open()
{
    if (active())
        return;
    run(events.beforeOpen);
    std::vector<Column> cols = openCursor();
    bool untyped = false;
    // A column the store leaves Unknown takes the type and size of a declared field with the same
    // name, compared without case; only columns with no declaration are inferred below.
    for (Column& c : cols) {
        if (c.type != FieldType::Unknown)
            continue;
        auto declared = std::find_if(m_declared.begin(), m_declared.end(), [&](const Column& d) {
            return d.name.compare(c.name, Qt::CaseInsensitive) == 0;
        });
        if (declared != m_declared.end()) {
            c.type = declared->type;
            c.size = declared->size;
        } else {
            untyped = true;
        }
    }
    clearRows();
    bool hasRow = false;
    try {
        if (untyped) {
            // A column the store cannot type takes the type of its first value.
            std::vector<QVariant> first(cols.size());
            // The first row is read raw because fields and packing types do not exist yet, while
            // fetchPacked sizes its buffer from the field list. With no rows at all, every untyped
            // column becomes String.
            hasRow = fetchRow(first);
            for (size_t i = 0; i < cols.size(); ++i)
                if (cols[i].type == FieldType::Unknown)
                    cols[i].type = hasRow ? typeOfValue(first[i]) : FieldType::String;
            setFields(cols);
            if (hasRow) {
                // Packed by hand once the types are known; the cursor has already moved past this
                // row, so the next fetchOne reads the second row.
                first.resize(cols.size());
                m_packer.start(m_types.data(), int(m_types.size()));
                for (QVariant& v : first)
                    m_packer.add(std::move(v));
                Row& row = newRow();
                row.values = m_packer.finish();
                m_rows.push_back(&row);
            }
        } else {
            // setFields must come first because fetchOne packs by m_types.
            setFields(cols);
            hasRow = fetchOne();
        }
    } catch (...) {
        // The fields go back to idle, so a later open with the same columns still reuses them; the
        // state is not changed before the error goes on.
        clearRows();
        m_idleFields = std::move(m_fields);
        m_fields.clear();
        m_types.clear();
        closeCursor();
        throw;
    }
    // With no row, m_fetchedAll and m_eof are true and m_cur is -1; with one, m_cur is 0 and
    // further rows are fetched on demand.
    m_fetchedAll = !hasRow;
    m_cur = hasRow ? 0 : -1;
    m_bof = true;
    m_eof = !hasRow;
    setState(DataSetState::Browse);
    notify(DataSetChangedNotice);
    run(events.afterOpen);
    run(events.afterScroll);
}

// The fields of the last open are taken again when the columns are the same: a query opened
// over and over keeps its fields.
void DataSet::setFields(const std::vector<Column>& cols)
{
    // Reuse needs the same count and, position by position, the same type, size and name compared
    // with case. Keeping the Field objects keeps pointers to them valid across a reopen; on a
    // mismatch the idle ones are destroyed.
    const auto same = [&] {
        if (m_idleFields.size() != cols.size())
            return false;
        for (size_t i = 0; i < cols.size(); ++i) {
            const Field& f = *m_idleFields[i];
            if (f.dataType() != cols[i].type || f.size() != cols[i].size
                || f.fieldName() != cols[i].name)
                return false;
        }
        return true;
    };
    m_types.clear();
    if (same()) {
        m_fields = std::move(m_idleFields);
    } else {
        m_fields.clear();
        for (size_t i = 0; i < cols.size(); ++i)
            m_fields.push_back(std::make_unique<Field>(this, int(i), cols[i].name, cols[i].type,
                                                       cols[i].size));
    }
    m_idleFields.clear();
    for (const Column& c : cols)
        m_types.push_back(c.type);
}

void DataSet::close()
{
    if (!active())
        return;
    run(events.beforeClose);
    closeCursor();
    clearRows();
    // Fields are kept idle rather than destroyed, for setFields to reuse on the next open.
    m_idleFields = std::move(m_fields);
    m_fields.clear();
    m_types.clear();
    m_fetchBuffer.clear();
    setState(DataSetState::Inactive);
    notify(DataSetChangedNotice);
    run(events.afterClose);
}

DataSet::Row& DataSet::newRow()
{
    // Rows are referred to by pointer from m_rows, m_changes and m_deleted, so their addresses
    // must survive later additions; a dropped row stays in the store, emptied, until clearRows.
    return m_store.emplace_back();
}

void DataSet::dropRow(Row& r)
{
    r.values.clear();
    r.old.clear();
}

void DataSet::clearRows()
{
    // Resets the row lists, edit buffer and cursor flags together, leaving fields and types to the
    // caller.
    m_rows.clear();
    m_deleted.clear();
    m_store.clear();
    m_changes.clear();
    m_editBuffer.reset();
    m_cur = -1;
    m_released = 0;
    m_bof = m_eof = true;
    m_fetchedAll = false;
    m_modified = false;
}

void DataSet::setUniDirectional(bool on)
{
    // The mode decides whether passed rows are freed, so it may change only while closed.
    if (active())
        throw Error("Cannot perform this operation on an open data set");
    m_uniDirectional = on;
}

void DataSet::checkTwoWay() const
{
    if (m_uniDirectional)
        throw Error("Operation not allowed on a unidirectional data set");
}

// A forward-only reader keeps the current row only.
void DataSet::releasePassed()
{
    // Example: with m_cur 3, rows 0 to 2 are freed, m_released grows by 3 and m_cur becomes 0.
    // Before the first move, with m_cur 0, there is nothing to free.
    if (!m_uniDirectional || m_cur <= 0)
        return;
    // Nothing is inserted or deleted here: the store holds the rows in the list's order.
    Q_ASSERT(!m_store.empty() && &m_store.front() == m_rows.front());
    // Unidirectional sets fail checkModifiable, so no insert or delete can upset the match between
    // store order and list order that this erase relies on.
    m_rows.erase(m_rows.begin(), m_rows.begin() + m_cur);
    for (int i = 0; i < m_cur; ++i)
        m_store.pop_front();
    m_released += m_cur;
    m_cur = 0;
}

void DataSet::declareField(const QString& name, FieldType type, int size)
{
    // A later declaration with the same name, ignoring case, replaces the earlier one, so the list
    // keeps one entry per name.
    for (Column& c : m_declared)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
            c = {name, type, size};
            return;
        }
    m_declared.push_back({name, type, size});
}

void DataSet::clearDeclaredFields()
{
    m_declared.clear();
}

// ---- fields --------------------------------------------------------------------------------

Field& DataSet::field(int i)
{
    if (i < 0 || i >= fieldCount())
        throw Error(QString("Field index %1 out of range").arg(i));
    return *m_fields[size_t(i)];
}

Field* DataSet::findField(const QString& name)
{
    for (auto& f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw Error(QString("Field '%1' not found").arg(name));
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const auto& f : m_fields)
        out << f->fieldName();
    return out;
}

QVariant DataSet::currentValue(int field) const
{
    // While editing, the buffer answers and at() throws on a bad index; otherwise a bad index or a
    // missing current row gives a null value.
    if (m_editBuffer)
        return m_editBuffer->values.at(size_t(field));
    if (m_cur < 0 || m_cur >= int(m_rows.size()) || field < 0 || field >= fieldCount())
        return QVariant();
    return read(m_rows[size_t(m_cur)]->values, field);
}

QVariant DataSet::currentOldValue(int field) const
{
    // A new record has no old value. After a cached change the saved old copy is read; otherwise
    // the row as it stands counts as old.
    if (m_cur < 0 || m_cur >= int(m_rows.size()) || m_state == DataSetState::Insert)
        return QVariant();
    Q_ASSERT(m_cur >= 0 && m_cur < int(m_rows.size()));
    const Row& r = *m_rows[size_t(m_cur)];
    if (r.status == UpdateStatus::Inserted)
        return QVariant();
    return read(r.old.isEmpty() ? r.values : r.old, field);
}

void DataSet::setCurrentValue(int field, const QVariant& v)
{
    if (!m_editBuffer)
        throw Error("Data set not in edit or insert mode");
    m_editBuffer->values.at(size_t(field)) = v;
    if (m_fields[size_t(field)]->isBlob())
        m_editBuffer->blobModified[size_t(field)] = true;
    // m_modified decides in checkBrowse whether leaving the record posts or cancels.
    m_modified = true;
    notify(FieldChangedNotice, m_fields[size_t(field)].get());
}

bool DataSet::currentBlobModified(int field) const
{
    return m_editBuffer && m_editBuffer->blobModified.at(size_t(field));
}

// ---- fetching and navigation ---------------------------------------------------------------

bool DataSet::fetchOne()
{
    if (m_fetchedAll)
        return false;
    m_packer.start(m_types.data(), int(m_types.size()));
    if (!fetchPacked(m_packer)) {
        m_fetchedAll = true;
        return false;
    }
    Row& row = newRow();
    row.values = m_packer.finish();
    m_rows.push_back(&row);
    return true;
}

bool DataSet::fetchPacked(RowPacker& row)
{
    // Every row starts as nulls, whatever the last one left in the buffer.
    m_fetchBuffer.assign(m_fields.size(), QVariant());
    if (!fetchRow(m_fetchBuffer))
        return false;
    // Resized again in case fetchRow changed the buffer's length, so exactly one value per field
    // is packed.
    m_fetchBuffer.resize(m_fields.size());
    for (QVariant& v : m_fetchBuffer)
        row.add(std::move(v));
    return true;
}

void DataSet::fetchAll()
{
    while (fetchOne()) {
    }
}

int DataSet::fetchMore(int count)
{
    int fetched = 0;
    while (fetched < count && fetchOne())
        ++fetched;
    return fetched;
}

QVariant DataSet::valueAt(int row, int field) const
{
    // Row numbers are absolute: with 100 rows released, row 103 is m_rows[3]. The current row
    // shows unposted edits from the buffer, and rows not yet fetched read as null.
    row -= m_released;
    if (row == m_cur && m_editBuffer)
        return currentValue(field);
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= fieldCount())
        return QVariant();
    return read(m_rows[size_t(row)]->values, field);
}

bool DataSet::ensureRow(int i)
{
    if (i < 0)
        return false;
    // Fetches one row at a time until index i exists; false when the cursor runs out first,
    // keeping what was fetched.
    while (int(m_rows.size()) <= i)
        if (!fetchOne())
            return false;
    return true;
}

void DataSet::checkActive() const
{
    if (!active())
        throw Error("Cannot perform this operation on a closed data set");
}

// Leaving a record posts what was typed, or drops an untouched edit.
void DataSet::checkBrowse()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void DataSet::first()
{
    checkBrowse();
    // A unidirectional set may return to the first row only while it is still current: once a row
    // is released or the cursor has moved, this throws.
    if (m_released > 0 || m_cur > 0)
        checkTwoWay();
    run(events.beforeScroll);
    const bool any = ensureRow(0);
    m_cur = any ? 0 : -1;
    m_bof = true;
    m_eof = !any;
    notify(RecordChangedNotice);
    run(events.afterScroll);
}

void DataSet::last()
{
    checkBrowse();
    run(events.beforeScroll);
    if (m_uniDirectional) {
        // To the end, each row let go as the next comes.
        while (fetchOne()) {
            m_cur = int(m_rows.size()) - 1;
            releasePassed();
        }
    } else {
        fetchAll();
    }
    // m_cur ends on the last row's index, or -1 when there is none; eof is set, bof only for an
    // empty set.
    m_cur = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    notify(RecordChangedNotice);
    run(events.afterScroll);
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

int DataSet::moveBy(int distance)
{
    checkBrowse();
    if (distance < 0)
        checkTwoWay();
    // Moving toward an edge already reached, or by zero, returns 0 without any scroll event.
    if ((distance > 0 && m_eof) || (distance < 0 && m_bof) || distance == 0)
        return 0;
    m_bof = m_eof = false;
    run(events.beforeScroll);
    int moved = 0;
    // Example: at row 0 of three rows, moveBy(5) steps to row 2, fails to fetch row 3, sets eof
    // and returns 2. Arriving on the last row without trying to pass it leaves eof false.
    for (; distance > 0; --distance, ++moved) {
        if (!ensureRow(m_cur + 1)) {
            m_eof = true;
            break;
        }
        ++m_cur;
        releasePassed();
    }
    // Backward moves return a negative count; bof is set only when a step is refused at row 0.
    for (; distance < 0; ++distance, --moved) {
        if (m_cur <= 0) {
            m_bof = true;
            break;
        }
        --m_cur;
    }
    // Controls hear of a move only when one happened, but afterScroll runs either way.
    if (moved)
        notify(RecordChangedNotice);
    run(events.afterScroll);
    return moved;
}

bool DataSet::isEmpty()
{
    checkActive();
    return !ensureRow(0);
}

int DataSet::recordCount()
{
    checkActive();
    // Counting reads every remaining row into memory, so it is refused on a unidirectional set.
    checkTwoWay();
    fetchAll();
    return int(m_rows.size());
}

bool DataSet::matches(const Row& r, const std::vector<Field*>& fields, const QVariantList& values,
                      int options) const
{
    for (size_t k = 0; k < fields.size(); ++k) {
        const Field& f = *fields[k];
        const QVariant have = read(r.values, f.index());
        const QVariant want = coerceValue(values[qsizetype(k)], f.dataType());
        // A null matches only a null; the wanted value is first converted to the field's type.
        if (want.isNull() || have.isNull()) {
            if (want.isNull() != have.isNull())
                return false;
            continue;
        }
        if (f.dataType() == FieldType::String || f.dataType() == FieldType::Memo) {
            // Text follows the options: with LocatePartialKey a wanted "ab" matches "abc", and
            // case is ignored only with LocateCaseInsensitive.
            const auto cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive
                                                               : Qt::CaseSensitive;
            const QString h = have.toString(), w = want.toString();
            const bool ok = (options & LocatePartialKey) ? h.startsWith(w, cs)
                                                         : h.compare(w, cs) == 0;
            if (!ok)
                return false;
        } else if (f.dataType() == FieldType::Integer || f.dataType() == FieldType::Float) {
            bool okH = false, okW = false;
            // Numbers compare as doubles, so an Integer 5 equals a Float 5.0; a value that does
            // not convert fails the match.
            const double h = have.toDouble(&okH), w = want.toDouble(&okW);
            if (!okH || !okW || h != w)
                return false;
        } else if (have != want) {
            return false;
        }
    }
    return true;
}

bool DataSet::locate(const QString& names, const QVariantList& values, int options)
{
    checkBrowse();
    checkTwoWay();
    std::vector<Field*> fields;
    // Names are separated by ';', trimmed, with empty parts skipped, so "a; b" gives two fields;
    // an unknown name throws before any scroll event.
    for (const QString& n : names.split(';', Qt::SkipEmptyParts))
        fields.push_back(&fieldByName(n.trimmed()));
    if (fields.empty() || qsizetype(fields.size()) != values.size())
        throw Error("Locate needs one value per field");
    run(events.beforeScroll);
    // Scans from the first row, fetching as it goes, so a miss reads the whole result; a miss
    // leaves the cursor where it was and runs no afterScroll.
    for (int i = 0; ensureRow(i); ++i) {
        if (!matches(*m_rows[size_t(i)], fields, values, options))
            continue;
        m_cur = i;
        m_bof = m_eof = false;
        notify(RecordChangedNotice);
        run(events.afterScroll);
        return true;
    }
    return false;
}

// ---- editing -------------------------------------------------------------------------------

void DataSet::checkModifiable() const
{
    checkTwoWay();
    // Rows can change only when cached, or with an update object to write them at once; a
    // unidirectional set never.
    if (!m_cached && !m_updateObject)
        throw Error("Cannot modify a read-only data set");
}

void DataSet::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    notify(StateChangedNotice);
}

void DataSet::edit()
{
    // Already editing or inserting is a no-op; on an empty set, edit starts an insert instead.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    checkActive();
    if (isEmpty())
        return insert();
    checkModifiable();
    run(events.beforeEdit);
    m_editBuffer = std::make_unique<EditBuffer>();
    Q_ASSERT(m_cur >= 0 && m_cur < int(m_rows.size()));
    // The buffer starts as a converted copy of the current row, and m_modified is cleared so
    // leaving without typing cancels.
    const PackedRow& current = m_rows[size_t(m_cur)]->values;
    for (int i = 0; i < fieldCount(); ++i)
        m_editBuffer->values.push_back(read(current, i));
    m_editBuffer->blobModified.assign(m_fields.size(), false);
    m_modified = false;
    setState(DataSetState::Edit);
    notify(RecordChangedNotice);
    run(events.afterEdit);
}

void DataSet::insert()
{
    beginInsert(false);
}

void DataSet::append()
{
    beginInsert(true);
}

void DataSet::beginInsert(bool atEnd)
{
    checkBrowse();
    checkModifiable();
    run(events.beforeInsert);
    run(events.beforeScroll);
    if (atEnd)
        fetchAll();
    // Append fetches everything first so the row lands after the true last row. Insert puts it at
    // the cursor: with five rows and m_cur 2, it becomes row 2 and the old row 2 becomes row 3;
    // with no current row it goes at the end.
    const int pos = atEnd || m_cur < 0 ? int(m_rows.size()) : m_cur;
    Row& row = newRow();
    // The packed values stay null until post; typing goes to the buffer.
    row.values = PackedRow(std::vector<QVariant>(m_fields.size()));
    row.status = UpdateStatus::Inserted;
    m_editBuffer = std::make_unique<EditBuffer>();
    m_editBuffer->values.resize(m_fields.size());
    m_editBuffer->blobModified.assign(m_fields.size(), false);
    m_rows.insert(m_rows.begin() + pos, &row);
    m_cur = pos;
    m_bof = m_eof = false;
    setState(DataSetState::Insert);
    try {
        run(events.onNewRecord);
    } catch (...) {
        // A throwing onNewRecord undoes the insert: the row is removed and emptied, the cursor
        // keeps its index or moves to the new last row, and browsing resumes before the error goes
        // on.
        m_rows.erase(m_rows.begin() + pos);
        dropRow(row);
        m_editBuffer.reset();
        m_cur = std::min(pos, int(m_rows.size()) - 1);
        m_eof = m_rows.empty();
        setState(DataSetState::Browse);
        notify(DataSetChangedNotice);
        throw;
    }
    m_modified = false; // defaults set by onNewRecord are not the user's changes
    notify(DataSetChangedNotice);
    run(events.afterInsert);
    run(events.afterScroll);
}

void DataSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    run(events.beforePost);
    Q_ASSERT(m_cur >= 0 && m_cur < int(m_rows.size()));
    Row& row = *m_rows[size_t(m_cur)];
    const bool inserting = m_state == DataSetState::Insert;
    // Without caching, the update object writes first; if it throws, the row, buffer and state are
    // unchanged, so the record can be corrected and posted again.
    if (!m_cached) {
        applyNow(inserting ? UpdateKind::Insert : UpdateKind::Modify, row, m_editBuffer->values);
        row.values = PackedRow(m_editBuffer->values);
        row.old.clear();
        row.status = UpdateStatus::Unmodified;
    } else {
        // Only a row's first change saves its old values, so old keeps what was there before any
        // edit. An inserted row is listed once here; later edits find it Inserted and add nothing.
        if (row.status == UpdateStatus::Unmodified)
            row.old = row.values;
        row.values = PackedRow(m_editBuffer->values);
        if (inserting)
            m_changes.push_back(&row);
        else
            recordChange(row);
    }
    m_editBuffer.reset();
    m_modified = false;
    setState(DataSetState::Browse);
    notify(RecordChangedNotice);
    run(events.afterPost);
}

void DataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    run(events.beforeCancel);
    // Cancelling an insert removes the new row and keeps the cursor's index, now the next row,
    // fetching one if needed, else moving to the last row. Cancelling an edit only drops the
    // buffer, since the row was never touched.
    if (m_state == DataSetState::Insert) {
        dropRow(*m_rows[size_t(m_cur)]);
        m_rows.erase(m_rows.begin() + m_cur);
        if (m_cur >= int(m_rows.size()) && !ensureRow(m_cur))
            m_cur = int(m_rows.size()) - 1;
        m_bof = m_eof = m_rows.empty();
    }
    m_editBuffer.reset();
    m_modified = false;
    setState(DataSetState::Browse);
    notify(DataSetChangedNotice);
    run(events.afterCancel);
}

void DataSet::deleteRecord()
{
    checkActive();
    if (m_state == DataSetState::Insert)
        return cancel();
    if (isEmpty() || m_cur < 0)
        throw Error("Cannot perform this operation on an empty data set");
    checkModifiable();
    run(events.beforeDelete);
    run(events.beforeScroll);
    Q_ASSERT(m_cur >= 0 && m_cur < int(m_rows.size()));
    Row& row = *m_rows[size_t(m_cur)];
    // Without caching, the update object deletes first, using the row's current values; a failure
    // there leaves the row in place.
    if (!m_cached) {
        applyNow(UpdateKind::Delete, row, rowValues(row.values));
        m_rows.erase(m_rows.begin() + m_cur);
        dropRow(row);
    } else {
        m_rows.erase(m_rows.begin() + m_cur);
        if (row.status == UpdateStatus::Inserted) {
            // Never reached the database: forgetting it is enough.
            std::erase(m_changes, &row);
            dropRow(row);
        } else {
            // A Modified row already has its old values and its entry in m_changes; an Unmodified
            // one gets both now. deletedAt keeps the position for cancelUpdates.
            if (row.status == UpdateStatus::Unmodified) {
                row.old = row.values;
                m_changes.push_back(&row);
            }
            row.status = UpdateStatus::Deleted;
            row.deletedAt = m_cur;
            m_deleted.push_back(&row);
        }
    }
    m_editBuffer.reset();
    m_modified = false;
    // The cursor keeps its index, now the following row, fetching it if needed; deleting the last
    // row moves to the new last, or to -1 when none remain.
    if (!ensureRow(m_cur))
        m_cur = int(m_rows.size()) - 1;
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    setState(DataSetState::Browse);
    notify(DataSetChangedNotice);
    run(events.afterDelete);
    run(events.afterScroll);
}

// ---- cached updates ------------------------------------------------------------------------

void DataSet::setCachedUpdates(bool on)
{
    if (m_cached == on)
        return;
    // Turning caching off while open first settles any edit, then discards pending changes instead
    // of applying them.
    if (!on && active()) {
        checkBrowse();
        cancelUpdates();
    }
    m_cached = on;
}

void DataSet::recordChange(Row& r)
{
    // Inserted, Deleted and already Modified rows keep their status and their single entry.
    if (r.status == UpdateStatus::Unmodified) {
        r.status = UpdateStatus::Modified;
        m_changes.push_back(&r);
    }
}

void DataSet::applyNow(UpdateKind kind, const Row& r, const std::vector<QVariant>& values)
{
    if (!m_updateObject)
        throw Error("Cannot modify a read-only data set");
    // For an insert the old values are all null; otherwise they come from the saved old copy if
    // any, else from the row itself.
    const std::vector<QVariant> old = kind == UpdateKind::Insert
                                          ? std::vector<QVariant>(m_fields.size())
                                          : rowValues(r.old.isEmpty() ? r.values : r.old);
    m_updateObject->apply(*this, kind, values, old);
}

void DataSet::applyUpdates()
{
    checkBrowse();
    if (m_changes.empty())
        return;
    if (!m_updateObject)
        throw Error("Cannot apply updates: the data set has no update object");
    const std::vector<QVariant> none(m_fields.size());
    // Changes are sent in the order they were first made. m_changes is cleared only by
    // commitUpdates or cancelUpdates, so after a throw partway every change is still pending and
    // the caller chooses which to call.
    for (Row* r : m_changes) {
        switch (r->status) {
        case UpdateStatus::Inserted:
            m_updateObject->apply(*this, UpdateKind::Insert, rowValues(r->values), none);
            break;
        case UpdateStatus::Modified:
            m_updateObject->apply(*this, UpdateKind::Modify, rowValues(r->values),
                                  rowValues(r->old));
            break;
        case UpdateStatus::Deleted:
            m_updateObject->apply(*this, UpdateKind::Delete, rowValues(r->values),
                                  rowValues(r->old));
            break;
        case UpdateStatus::Unmodified: break;
        }
    }
}

void DataSet::commitUpdates()
{
    // Accepts applied changes without contacting the database: changed rows become Unmodified with
    // no old copy, and deleted rows are emptied.
    for (Row* r : m_changes) {
        r->old.clear();
        r->status = UpdateStatus::Unmodified;
    }
    m_changes.clear();
    for (Row* r : m_deleted)
        dropRow(*r);
    m_deleted.clear();
}

void DataSet::cancelUpdates()
{
    if (!active())
        return;
    cancel();
    // Undo in reverse order so restored positions match.
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        Row* r = *it;
        if (r->status == UpdateStatus::Inserted) {
            std::erase(m_rows, r);
            dropRow(*r);
        } else if (r->status == UpdateStatus::Modified) {
            r->values = std::move(r->old);
            r->old.clear();
            r->status = UpdateStatus::Unmodified;
        } else if (r->status == UpdateStatus::Deleted) {
            // Example: deleting row 2 and then the row that moved into 2 records deletedAt 2
            // twice; undoing the later one first puts it back at 2, then the earlier one at 2
            // pushes it to 3, restoring the order. The index is clamped when fewer rows remain.
            const int at = std::min(r->deletedAt, int(m_rows.size()));
            r->values = std::move(r->old);
            r->old.clear();
            r->status = UpdateStatus::Unmodified;
            r->deletedAt = -1;
            m_rows.insert(m_rows.begin() + at, r);
            std::erase(m_deleted, r);
        }
    }
    m_changes.clear();
    m_deleted.clear();
    // The cursor is clamped into the rebuilt list, landing on row 0 when rows came back to an
    // empty set.
    if (m_cur >= int(m_rows.size()))
        m_cur = int(m_rows.size()) - 1;
    if (m_cur < 0 && !m_rows.empty())
        m_cur = 0;
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    notify(DataSetChangedNotice);
}

bool DataSet::updatesPending() const
{
    return !m_changes.empty();
}

UpdateStatus DataSet::updateStatus() const
{
    // The new record counts as Inserted while it is being typed, before any post.
    if (m_state == DataSetState::Insert)
        return UpdateStatus::Inserted;
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        return UpdateStatus::Unmodified;
    Q_ASSERT(m_cur >= 0 && m_cur < int(m_rows.size()));
    return m_rows[size_t(m_cur)]->status;
}

// ---- data sources --------------------------------------------------------------------------

void DataSet::addDataSource(DataSource* s)
{
    // Adding twice keeps one entry; the back pointer is set at once so dataSet() reflects the
    // link.
    if (std::find(m_sources.begin(), m_sources.end(), s) == m_sources.end())
        m_sources.push_back(s);
    s->m_dataSet = this;
}

void DataSet::removeDataSource(DataSource* s)
{
    std::erase(m_sources, s);
    // The back pointer is cleared only if it still names this data set.
    if (s->m_dataSet == this)
        s->m_dataSet = nullptr;
}

void DataSet::enableControls()
{
    // Calls nest: only the one that brings the count to zero refreshes controls, with a state and
    // a data-set notice since notices were dropped meanwhile; calls at zero do nothing.
    if (m_disabled > 0 && --m_disabled == 0) {
        notify(StateChangedNotice);
        notify(DataSetChangedNotice);
    }
}

void DataSet::notify(int what, Field* f)
{
    // While controls are disabled, notices are dropped, not queued.
    if (m_disabled > 0)
        return;
    // A control may unhook itself while being told.
    for (DataSource* s : std::vector<DataSource*>(m_sources)) {
        // A source removed by an earlier handler in this loop is skipped.
        if (std::find(m_sources.begin(), m_sources.end(), s) == m_sources.end())
            continue;
        switch (what) {
        case DataSetChangedNotice: emit s->dataSetChanged(); break;
        case RecordChangedNotice: emit s->recordChanged(); break;
        case FieldChangedNotice: emit s->fieldChanged(f); break;
        case StateChangedNotice: emit s->stateChanged(); break;
        }
    }
}

} // namespace db
