// Fetched rows are kept packed: every kind of value must read back exactly as the data set gave
// it before, through the packer alone and through fetching, editing, cancelling and fetching on.
#include "platform/db/dataset.h"
#include "platform/db/packed_row.h"
#include "platform/db/update_sql.h"

#include "tests/support/support_db.h"

#include <QtTest>
#include <limits>

namespace {

using Values = std::vector<QVariant>;

// One column of the given type over the given values, then `filler` rows numbered from 1.
class ColumnSet : public db::DataSet {
public:
    // types gives one column per entry, and fetchRow hands out the entries of rows in order.
    ColumnSet(std::vector<db::FieldType> types, std::vector<Values> rows)
        : m_types(std::move(types)), m_rows(std::move(rows))
    {
    }
    ~ColumnSet() override { close(); }

protected:
    // Resets the read position, so reopening starts again from the first row; columns are named
    // C0, C1 and so on, with size 0.
    std::vector<Column> openCursor() override
    {
        m_next = 0;
        std::vector<Column> cols;
        for (size_t i = 0; i < m_types.size(); ++i)
            cols.push_back({QString("C%1").arg(i), m_types[i], 0});
        return cols;
    }
    bool fetchRow(Values& row) override
    {
        if (m_next >= m_rows.size())
            return false;
        // Copies no more cells than both the row buffer and the given values hold; cells beyond a
        // short given row keep whatever the data set left there.
        for (size_t i = 0; i < row.size() && i < m_rows[m_next].size(); ++i)
            row[i] = m_rows[m_next][i];
        ++m_next;
        return true;
    }
    // Nothing to release.
    void closeCursor() override {}

private:
    std::vector<db::FieldType> m_types;
    std::vector<Values> m_rows;
    size_t m_next = 0;
};

// Gives the data set an update object whose modify statement is only an SQL comment; the test
// undoes its cached change rather than applying it.
struct Inert : db::UpdateSQL {
    Inert() { modifySQL = {"-- nothing"}; }
};

// 20,000 accented pieces of at least 14 characters each, so at least 280,000 characters in all.
QString longText()
{
    QString s;
    for (int i = 0; i < 20'000; ++i)
        s += QString::fromUtf8("Aferição nº %1 ").arg(i);
    return s;
}

// No time spec is given, so the result is in local time, unlike the UTC row.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

} // namespace

// Lets FieldType be used as a QTest data column.
Q_DECLARE_METATYPE(db::FieldType)

class TestCompactRows : public QObject {
    Q_OBJECT
private slots:
    void packedRoundTrip_data();
    void packedRoundTrip();
    void fetchedValues_data();
    void fetchedValues();
    void editsOnFetchedRow_data();
    void editsOnFetchedRow();
};

void TestCompactRows::packedRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    const qint64 big = std::numeric_limits<qint64>::max();
    QTest::newRow("null") << QVariant();
    // Empty text and empty bytes must come back empty, not null, through the packer alone.
    QTest::newRow("empty text is not null") << QVariant(QString(""));
    QTest::newRow("empty bytes are not null") << QVariant(QByteArray(""));
    QTest::newRow("ascii text") << QVariant(QString("ABC 123"));
    QTest::newRow("accents") << QVariant(QString::fromUtf8("Aferição Cº ç ã É"));
    // A character outside the Basic Multilingual Plane takes two UTF-16 units.
    QTest::newRow("outside the BMP") << QVariant(QString::fromUtf8("frio \U0001F9CA"));
    QTest::newRow("long text") << QVariant(longText());
    // The length 4 is given so the array keeps its zero byte and everything after it.
    QTest::newRow("bytes with zeros") << QVariant(QByteArray("a\0b\xff", 4));
    QTest::newRow("largest integer") << QVariant(big);
    QTest::newRow("smallest integer") << QVariant(std::numeric_limits<qint64>::min());
    // 2^53 + 1 has no exact double, so an integer kept as a double would come back one off.
    QTest::newRow("integer beyond a double") << QVariant(qint64(9007199254740993));
    QTest::newRow("zero") << QVariant(qint64(0));
    QTest::newRow("fraction") << QVariant(0.1);
    QTest::newRow("huge double") << QVariant(1e300);
    QTest::newRow("negative double") << QVariant(-273.15);
    QTest::newRow("local date") << QVariant(local(2026, 12, 15, 8, 30, 5));
    QTest::newRow("local date with milliseconds") << QVariant(local(1999, 12, 31, 23, 59, 59, 999));
    QTest::newRow("day one") << QVariant(local(1, 1, 1));
    // The time spec must survive: a UTC date must not read back as local.
    QTest::newRow("UTC date") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC));
    // A QDate, a type unlike the other rows here, must still round-trip.
    QTest::newRow("other type") << QVariant(QDate(2026, 5, 6));
    // A plain int, distinct from the qint64 rows.
    QTest::newRow("32-bit integer") << QVariant(int(42));
}

