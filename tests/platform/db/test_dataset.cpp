// The data set core over in-memory cursors: lazy fetching, navigation, editing with events,
// cached updates, field typing and data-source notices.
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/update_sql.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A cursor over `total` generated rows that counts its fetches.
class CountingSet : public db::DataSet {
public:
    // total is how many rows the cursor yields before it reports the end.
    explicit CountingSet(qint64 total) : m_total(total) {}
    ~CountingSet() override { close(); }
    // Counts every fetchRow call, including the last one that finds no row.
    int fetches = 0;

protected:
    std::vector<Column> openCursor() override
    {
        // Reopening resets both the position and the count.
        m_next = 0;
        fetches = 0;
        return {{"ID", db::FieldType::Integer, 0}, {"NAME", db::FieldType::String, 10}};
    }
    bool fetchRow(std::vector<QVariant>& row) override
    {
        // Counted before the end check, so the call that reports no more rows counts too.
        ++fetches;
        if (m_next >= m_total)
            return false;
        ++m_next;
        // The row at position n holds id n + 1.
        row[0] = m_next;
        row[1] = QString("n%1").arg(m_next);
        return true;
    }
    void closeCursor() override {}

private:
    qint64 m_total, m_next = 0;
};

// A cursor over given rows; Unknown column types are left to the data set.
class TableSet : public db::DataSet {
public:
    // types may be shorter than names; the remaining columns are Unknown, left for the data set to
    // type.
    TableSet(QStringList names, std::vector<std::vector<QVariant>> rows,
             std::vector<db::FieldType> types = {})
        : m_names(std::move(names)), m_rows(std::move(rows)), m_types(std::move(types))
    {
    }
    ~TableSet() override { close(); }

protected:
    std::vector<Column> openCursor() override
    {
        m_next = 0;
        std::vector<Column> cols;
        for (int i = 0; i < m_names.size(); ++i)
            cols.push_back({m_names[i],
                            size_t(i) < m_types.size() ? m_types[size_t(i)] : db::FieldType::Unknown,
                            0});
        return cols;
    }
    bool fetchRow(std::vector<QVariant>& row) override
    {
        if (m_next >= m_rows.size())
            return false;
        // Each given row replaces the whole row buffer.
        row = m_rows[m_next++];
        return true;
    }
    void closeCursor() override {}

private:
    QStringList m_names;
    std::vector<std::vector<QVariant>> m_rows;
    std::vector<db::FieldType> m_types;
    size_t m_next = 0;
};

// The caller owns the set. ID is declared Float though its values are integers, and "beta" is
// lower case for the case-sensitive locate cases.
TableSet* names3()
{
    return new TableSet({"ID", "NAME"},
                        {{qint64(1), "Alpha"}, {qint64(2), "beta"}, {qint64(3), "Gamma"}},
                        {db::FieldType::Float, db::FieldType::String});
}

// Moves to the first row and walks to the end, so it leaves the cursor at eof.
QStringList column(db::DataSet& ds, const QString& field)
{
    QStringList out;
    ds.first();
    for (; !ds.eof(); ds.next())
        out << ds.fieldByName(field).asString();
    return out;
}

// Cached updates on a row set that is never saved: the statements are comments.
struct Inert : db::UpdateSQL {
    Inert()
    {
        insertSQL = {"/* nothing */"};
        modifySQL = {"-- nothing"};
        // The delete list is empty; inMemoryRowSet still deletes a row and applies its updates
        // with this object.
        deleteSQL = {};
    }
};

} // namespace

// Lets FieldType be used as a QTest data column.
Q_DECLARE_METATYPE(db::FieldType)

class TestDataSet : public QObject {
    Q_OBJECT
private slots:
    void fetchesOnlyWhatIsRead();
    void navigation_data();
    void navigation();
    void moveByReportsDistance();
    void forwardOnly_data();
    void forwardOnly();
    void forwardOnlyLetsPassedRowsGo();
    void emptyDataSet();
    void locate_data();
    void locate();
    void eventOrder_data();
    void eventOrder();
    void insertAtCurrentAppendAtEnd();
    void untouchedInsertIsDroppedOnMove();
    void failingNewRecordDropsTheRow();
    void editOnEmptyInserts();
    void writingNeedsEditState();
    void readOnlyWithoutUpdateObject();
    void oldValues();
    void inMemoryRowSet();
    void cancelUpdatesRestoresRows();
    void reEditKeepsOneChange();
    void typeOfExpressionColumns_data();
    void typeOfExpressionColumns();
    void declaredFieldWins();
    void dataSourceNotices();
};

