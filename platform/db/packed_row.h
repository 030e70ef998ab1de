#pragma once
// A row of values packed into one buffer: a tag byte per value, numbers as 64 bits, text as
// UTF-8, local dates as day and milliseconds, null as the tag alone. A data set keeps its fetched
// rows this way and makes a QVariant only when a value is read: a variant per value cost about
// 100 bytes, and the register's 250,000 rows did not fit in memory.
#include "platform/db/types.h"

#include <QVariant>
#include <memory>
#include <string>
#include <vector>

namespace db {

// Exactly "YYYY-MM-DD HH:MM:SS", the form the store keeps dates in.
bool isStoreDateTime(const QString& text);

class PackedRow;

// Builds packed rows value by value; one writer is reused row after row, so its buffer is
// allocated once.
class PackedRowWriter {
public:
    void start();
    void null();
    void integer(qint64 v);
    void real(double v);
    // UTF-8 as it is; a text in the store's date form goes through storeDateTime first.
    void text(const char* utf8, qsizetype size);
    void bytes(const char* data, qsizetype size);
    // Packs the local date that UTF-8 text in the store's "YYYY-MM-DD HH:MM:SS" names; false,
    // and nothing packed, for any other text or an impossible date.
    bool storeDateTime(const char* utf8, qsizetype size);
    // As PackedRow(values, types) packs each value.
    void value(const QVariant& v, FieldType type = FieldType::Unknown);
    PackedRow finish() const;

private:
    std::string m_out;
    int m_count = 0;
};

class PackedRow {
public:
    PackedRow() = default;
    // types, when given, has one entry per value: a DateTime column's text in the store's
    // "YYYY-MM-DD HH:MM:SS" is packed as the date it reads as.
    explicit PackedRow(const std::vector<QVariant>& values, const FieldType* types = nullptr);
    PackedRow(const PackedRow& other);
    PackedRow& operator=(const PackedRow& other);
    PackedRow(PackedRow&&) noexcept = default;
    PackedRow& operator=(PackedRow&&) noexcept = default;

    // No row at all (not a row of nulls).
    bool isEmpty() const { return !m_data; }
    void clear() { m_data.reset(); }
    int count() const;
    // Bytes held, the buffer's own.
    int byteSize() const;

    // A value as it was packed: null, qint64, double, QString, QByteArray, a local QDateTime, or
    // any other variant (kept through its data stream). Out of range gives null.
    QVariant value(int i) const;
    std::vector<QVariant> values() const;

private:
    friend class PackedRowWriter;
    const unsigned char* cell(int i) const;
    std::unique_ptr<unsigned char[]> m_data;
};

} // namespace db