// Each value alone, and between neighbours so that skipping over it is exercised too.
void TestCompactRows::packedRoundTrip()
{
    QFETCH(QVariant, value);
    // First the value alone, as the only one in the row.
    const db::PackedRow alone({value});
    QCOMPARE(alone.count(), 1);
    testdb::compareExactly(alone.value(0), value);
    // The value sits at index 1 and index 3 with other values between, so reading index 2 and
    // index 3 has to step over it.
    const db::PackedRow row({QVariant(qint64(7)), value, QVariant(QString("after")), value});
    // The copy must read the same as the row it came from.
    const db::PackedRow copy = row;
    for (const db::PackedRow* r : {&row, &copy}) {
        testdb::compareExactly(r->value(1), value);
        testdb::compareExactly(r->value(2), QVariant(QString("after")));
        testdb::compareExactly(r->value(3), value);
        // An index past the last value reads null.
        QVERIFY(r->value(4).isNull());
        const Values all = r->values();
        QCOMPARE(int(all.size()), 4);
        testdb::compareExactly(all[3], value);
    }
}

void TestCompactRows::fetchedValues_data()
{
    QTest::addColumn<db::FieldType>("type");
    QTest::addColumn<QVariant>("raw");
    QTest::addColumn<QVariant>("expected");
    using T = db::FieldType;
    const qint64 big = 9007199254740993;
    QTest::newRow("null number") << T::Float << QVariant() << QVariant();
    QTest::newRow("null text") << T::String << QVariant() << QVariant();
    // Unlike the packer alone, fetching turns empty text in a String or Memo column into null; a
    // single blank is kept.
    QTest::newRow("empty text is null") << T::String << QVariant(QString("")) << QVariant();
    QTest::newRow("empty memo is null") << T::Memo << QVariant(QString("")) << QVariant();
    QTest::newRow("blank text kept") << T::String << QVariant(QString(" ")) << QVariant(QString(" "));
    QTest::newRow("accents") << T::String << QVariant(QString::fromUtf8("Razão Social ç"))
                             << QVariant(QString::fromUtf8("Razão Social ç"));
    QTest::newRow("long memo") << T::Memo << QVariant(longText()) << QVariant(longText());
    QTest::newRow("exact big integer") << T::Integer << QVariant(big) << QVariant(big);
    // A whole number in a Float column reads back as the double 12.0.
    QTest::newRow("whole number in a float column") << T::Float << QVariant(qint64(12))
                                                    << QVariant(12.0);
    QTest::newRow("fraction") << T::Float << QVariant(36.6) << QVariant(36.6);
    // Numeric text in an Integer column becomes an integer; text that is no number is kept as
    // text.
    QTest::newRow("number as text in an integer column")
        << T::Integer << QVariant(QString("15")) << QVariant(qint64(15));
    QTest::newRow("text that is no number is kept")
        << T::Integer << QVariant(QString("n/a")) << QVariant(QString("n/a"));
    // Text in the store's date form becomes a local QDateTime, and a date with no time reads as
    // midnight.
    QTest::newRow("date in the store's form") << T::DateTime << QVariant(QString("2026-12-15 08:30:05"))
                                              << QVariant(local(2026, 12, 15, 8, 30, 5));
    QTest::newRow("date without a time") << T::DateTime << QVariant(QString("2026-02-28"))
                                         << QVariant(local(2026, 2, 28));
    // A date that does not exist is left as the text fetched.
    QTest::newRow("impossible date stays text")
        << T::DateTime << QVariant(QString("2026-02-30 00:00:00"))
        << QVariant(QString("2026-02-30 00:00:00"));
    // Only DateTime columns convert; the same text in a String column stays text.
    QTest::newRow("date-like text in a text column")
        << T::String << QVariant(QString("2026-12-15 08:30:05"))
        << QVariant(QString("2026-12-15 08:30:05"));
    QTest::newRow("blob") << T::Blob << QVariant(QByteArray("\0\1\2", 3))
                          << QVariant(QByteArray("\0\1\2", 3));
}

// Through the data set: the value under the cursor, beside it (valueAt), and after others.
void TestCompactRows::fetchedValues()
{
    QFETCH(db::FieldType, type);
    QFETCH(QVariant, raw);
    QFETCH(QVariant, expected);
    // raw, then a null, then raw again, so row 2 is read after a different row.
    ColumnSet ds({db::FieldType::Integer, type},
                 {{qint64(1), raw}, {qint64(2), QVariant()}, {qint64(3), raw}});
    ds.open();
    // The cursor is on row 0 right after open.
    testdb::compareExactly(ds.field(1).value(), expected);
    QCOMPARE(ds.recordCount(), 3);
    testdb::compareExactly(ds.valueAt(0, 1), expected);
    QVERIFY(ds.valueAt(1, 1).isNull());
    testdb::compareExactly(ds.valueAt(2, 1), expected);
    testdb::compareExactly(ds.valueAt(2, 0), QVariant(qint64(3)));
    // Row 3 is past the last row and reads null.
    QVERIFY(ds.valueAt(3, 1).isNull());
}