// open fetches just the first row and each next fetches one more, so 49 moves make 50 fetches and
// land on row 49, which holds id 50.
void TestDataSet::fetchesOnlyWhatIsRead()
{
    CountingSet ds(1'000'000);
    ds.open();
    QCOMPARE(ds.fetches, 1);
    for (int i = 0; i < 49; ++i)
        ds.next();
    QCOMPARE(ds.fetches, 50);
    QCOMPARE(ds.recNo(), 49);
    QCOMPARE(ds.fieldByName("id").asInteger(), 50);
    // Going back reads a row already held and fetches nothing.
    ds.prior();
    QCOMPARE(ds.fetches, 50);
    CountingSet small(10);
    small.open();
    // Counting the records fetches every row: 10 rows plus the call that finds the end make 11
    // fetches.
    QCOMPARE(small.recordCount(), 10);
    QCOMPARE(small.fetches, 11);
}

void TestDataSet::navigation_data()
{
    QTest::addColumn<QString>("moves"); // n next, p prior, f first, l last
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    // Right after open the cursor is on row 0 with bof set.
    QTest::newRow("opened") << "" << 0 << true << false;
    QTest::newRow("next") << "n" << 1 << false << false;
    QTest::newRow("next to last row") << "nn" << 2 << false << false;
    // A next past the last row stays on row 2 and sets eof.
    QTest::newRow("next past the end") << "nnn" << 2 << false << true;
    // prior on row 0 stays there with bof set.
    QTest::newRow("prior at start") << "p" << 0 << true << false;
    // last sets eof as well as moving to row 2; a prior after it clears eof.
    QTest::newRow("last") << "l" << 2 << false << true;
    QTest::newRow("last then prior") << "lp" << 1 << false << false;
    QTest::newRow("first after last") << "lf" << 0 << true << false;
    QTest::newRow("back and forth") << "nnpnp" << 1 << false << false;
}

void TestDataSet::navigation()
{
    QFETCH(QString, moves);
    std::unique_ptr<TableSet> ds(names3());
    ds->open();
    for (QChar m : moves) {
        if (m == 'n') ds->next();
        else if (m == 'p') ds->prior();
        else if (m == 'f') ds->first();
        else if (m == 'l') ds->last();
    }
    QTEST(ds->recNo(), "recNo");
    QTEST(ds->bof(), "bof");
    QTEST(ds->eof(), "eof");
}

// moveBy returns how many rows it actually moved.
void TestDataSet::moveByReportsDistance()
{
    CountingSet ds(5);
    ds.open();
    QCOMPARE(ds.moveBy(3), 3);
    // Only one row is left after row 3 of five, so asking for 10 moves 1 and sets eof.
    QCOMPARE(ds.moveBy(10), 1);
    QVERIFY(ds.eof());
    QCOMPARE(ds.moveBy(1), 0);
    // From row 4 back to row 0 is 4 rows, reported as -4.
    QCOMPARE(ds.moveBy(-10), -4);
    QVERIFY(ds.bof());
    QCOMPARE(ds.recNo(), 0);
}

// A forward-only reader moves on and reads to the end as the two-way one does; whatever would
// need a row it let go is refused, not answered from nothing.
void TestDataSet::forwardOnly_data()
{
    QTest::addColumn<QString>("moves"); // n next, p prior, f first, l last, e edit, L locate, c recordCount
    QTest::addColumn<int>("recNo");     // -1: refused
    QTest::addColumn<bool>("eof");
    QTest::newRow("opened") << "" << 0 << false;
    // first is allowed before moving, since the reader is still on the first row.
    QTest::newRow("first before moving") << "f" << 0 << false;
    QTest::newRow("to the end") << "nnn" << 2 << true;
    QTest::newRow("last") << "l" << 2 << true;
    QTest::newRow("last from the middle") << "nl" << 2 << true;
    QTest::newRow("prior") << "np" << -1 << false;
    QTest::newRow("prior at start") << "p" << -1 << false;
    // Once the reader has moved on, going back to the first row is refused.
    QTest::newRow("first after moving") << "nf" << -1 << false;
    QTest::newRow("edit") << "e" << -1 << false;
    QTest::newRow("locate") << "L" << -1 << false;
    QTest::newRow("recordCount") << "c" << -1 << false;
}

