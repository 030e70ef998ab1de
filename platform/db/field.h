#pragma once
// A column of a data set, read and written through the data set's current record.
#include "platform/db/types.h"

#include <QByteArray>
#include <QDateTime>

namespace db {

class DataSet;

class Field {
public:
    Field(DataSet* owner, int index, const QString& name, FieldType type, int size)
        : m_owner(owner), m_index(index), m_name(name), m_type(type), m_size(size) {}

    DataSet* dataSet() const { return m_owner; }
    int index() const { return m_index; }
    // Unquoted names come back in capitals, quoted aliases as written ("Código").
    const QString& fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }
    bool isBlob() const { return m_type == FieldType::Blob || m_type == FieldType::Memo; }

    // Value in the current record: null QVariant, qint64, double, QString, QDateTime or QByteArray.
    QVariant value() const;
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }
    // Writing requires the data set to be in Edit or Insert state (db::Error otherwise).
    void setValue(const QVariant& v);
    void clear() { setValue(QVariant()); }

    QString asString() const;     // null gives ""
    double asFloat() const;       // null gives 0
    qint64 asInteger() const;
    QDateTime asDateTime() const; // null gives an invalid QDateTime
    QByteArray asBytes() const;
    void setAsString(const QString& v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }

    // A large object written during the current edit or insert.
    bool blobModified() const;

private:
    DataSet* m_owner;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
};

// Converts a raw store value to the field type's representation (dates from text, numbers).
QVariant coerceValue(const QVariant& raw, FieldType type);

} // namespace db