void TestCompactRows::editsOnFetchedRow_data()
{
    // Index into the five columns: Integer, String, Float, DateTime, Memo.
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<bool>("post");
    const QVariant when = local(2027, 1, 31, 12, 0, 0);
    QTest::newRow("integer, posted") << 0 << QVariant(qint64(-5)) << true;
    QTest::newRow("text with accents, posted") << 1 << QVariant(QString::fromUtf8("Conceição")) << true;
    QTest::newRow("text to null, posted") << 1 << QVariant() << true;
    QTest::newRow("float, posted") << 2 << QVariant(-18.25) << true;
    QTest::newRow("date, posted") << 3 << when << true;
    QTest::newRow("memo grown long, posted") << 4 << QVariant(longText()) << true;
    QTest::newRow("text, cancelled") << 1 << QVariant(QString("outro")) << false;
    QTest::newRow("date, cancelled") << 3 << when << false;
    QTest::newRow("null memo filled, cancelled") << 4 << QVariant(QString("nota")) << false;
}

// A fetched row edited then posted or cancelled, more rows fetched after it, and the cached
// change undone: every field of every row reads as fetched, but the edited one while posted.
void TestCompactRows::editsOnFetchedRow()
{
    QFETCH(int, field);
    QFETCH(QVariant, newValue);
    QFETCH(bool, post);
    using T = db::FieldType;
    // Row i holds an integer beyond a double's exact range, accented text, a float, date text
    // whose day cycles from 1 to 28, and a memo that is null on odd rows.
    auto fetched = [](int i) {
        return Values{QVariant(qint64(9007199254740993) + i),
                      QVariant(QString::fromUtf8("Motorista nº %1 — São João").arg(i)),
                      QVariant(i + 0.5), QVariant(QString("2026-03-%1 07:15:00").arg(1 + i % 28, 2, 10, QChar('0'))),
                      i % 2 ? QVariant() : QVariant(QString("m%1").arg(i))};
    };
    // What row i reads back: the same values, with the date text turned into a local QDateTime.
    auto expected = [&](int i) {
        Values v = fetched(i);
        v[3] = QVariant(local(2026, 3, 1 + i % 28, 7, 15));
        return v;
    };
    std::vector<Values> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back(fetched(i));
    ColumnSet ds({T::Integer, T::String, T::Float, T::DateTime, T::Memo}, rows);
    Inert upd;
    ds.setCachedUpdates(true);
    ds.setUpdateObject(&upd);
    ds.open();
    // open already fetched row 0, so 64 rows are held after this call.
    QCOMPARE(ds.fetchMore(63), 63);
    const int edited = 41;
    // From row 0 to row 41, inside the rows already fetched.
    QCOMPARE(ds.moveBy(edited), edited);

    ds.edit();
    ds.field(field).setValue(newValue);
    testdb::compareExactly(ds.field(field).value(), newValue);
    // The old value is the fetched one, converted the way fetching converts it.
    testdb::compareExactly(ds.field(field).oldValue(), expected(edited)[size_t(field)]);
    post ? ds.post() : ds.cancel();
    // A posted change is cached as Modified; a cancelled one leaves the row Unmodified with
    // nothing pending.
    QCOMPARE(ds.updateStatus(), post ? db::UpdateStatus::Modified : db::UpdateStatus::Unmodified);
    QCOMPARE(ds.updatesPending(), post);

    // The other 236 rows are fetched after the edit, so they are stored beside a changed row.
    QCOMPARE(ds.fetchMore(1000), 300 - 64);
    for (int i = 0; i < 300; ++i)
        for (int f = 0; f < 5; ++f) {
            // Only the edited field of row 41 differs, and only when the edit was posted.
            const QVariant want = post && i == edited && f == field ? newValue : expected(i)[size_t(f)];
            testdb::compareExactly(ds.valueAt(i, f), want);
        }
    // Fetching more leaves the edited row's old value as it was fetched.
    testdb::compareExactly(ds.field(field).oldValue(), expected(edited)[size_t(field)]);

    // Undoing the cached change keeps the cursor on row 41 and returns every field to its fetched
    // value.
    ds.cancelUpdates();
    QCOMPARE(ds.updateStatus(), db::UpdateStatus::Unmodified);
    QCOMPARE(ds.recNo(), edited);
    for (int f = 0; f < 5; ++f)
        testdb::compareExactly(ds.field(f).value(), expected(edited)[size_t(f)]);
}

QTEST_GUILESS_MAIN(TestCompactRows)
#include "test_compact_rows.moc"