void TestDataSet::forwardOnly()
{
    QFETCH(QString, moves);
    QFETCH(int, recNo);
    std::unique_ptr<TableSet> ds(names3());
    Inert upd;
    // Cached updates and an update object are set so edit is not refused for being read-only; the
    // refusal comes from the direction alone.
    ds->setCachedUpdates(true);
    ds->setUpdateObject(&upd);
    ds->setUniDirectional(true);
    ds->open();
    QString refused;
    try {
        for (QChar m : moves) {
            if (m == 'n') ds->next();
            else if (m == 'p') ds->prior();
            else if (m == 'f') ds->first();
            else if (m == 'l') ds->last();
            else if (m == 'e') ds->edit();
            else if (m == 'L') ds->locate("ID", {1});
            else if (m == 'c') ds->recordCount();
        }
    } catch (const db::Error& e) {
        refused = e.message();
    }
    // A refused case must report this exact message and is not checked further.
    if (recNo < 0) {
        QCOMPARE(refused, QString("Operation not allowed on a unidirectional data set"));
        return;
    }
    QCOMPARE(refused, QString());
    QCOMPARE(ds->recNo(), recNo);
    QTEST(ds->eof(), "eof");
    // The current row's name must be the one at recNo.
    QCOMPARE(ds->fieldByName("NAME").asString(), QStringList({"Alpha", "beta", "Gamma"}).at(recNo));
}

void TestDataSet::forwardOnlyLetsPassedRowsGo()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->setUniDirectional(true);
    ds->open();
    QCOMPARE(column(*ds, "NAME"), QStringList({"Alpha", "beta", "Gamma"}));
    // All three rows were fetched, but row 0 has been let go and reads null, while the current row
    // 2 is kept.
    QCOMPARE(ds->fetchedCount(), 3);
    QVERIFY(ds->valueAt(0, 1).isNull());
    QCOMPARE(ds->valueAt(2, 1).toString(), QString("Gamma"));
    bool refused = false;
    try {
        // The direction can only change while the set is closed; changing it while open throws.
        ds->setUniDirectional(false);
    } catch (const db::Error&) {
        refused = true;
    }
    QVERIFY2(refused, "the direction is chosen while closed");
    ds->close();
    // Reopening reads again from the first row.
    ds->open(); // read again from the start
    QCOMPARE(ds->fieldByName("NAME").asString(), QString("Alpha"));
}

void TestDataSet::emptyDataSet()
{
    CountingSet ds(0);
    ds.open();
    QVERIFY(ds.isEmpty());
    QVERIFY(ds.bof() && ds.eof());
    // On an empty set bof and eof are both set and recNo is -1; moving does not change that.
    QCOMPARE(ds.recNo(), -1);
    QCOMPARE(ds.recordCount(), 0);
    QVERIFY(ds.fieldByName("NAME").isNull());
    ds.next();
    ds.last();
    QCOMPARE(ds.recNo(), -1);
    // With no current row, deleting throws.
    QVERIFY_THROWS_EXCEPTION(db::Error, ds.deleteRecord());
}

void TestDataSet::locate_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("found"); // recNo, -1 not found

    QTest::newRow("exact") << "NAME" << QVariantList{"beta"} << 0 << 1;
    // Values match case-sensitively by default, while field names match in any case, as "name"
    // below shows.
    QTest::newRow("exact, other case") << "NAME" << QVariantList{"BETA"} << 0 << -1;
    QTest::newRow("case-insensitive") << "name" << QVariantList{"BETA"}
                                      << int(db::LocateCaseInsensitive) << 1;
    QTest::newRow("partial") << "NAME" << QVariantList{"Gam"} << int(db::LocatePartialKey) << 2;
    QTest::newRow("partial needs the option") << "NAME" << QVariantList{"Gam"} << 0 << -1;
    // Both options together match "al" against the start of "Alpha".
    QTest::newRow("partial, any case") << "NAME" << QVariantList{"al"}
                                       << int(db::LocatePartialKey | db::LocateCaseInsensitive)
                                       << 0;
    // The text "3" matches the Float ID 3.
    QTest::newRow("number from text") << "ID" << QVariantList{"3"} << 0 << 2;
    QTest::newRow("number from int") << "ID" << QVariantList{2} << 0 << 1;
    // Field names are separated by ';' and values come in the same order; every one must match.
    QTest::newRow("two fields") << "ID;NAME" << QVariantList{3, "Gamma"} << 0 << 2;
    QTest::newRow("two fields, no match") << "ID;NAME" << QVariantList{3, "beta"} << 0 << -1;
    // A null value matches no row, since no NAME here is null.
    QTest::newRow("null matches nothing here") << "NAME" << QVariantList{QVariant()} << 0 << -1;
}

