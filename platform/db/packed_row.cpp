/*
 * Packs a row of values into one heap buffer of tagged cells and reads them back by index.
 * PackedRowWriter appends cells after a zeroed header in a string it reuses; start must come
 * first, and finish copies the bytes into an exact-size PackedRow and fills in the header. Reading
 * a cell walks on from a cursor kept in the header, so reads in ascending order each skip only the
 * cells between them. Text in the store's date-time form in a DateTime column is packed as a local
 * date and time, and reads back as a QDateTime.
 */
#include "platform/db/packed_row.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <cstring>
#include <string>

namespace db {

namespace {

// The buffer: total size (4 bytes), value count (2), the last value found (2) and where it
// starts (4), then per value a tag and its payload. Fields are mostly read in order, so finding
// the next value goes on from the last one instead of skipping over every value before it.
enum Tag : unsigned char { NullTag, IntTag, DoubleTag, TextTag, BytesTag, LocalTag, OtherTag };
constexpr int kHeader = 12;
// Header offsets of the cursor: the index of the last cell found, and that cell's byte offset from
// the start of the buffer.
constexpr int kFoundIndex = 6;
constexpr int kFoundAt = 8;
constexpr int kLocalSize = 12; // Julian day (8) and milliseconds of the day (4)

// Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300 is
// written as 0xAC 0x02.
void putVarint(std::string& out, quint64 n)
{
    while (n >= 0x80) {
        out += char((n & 0x7f) | 0x80);
        n >>= 7;
    }
    out += char(n);
}

// Advances p past the varint it reads. No end is checked, so p must point at a complete varint.
quint64 getVarint(const unsigned char*& p)
{
    quint64 n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *p++;
        n |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return n;
    }
}

// Copies values in the machine's byte order.
template <typename T>
void putRaw(std::string& out, T v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Uses memcpy because cells start at any byte offset, with no alignment.
template <typename T>
T getRaw(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A varint byte count, then the bytes themselves.
void putBytes(std::string& out, const char* data, qsizetype n)
{
    putVarint(out, quint64(n));
    out.append(data, size_t(n));
}

// Most text is ASCII: copied without an intermediate QByteArray.
void putText(std::string& out, const QString& s)
{
    const char16_t* u = reinterpret_cast<const char16_t*>(s.utf16());
    const qsizetype n = s.size();
    qsizetype ascii = 0;
    while (ascii < n && u[ascii] < 0x80)
        ++ascii;
    // Any code unit of 0x80 or more sends the string through UTF-8, and the byte count is written
    // in front.
    if (ascii < n) {
        const QByteArray b = s.toUtf8();
        putBytes(out, b.constData(), b.size());
        return;
    }
    // All ASCII: each UTF-16 unit is one UTF-8 byte, so n is also the byte count, and the units
    // are narrowed into the resized string.
    putVarint(out, quint64(n));
    const size_t at = out.size();
    out.resize(at + size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        out[at + size_t(i)] = char(u[i]);
}

// The tag, the Julian day in 8 bytes and the milliseconds since midnight in 4, which makes up
// kLocalSize.
void putLocal(std::string& out, QDate d, QTime t)
{
    out += char(LocalTag);
    putRaw<qint64>(out, d.toJulianDay());
    putRaw<qint32>(out, t.msecsSinceStartOfDay());
}

// Expects exactly n decimal digits at s, which isStoreDateTime has already checked.
int digits(const char16_t* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (s[i] - u'0');
    return v;
}

// The store's form naming a valid date and time.
bool storeDate(const QString& text, QDate& d, QTime& t)
{
    if (!isStoreDateTime(text))
        return false;
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    d = QDate(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2));
    t = QTime(digits(s + 11, 2), digits(s + 14, 2), digits(s + 17, 2));
    // The pattern only places the digits. QDate and QTime then refuse values such as month 13 or
    // 2024-02-30, and such text stays text.
    return d.isValid() && t.isValid();
}

// type matters only for text. With FieldType::DateTime, text in the store's form is packed as a
// local date and time, and so reads back as a QDateTime, not a QString.
void put(std::string& out, const QVariant& v, FieldType type)
{
    // Any null QVariant becomes NullTag, whatever its type.
    if (v.isNull()) {
        out += char(NullTag);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        out += char(IntTag);
        putRaw(out, *static_cast<const qint64*>(v.constData()));
        return;
    case QMetaType::Double:
        out += char(DoubleTag);
        putRaw(out, *static_cast<const double*>(v.constData()));
        return;
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        QDate d;
        QTime t;
        if (type == FieldType::DateTime && storeDate(s, d, t)) {
            putLocal(out, d, t);
            return;
        }
        out += char(TextTag);
        putText(out, s);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        out += char(BytesTag);
        putBytes(out, b.constData(), b.size());
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        // Only valid local-time values become LocalTag, which keeps no time zone; other QDateTimes
        // fall through to the streamed form.
        if (dt.isValid() && dt.timeSpec() == Qt::LocalTime) {
            putLocal(out, dt.date(), dt.time());
            return;
        }
        break;
    }
    default: break;
    }
    // Rare: values a program put in an untyped column; kept exactly, however they are.
    QByteArray streamed;
    {
        // The inner block ends the stream before streamed is copied into the row.
        QDataStream s(&streamed, QIODevice::WriteOnly);
        s << v;
    }
    out += char(OtherTag);
    putBytes(out, streamed.constData(), streamed.size());
}

// Returns the start of the next cell. Text, bytes and streamed values share the varint-length
// layout, so the default case covers all three.
const unsigned char* skip(const unsigned char* p)
{
    switch (*p++) {
    case NullTag: return p;
    case IntTag:
    case DoubleTag: return p + 8;
    case LocalTag: return p + kLocalSize;
    default: {
        const quint64 n = getVarint(p);
        return p + n;
    }
    }
}

// p must point at a tag. NullTag and any unknown tag give a null QVariant.
QVariant decode(const unsigned char* p)
{
    const unsigned char tag = *p++;
    switch (tag) {
    case IntTag: return QVariant(getRaw<qint64>(p));
    case DoubleTag: return QVariant(getRaw<double>(p));
    // Builds a QDateTime in local time, the only kind put packs this way.
    case LocalTag:
        return QVariant(QDateTime(QDate::fromJulianDay(getRaw<qint64>(p)),
                                  QTime::fromMSecsSinceStartOfDay(getRaw<qint32>(p + 8))));
    case TextTag: {
        const qsizetype n = qsizetype(getVarint(p));
        // An empty text stays a text, not a null.
        return n ? QVariant(QString::fromUtf8(reinterpret_cast<const char*>(p), n))
                 : QVariant(QStringLiteral(""));
    }
    case BytesTag: {
        const qsizetype n = qsizetype(getVarint(p));
        // Like text, empty bytes come back non-null.
        return n ? QVariant(QByteArray(reinterpret_cast<const char*>(p), n))
                 : QVariant(QByteArray(""));
    }
    case OtherTag: {
        const qsizetype n = qsizetype(getVarint(p));
        // fromRawData reads the cell's bytes in place, without a copy; the stream and v are done
        // with them before returning.
        QDataStream s(QByteArray::fromRawData(reinterpret_cast<const char*>(p), n));
        QVariant v;
        s >> v;
        return v;
    }
    default: return QVariant();
    }
}

} // namespace

// Checks only the shape: 19 UTF-16 units, with digits where the pattern has 9 and the same -,
// space and : elsewhere.
bool isStoreDateTime(const QString& text)
{
    static const char pattern[] = "9999-99-99 99:99:99";
    if (text.size() != 19)
        return false;
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    for (int i = 0; i < 19; ++i)
        if (pattern[i] == '9' ? s[i] < u'0' || s[i] > u'9' : s[i] != char16_t(pattern[i]))
            return false;
    return true;
}

void PackedRowWriter::start()
{
    // Zeros stand in for the header until finish writes it.
    m_out.assign(kHeader, '\0');
    m_count = 0;
}

void PackedRowWriter::null()
{
    m_out += char(NullTag);
    ++m_count;
}

void PackedRowWriter::integer(qint64 v)
{
    m_out += char(IntTag);
    putRaw(m_out, v);
    ++m_count;
}

void PackedRowWriter::real(double v)
{
    m_out += char(DoubleTag);
    putRaw(m_out, v);
    ++m_count;
}

void PackedRowWriter::text(const char* utf8, qsizetype size)
{
    m_out += char(TextTag);
    putBytes(m_out, utf8, size);
    ++m_count;
}

void PackedRowWriter::bytes(const char* data, qsizetype size)
{
    m_out += char(BytesTag);
    putBytes(m_out, data, size);
    ++m_count;
}

// Does the same as storeDate, on UTF-8 bytes. On false nothing is written and the count stays
// unchanged, so the caller must still add the value some other way.
bool PackedRowWriter::storeDateTime(const char* utf8, qsizetype size)
{
    static const char pattern[] = "9999-99-99 99:99:99";
    if (size != 19)
        return false;
    for (int i = 0; i < 19; ++i)
        if (pattern[i] == '9' ? utf8[i] < '0' || utf8[i] > '9' : utf8[i] != pattern[i])
            return false;
    const auto num = [utf8](int at, int n) {
        int v = 0;
        for (int i = at; i < at + n; ++i)
            v = v * 10 + (utf8[i] - '0');
        return v;
    };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime t(num(11, 2), num(14, 2), num(17, 2));
    if (!d.isValid() || !t.isValid())
        return false;
    putLocal(m_out, d, t);
    ++m_count;
    return true;
}

void PackedRowWriter::value(const QVariant& v, FieldType type)
{
    put(m_out, v, type);
    ++m_count;
}

PackedRow PackedRowWriter::finish() const
{
    // The header keeps the count in two bytes.
    Q_ASSERT(m_count <= 0xffff);
    PackedRow row;
    const quint32 size = quint32(m_out.size());
    const quint16 count = quint16(m_count);
    // finish is const and leaves the writer as it is; the row gets its own array, sized exactly to
    // the bytes written.
    row.m_data.reset(new unsigned char[m_out.size()]);
    const quint16 found = 0;
    // The cursor starts at cell 0, which begins right after the header.
    const quint32 foundAt = kHeader;
    std::memcpy(row.m_data.get(), &size, 4);
    std::memcpy(row.m_data.get() + 4, &count, 2);
    std::memcpy(row.m_data.get() + kFoundIndex, &found, 2);
    std::memcpy(row.m_data.get() + kFoundAt, &foundAt, 4);
    std::memcpy(row.m_data.get() + kHeader, m_out.data() + kHeader, m_out.size() - kHeader);
    return row;
}

PackedRow::PackedRow(const std::vector<QVariant>& values, const FieldType* types)
{
    // One writer per thread is reused, so its string keeps its capacity from row to row. Without
    // types every field counts as Unknown and no text becomes a date; with types, there must be
    // one type per value.
    thread_local PackedRowWriter out;
    out.start();
    for (size_t i = 0; i < values.size(); ++i)
        out.value(values[i], types ? types[i] : FieldType::Unknown);
    *this = out.finish();
}

PackedRow::PackedRow(const PackedRow& other)
{
    *this = other;
}

// A deep copy of byteSize bytes, cursor included; copying an empty row empties this one.
PackedRow& PackedRow::operator=(const PackedRow& other)
{
    if (this == &other)
        return *this;
    if (!other.m_data) {
        m_data.reset();
        return *this;
    }
    const int n = other.byteSize();
    m_data.reset(new unsigned char[size_t(n)]);
    std::memcpy(m_data.get(), other.m_data.get(), size_t(n));
    return *this;
}

int PackedRow::byteSize() const
{
    // Reads the header; 0 when the row has no buffer, as with count.
    return m_data ? int(getRaw<quint32>(m_data.get())) : 0;
}

int PackedRow::count() const
{
    return m_data ? int(getRaw<quint16>(m_data.get() + 4)) : 0;
}

const unsigned char* PackedRow::cell(int i) const
{
    // An index out of range gives null.
    if (i < 0 || i >= count())
        return nullptr;
    unsigned char* base = m_data.get();
    int at = getRaw<quint16>(base + kFoundIndex);
    const unsigned char* p = base + getRaw<quint32>(base + kFoundAt);
    // The cursor only moves forward, and a cell before it restarts from cell 0: after cell 3,
    // reading cell 4 skips one cell, while reading cell 2 skips two from the start.
    if (at > i) {
        at = 0;
        p = base + kHeader;
    }
    for (; at < i; ++at)
        p = skip(p);
    // The cursor is written into the buffer although this method is const, since m_data is a
    // pointer; every lookup changes these header bytes.
    const quint16 found = quint16(i);
    const quint32 foundAt = quint32(p - base);
    std::memcpy(base + kFoundIndex, &found, 2);
    std::memcpy(base + kFoundAt, &foundAt, 4);
    return p;
}

QVariant PackedRow::value(int i) const
{
    // An index out of range and a null cell both give a null QVariant.
    const unsigned char* p = cell(i);
    return p ? decode(p) : QVariant();
}

std::vector<QVariant> PackedRow::values() const
{
    std::vector<QVariant> out(static_cast<size_t>(count()));
    // Decodes every cell in order from the first, neither using nor moving the cursor; with no
    // cells, the loop never touches p.
    const unsigned char* p = m_data ? m_data.get() + kHeader : nullptr;
    for (QVariant& v : out) {
        v = decode(p);
        p = skip(p);
    }
    return out;
}

} // namespace db
