#pragma once
// A fetched row packed as it arrives: each value settled to its field's type (a whole number in
// a float column becomes a double, an empty text a null) and written into the row, straight from
// the store's cell where the cell is one of the common cases, through a QVariant where not.
#include "platform/db/packed_row.h"

namespace db {

struct StoreCell;

class RowPacker {
public:
    // One type per value of the row; the array is the data set's and must outlive the row.
    void start(const FieldType* types, int count);
    int count() const { return m_count; }
    // False, and nothing packed, when the cell needs the general way: add its value() instead.
    bool add(const StoreCell& cell);
    void add(QVariant value);
    // Values never given are nulls.
    PackedRow finish();

private:
    const FieldType* m_types = nullptr;
    int m_count = 0;
    int m_next = 0;
    PackedRowWriter m_out;
};

} // namespace db