void TestDataSet::locate()
{
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    QFETCH(int, options);
    QFETCH(int, found);
    std::unique_ptr<TableSet> ds(names3());
    ds->open();
    // Starts on row 2, so finds on rows 0 and 1 show the search begins at the first row, and a
    // miss must leave the cursor on row 2.
    ds->next();
    ds->next();
    const int before = ds->recNo();
    QCOMPARE(ds->locate(fields, values, options), found >= 0);
    QCOMPARE(ds->recNo(), found >= 0 ? found : before);
}

void TestDataSet::eventOrder_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("open") << "open"
                          << QStringList{"beforeOpen", "afterOpen", "afterScroll"};
    // Insert fires beforeScroll before onNewRecord, and afterScroll after afterInsert.
    QTest::newRow("insert") << "insert"
                            << QStringList{"beforeInsert", "beforeScroll", "onNewRecord",
                                           "afterInsert", "afterScroll"};
    QTest::newRow("edit and post") << "edit post"
                                   << QStringList{"beforeEdit", "afterEdit", "beforePost",
                                                  "afterPost"};
    QTest::newRow("edit and cancel") << "edit cancel"
                                     << QStringList{"beforeEdit", "afterEdit", "beforeCancel",
                                                    "afterCancel"};
    // Delete also scrolls: beforeScroll follows beforeDelete, and afterScroll comes last.
    QTest::newRow("delete") << "delete"
                            << QStringList{"beforeDelete", "beforeScroll", "afterDelete",
                                           "afterScroll"};
    QTest::newRow("next") << "next" << QStringList{"beforeScroll", "afterScroll"};
    QTest::newRow("close") << "close" << QStringList{"beforeClose", "afterClose"};
}

void TestDataSet::eventOrder()
{
    QFETCH(QString, action);
    QStringList log; // outlives the data set, whose close is logged
    std::unique_ptr<TableSet> ds(names3());
    // Cached updates let edit, insert and delete run with no update object.
    ds->setCachedUpdates(true);
    auto& e = ds->events;
    // Each handler appends its own name to log.
    auto rec = [&log](const char* name) { return [&log, name](db::DataSet&) { log << name; }; };
    e.beforeOpen = rec("beforeOpen"); e.afterOpen = rec("afterOpen");
    e.beforeClose = rec("beforeClose"); e.afterClose = rec("afterClose");
    e.beforeInsert = rec("beforeInsert"); e.afterInsert = rec("afterInsert");
    e.beforeEdit = rec("beforeEdit"); e.afterEdit = rec("afterEdit");
    e.beforePost = rec("beforePost"); e.afterPost = rec("afterPost");
    e.beforeCancel = rec("beforeCancel"); e.afterCancel = rec("afterCancel");
    e.beforeDelete = rec("beforeDelete"); e.afterDelete = rec("afterDelete");
    e.beforeScroll = rec("beforeScroll"); e.afterScroll = rec("afterScroll");
    e.onNewRecord = rec("onNewRecord");
    // Every action but open starts from an open set with the log cleared, so only the action's own
    // events are compared.
    if (action != "open") {
        ds->open();
        log.clear();
    }
    for (const QString& a : action.split(' ')) {
        if (a == "open") ds->open();
        else if (a == "insert") ds->insert();
        else if (a == "edit") ds->edit();
        else if (a == "post") ds->post();
        else if (a == "cancel") ds->cancel();
        else if (a == "delete") ds->deleteRecord();
        else if (a == "next") ds->next();
        else if (a == "close") ds->close();
    }
    QTEST(log, "expected");
}

