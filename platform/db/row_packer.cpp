#include "platform/db/row_packer.h"

#include "platform/db/field.h"
#include "platform/db/store.h"

namespace db {

namespace {

// Beyond it a whole number would change as a double.
constexpr qint64 kExactInDouble = qint64(1) << 53;

// Dates arrive as text and are left so: the packer reads the store's form by hand, far cheaper
// than the general conversion.
void settle(QVariant& v, FieldType type)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType: return;
    case QMetaType::Double: if (type == FieldType::Float) return; break;
    case QMetaType::LongLong:
        if (type == FieldType::Integer)
            return;
        if (type == FieldType::Float) { // whole NUMBERs come back as integers
            const qint64 i = *static_cast<const qint64*>(v.constData());
            if (i >= -kExactInDouble && i <= kExactInDouble)
                v = QVariant(double(i));
            return;
        }
        break;
    case QMetaType::QByteArray: if (type == FieldType::Blob) return; break;
    case QMetaType::QString:
        if (type == FieldType::DateTime)
            return;
        if ((type == FieldType::String || type == FieldType::Memo)
            && !static_cast<const QString*>(v.constData())->isEmpty())
            return;
        break;
    default: break;
    }
    v = coerceValue(v, type);
}

} // namespace

void RowPacker::start(const FieldType* types, int count)
{
    m_types = types;
    m_count = count;
    m_next = 0;
    m_out.start();
}

// The cases settle() leaves alone, written without a variant; every other goes to add(QVariant).
bool RowPacker::add(const StoreCell& c)
{
    Q_ASSERT(m_next < m_count);
    const FieldType type = m_types[m_next];
    switch (c.kind) {
    case StoreCell::Null: m_out.null(); break;
    case StoreCell::Integer:
        if (type == FieldType::Float && c.integer >= -kExactInDouble && c.integer <= kExactInDouble)
            m_out.real(double(c.integer));
        else if (type == FieldType::Integer || type == FieldType::Float)
            m_out.integer(c.integer);
        else
            return false;
        break;
    case StoreCell::Real:
        if (type != FieldType::Float)
            return false;
        m_out.real(c.real);
        break;
    case StoreCell::Text:
        if (c.size == 0) // Oracle's empty text is a null: the general way says so
            return false;
        if (type == FieldType::DateTime) {
            if (!m_out.storeDateTime(c.data, c.size))
                m_out.text(c.data, c.size); // converted when read
        } else if (type == FieldType::String || type == FieldType::Memo) {
            m_out.text(c.data, c.size);
        } else {
            return false;
        }
        break;
    case StoreCell::Bytes:
        if (type != FieldType::Blob || c.size == 0)
            return false;
        m_out.bytes(c.data, c.size);
        break;
    case StoreCell::Other: return false;
    }
    ++m_next;
    return true;
}

void RowPacker::add(QVariant value)
{
    Q_ASSERT(m_next < m_count);
    const FieldType type = m_types[m_next];
    settle(value, type);
    m_out.value(value, type);
    ++m_next;
}

PackedRow RowPacker::finish()
{
    for (; m_next < m_count; ++m_next)
        m_out.null();
    return m_out.finish();
}

} // namespace db