void TestDataSet::insertAtCurrentAppendAtEnd()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->setCachedUpdates(true);
    ds->open();
    ds->next();
    // insert puts the new row at the current position, before beta, and post leaves the cursor on
    // it at row 1.
    ds->insert();
    QCOMPARE(ds->state(), db::DataSetState::Insert);
    QCOMPARE(ds->updateStatus(), db::UpdateStatus::Inserted);
    ds->fieldByName("NAME").setValue("new");
    ds->post();
    QCOMPARE(ds->recNo(), 1);
    // append adds the row after the last one.
    ds->append();
    ds->fieldByName("NAME").setValue("last");
    ds->post();
    QCOMPARE(column(*ds, "NAME"), (QStringList{"Alpha", "new", "beta", "Gamma", "last"}));
    ds->first();
    // An insert that is cancelled leaves no row behind.
    ds->insert();
    ds->cancel();
    QCOMPARE(column(*ds, "NAME"), (QStringList{"Alpha", "new", "beta", "Gamma", "last"}));
}

void TestDataSet::untouchedInsertIsDroppedOnMove()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->setCachedUpdates(true);
    // A default set by onNewRecord does not count as typed data.
    ds->events.onNewRecord = [](db::DataSet& d) { d.fieldByName("NAME").setValue("default"); };
    ds->open();
    ds->insert();
    QCOMPARE(ds->fieldByName("NAME").asString(), QString("default"));
    ds->next(); // nothing typed: the new record goes away
    QCOMPARE(ds->recordCount(), 3);
    QVERIFY(!ds->updatesPending());
    ds->insert();
    // A value set by the caller counts as typed, so moving away posts the row.
    ds->fieldByName("ID").setValue(9);
    ds->next(); // typed: posted
    QCOMPARE(ds->recordCount(), 4);
    QVERIFY(ds->updatesPending());
}

void TestDataSet::failingNewRecordDropsTheRow()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->setCachedUpdates(true);
    // An exception from onNewRecord propagates out of insert, leaves the set in Browse and adds no
    // row.
    ds->events.onNewRecord = [](db::DataSet&) { throw db::Error("no"); };
    ds->open();
    QVERIFY_THROWS_EXCEPTION(db::Error, ds->insert());
    QCOMPARE(ds->state(), db::DataSetState::Browse);
    QCOMPARE(ds->recordCount(), 3);
}

void TestDataSet::editOnEmptyInserts()
{
    CountingSet ds(0);
    ds.setCachedUpdates(true);
    ds.open();
    // edit on an empty set switches to inserting a new row.
    ds.edit();
    QCOMPARE(ds.state(), db::DataSetState::Insert);
}

void TestDataSet::writingNeedsEditState()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->setCachedUpdates(true);
    ds->open();
    // Setting a value in Browse state throws.
    QVERIFY_THROWS_EXCEPTION(db::Error, ds->fieldByName("NAME").setValue("x"));
    ds->edit();
    // Text that is no number is refused by the Float ID field, while "12.5" is converted to the
    // double 12.5.
    QVERIFY_THROWS_EXCEPTION(db::Error, ds->fieldByName("ID").setValue("abc"));
    ds->fieldByName("ID").setValue("12.5");
    QCOMPARE(ds->fieldByName("ID").value(), QVariant(12.5));
    // Setting empty text stores null.
    ds->fieldByName("NAME").setValue("");
    QVERIFY(ds->fieldByName("NAME").isNull());
}

// Without cached updates or an update object the set is read-only: each change throws and the
// state stays Browse.
void TestDataSet::readOnlyWithoutUpdateObject()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->open();
    QVERIFY_THROWS_EXCEPTION(db::Error, ds->edit());
    QVERIFY_THROWS_EXCEPTION(db::Error, ds->insert());
    QVERIFY_THROWS_EXCEPTION(db::Error, ds->deleteRecord());
    QCOMPARE(ds->state(), db::DataSetState::Browse);
}

void TestDataSet::oldValues()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->setCachedUpdates(true);
    ds->open();
    ds->edit();
    ds->fieldByName("NAME").setValue("changed");
    QCOMPARE(ds->fieldByName("NAME").oldValue(), QVariant("Alpha"));
    ds->post();
    ds->edit(); // a second edit still sees the value as fetched
    ds->fieldByName("NAME").setValue("again");
    ds->post();
    QCOMPARE(ds->fieldByName("NAME").value(), QVariant("again"));
    // After two posts the old value is still the fetched "Alpha", and the row counts as one
    // Modified change.
    QCOMPARE(ds->fieldByName("NAME").oldValue(), QVariant("Alpha"));
    QCOMPARE(ds->updateStatus(), db::UpdateStatus::Modified);
    ds->append();
    ds->fieldByName("NAME").setValue("x");
    // An appended row has no old values, both before and after post.
    QVERIFY(ds->fieldByName("NAME").oldValue().isNull());
    ds->post();
    QVERIFY(ds->fieldByName("NAME").oldValue().isNull());
    // Committing makes the current values the old ones, for the appended row and for the edited
    // first row.
    ds->commitUpdates();
    QCOMPARE(ds->fieldByName("NAME").oldValue(), QVariant("x"));
    ds->first();
    QCOMPARE(ds->fieldByName("NAME").oldValue(), QVariant("again"));
}

void TestDataSet::inMemoryRowSet()
{
    // No fetched rows, so the set starts empty and holds only what is appended.
    TableSet ds({"CAMPO", "VALOR1"}, {}, {db::FieldType::String, db::FieldType::String});
    Inert upd;
    ds.setCachedUpdates(true);
    ds.setUpdateObject(&upd);
    ds.open();
    QVERIFY(ds.isEmpty());
    for (const char* v : {"a", "b"}) {
        ds.append();
        ds.fieldByName("CAMPO").setValue(v);
        ds.post();
    }
    ds.first();
    ds.edit();
    ds.fieldByName("VALOR1").setValue("1");
    ds.post();
    ds.last();
    // Deletes "b", the last row.
    ds.deleteRecord();
    ds.applyUpdates(); // the statements are comments: nothing runs
    ds.commitUpdates();
    QVERIFY(!ds.updatesPending());
    // Only row "a" remains, carrying the edit to VALOR1.
    QCOMPARE(column(ds, "CAMPO"), QStringList{"a"});
    QCOMPARE(column(ds, "VALOR1"), QStringList{"1"});
}

// cancelUpdates throws away every kind of cached change at once, including an edit still in
// progress, and returns to Browse with the fetched rows.
void TestDataSet::cancelUpdatesRestoresRows()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->setCachedUpdates(true);
    ds->open();
    ds->edit();
    ds->fieldByName("NAME").setValue("changed");
    ds->post();
    ds->next();
    ds->deleteRecord(); // beta
    ds->append();
    ds->fieldByName("NAME").setValue("new");
    ds->post();
    ds->first();
    // The row inserted here is undone as well.
    ds->insert();
    ds->fieldByName("NAME").setValue("gone too");
    ds->post();
    ds->last();
    ds->edit();
    ds->fieldByName("NAME").setValue("in edit");
    QVERIFY(ds->updatesPending());
    ds->cancelUpdates();
    QCOMPARE(ds->state(), db::DataSetState::Browse);
    QVERIFY(!ds->updatesPending());
    QCOMPARE(column(*ds, "NAME"), (QStringList{"Alpha", "beta", "Gamma"}));
}

void TestDataSet::reEditKeepsOneChange()
{
    // A save that fails is corrected and posted again: still one change with the first old values.
    std::unique_ptr<TableSet> ds(names3());
    ds->setCachedUpdates(true);
    ds->open();
    ds->insert();
    ds->fieldByName("NAME").setValue("new");
    ds->post();
    ds->edit();
    ds->fieldByName("NAME").setValue("fixed");
    ds->post();
    // Editing a row inserted in this session keeps its status Inserted.
    QCOMPARE(ds->updateStatus(), db::UpdateStatus::Inserted);
    ds->deleteRecord(); // an inserted row that is deleted never reaches the database
    QVERIFY(!ds->updatesPending());
}

void TestDataSet::typeOfExpressionColumns_data()
{
    // Each case fetches one row into a column of Unknown type and checks the type the data set
    // gives it.
    QTest::addColumn<QVariant>("raw");
    QTest::addColumn<db::FieldType>("type");
    QTest::addColumn<QVariant>("value");
    // An integer value gives a Float column and reads back as 3.0.
    QTest::newRow("integer") << QVariant(qint64(3)) << db::FieldType::Float << QVariant(3.0);
    QTest::newRow("real") << QVariant(2.5) << db::FieldType::Float << QVariant(2.5);
    // Only text with both a date and a time gives DateTime; a bare date stays String, as does
    // numeric text.
    QTest::newRow("date text") << QVariant("2024-01-02 03:04:05") << db::FieldType::DateTime
                               << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    QTest::newRow("date only is text") << QVariant("2024-01-02") << db::FieldType::String
                                       << QVariant("2024-01-02");
    QTest::newRow("text") << QVariant("abc") << db::FieldType::String << QVariant("abc");
    QTest::newRow("number as text") << QVariant("12") << db::FieldType::String << QVariant("12");
    // A null value still gives String.
    QTest::newRow("null") << QVariant() << db::FieldType::String << QVariant();
    QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02", 2)) << db::FieldType::Blob
                           << QVariant(QByteArray("\x01\x02", 2));
}

void TestDataSet::typeOfExpressionColumns()
{
    QFETCH(QVariant, raw);
    // One column named X with no declared type, and one row.
    TableSet ds({"X"}, {{raw}});
    ds.open();
    QTEST(ds.field(0).dataType(), "type");
    QTEST(ds.field(0).value(), "value");
}

void TestDataSet::declaredFieldWins()
{
    // X has no type from the store; Y is String from the store.
    TableSet ds({"X", "Y"}, {{QVariant("2024-01-02 03:04:05"), QVariant(qint64(7))}},
                {db::FieldType::Unknown, db::FieldType::String});
    // Matched to X in any case and declared as String of size 19, so the date-time text is not
    // typed DateTime.
    ds.declareField("x", db::FieldType::String, 19);
    ds.declareField("Y", db::FieldType::Float); // the store's type stays
    ds.open();
    QCOMPARE(ds.field(0).dataType(), db::FieldType::String);
    QCOMPARE(ds.field(0).size(), 19);
    QCOMPARE(ds.field(1).dataType(), db::FieldType::String);
    // Y stays String, so the integer 7 reads as the text "7".
    QCOMPARE(ds.field(1).value(), QVariant("7"));
}

void TestDataSet::dataSourceNotices()
{
    std::unique_ptr<TableSet> ds(names3());
    ds->setCachedUpdates(true);
    db::DataSource src;
    // The spies below connect after the data set is set, so this assignment itself is not counted.
    src.setDataSet(ds.get());
    QCOMPARE(src.dataSet(), ds.get());
    QSignalSpy dataSet(&src, &db::DataSource::dataSetChanged);
    QSignalSpy record(&src, &db::DataSource::recordChanged);
    int fields = 0;
    db::Field* changed = nullptr;
    connect(&src, &db::DataSource::fieldChanged, this, [&](db::Field* f) {
        ++fields;
        changed = f;
    });
    QSignalSpy state(&src, &db::DataSource::stateChanged);
    // Opening sends one dataSetChanged and one stateChanged.
    ds->open();
    QCOMPARE(dataSet.count(), 1);
    QCOMPARE(state.count(), 1);
    // Moving to another row sends recordChanged.
    ds->next();
    QCOMPARE(record.count(), 1);
    ds->edit();
    QCOMPARE(state.count(), 2);
    // Setting a field sends fieldChanged with that field.
    ds->fieldByName("NAME").setValue("x");
    QCOMPARE(fields, 1);
    QCOMPARE(changed, &ds->fieldByName("NAME"));
    ds->post();
    QCOMPARE(state.count(), 3);

    const int records = record.count();
    // Disabled twice, so it takes two enables; the moves in between send no recordChanged.
    ds->disableControls();
    ds->disableControls();
    ds->next();
    ds->first();
    // The first enable still leaves controls disabled and sends nothing.
    ds->enableControls();
    QCOMPARE(record.count(), records);
    QCOMPARE(dataSet.count(), 1);
    // The balancing enable sends one dataSetChanged instead of the missed record notices.
    ds->enableControls();
    QCOMPARE(dataSet.count(), 2);

    // After detaching, the source passes on no further notices.
    src.setDataSet(nullptr);
    ds->next();
    QCOMPARE(record.count(), records);
    QVERIFY(!src.dataSet());
}

QTEST_GUILESS_MAIN(TestDataSet)
#include "test_dataset.moc"
