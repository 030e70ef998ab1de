// The item model under the grids: lazy fetching, values read without moving the data set, the
// current record followed both ways, and Qt's model checks through every kind of change.
#include "platform/db/data_source.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"
#include "platform/data/formats.h"
#include "tests/support/support_ui.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using testui::MemorySet;

namespace {

struct Fixture {
    // Members are built in declaration order: the set first, then source and model, and the tester
    // last, after the model it watches.
    std::unique_ptr<MemorySet> set;
    db::DataSource source;
    data::DataSetModel model;
    // The tester checks every change the model signals for the whole test and fails the test
    // through QtTest.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    explicit Fixture(int rows) : set(testui::itemSet(rows))
    {
        set->open();
        source.setDataSet(set.get());
        model.setDataSource(&source);
    }
};

} // namespace

class TestDataSetModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void fetchesOnlyWhatIsAskedFor()
    {
        Fixture f(10000);
        QCOMPARE(f.model.columnCount(), 3);
        // Before any fetchMore the model shows at most one row.
        QVERIFY(f.model.rowCount() <= 1);
        QVERIFY(f.model.canFetchMore({}));
        f.model.fetchMore({});
        QCOMPARE(f.model.rowCount(), f.set->fetchedCount());
        // fetched counts the rows the data set has read: one fetchMore reads at most a batch
        // beyond the first record.
        QVERIFY(f.set->fetched <= 1 + data::DataSetModel::FetchBatch);
        while (f.model.canFetchMore({}))
            f.model.fetchMore({});
        QCOMPARE(f.model.rowCount(), 10000);
    }

    void valuesWithoutMovingTheDataSet()
    {
        Fixture f(600);
        f.model.fetchMore({});
        QSignalSpy moved(&f.model, &data::DataSetModel::currentRowChanged);
        // Row 2 is the third record. Its display text is formatted with the pt-BR locale set in
        // initTestCase, so 4.5 shows as "4,5", while ValueRole gives the raw number.
        QCOMPARE(f.model.index(2, 2).data().toString(), QString("4,5"));
        QCOMPARE(f.model.index(2, 2).data(data::DataSetModel::ValueRole).toDouble(), 4.5);
        QCOMPARE(f.model.index(9, 1).data().toString(), QString("name10"));
        QCOMPARE(f.model.headerData(1, Qt::Horizontal).toString(), QString("NAME"));
        // Reading those cells left the data set on record 0 and emitted no currentRowChanged.
        QCOMPARE(f.set->recNo(), 0);
        QCOMPARE(moved.count(), 0);
    }

    void followsTheCurrentRecordBothWays()
    {
        Fixture f(1000);
        QSignalSpy moved(&f.model, &data::DataSetModel::currentRowChanged);
        // The data set moving alone moves the model's current row and fetches rows up to it.
        f.set->moveBy(5);
        QCOMPARE(moved.last().at(0).toInt(), 5);
        QCOMPARE(f.model.currentRow(), 5);
        QVERIFY(f.model.rowCount() >= 6);
        // The other way: the model fetches up to row 700 and moves the data set there.
        QVERIFY(f.model.setCurrentRow(700));
        QCOMPARE(f.set->recNo(), 700);
        QVERIFY(f.model.rowCount() >= 701);
        QCOMPARE(moved.last().at(0).toInt(), 700);
    }

    // Edits, inserts, deletes, cancels, close and reopen, with the tester watching.
    void everyKindOfChange()
    {
        Fixture f(50);
        // The field names choose and order the columns: NAME is column 0 and ID is column 1.
        f.model.setFieldNames({"NAME", "ID"});
        QCOMPARE(f.model.columnCount(), 2);
        f.set->moveBy(3);
        f.set->edit();
        f.set->fieldByName("NAME").setValue("changed");
        // An edit shows in the model before it is posted.
        QCOMPARE(f.model.index(3, 0).data().toString(), QString("changed"));
        f.set->post();
        f.set->insert();
        f.set->fieldByName("ID").setValue(qint64(99));
        f.set->post();
        QCOMPARE(f.model.index(f.set->recNo(), 1).data().toString(), QString("99"));
        f.set->deleteRecord();
        f.set->append();
        f.set->cancel();
        f.set->last();
        QCOMPARE(f.model.rowCount(), f.set->recordCount());
        f.set->close();
        QCOMPARE(f.model.rowCount(), 0);
        f.set->open();
        QVERIFY(f.model.rowCount() >= 1);
        f.model.setEditable(true);
        QVERIFY(f.model.setData(f.model.index(0, 0), "typed"));
        QCOMPARE(f.set->fieldByName("NAME").asString(), QString("typed"));
        // With no data set the rows go, but the chosen columns stay.
        f.source.setDataSet(nullptr);
        QCOMPARE(f.model.rowCount(), 0);
        QCOMPARE(f.model.columnCount(), 2);
    }

    void gridShowsAPageAndFollowsTheRecord()
    {
        std::unique_ptr<MemorySet> set(testui::itemSet(100000));
        set->open();
        db::DataSource source;
        source.setDataSet(set.get());
        ui::DBGrid grid;
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setDataSource(&source);
        // An empty caption falls back to the field name, as checked below.
        grid.setColumns({{"ID", "Código", 50}, {"NAME", "", 100}});
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Showing the grid reads only part of the 100000 rows.
        QVERIFY(set->fetched < 2000);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QString("Código"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("NAME"));
        set->moveBy(10);
        QCOMPARE(grid.currentIndex().row(), 10);
        // A key in the grid moves the data set.
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(set->recNo(), 11);
        // Changes the column and keeps the row.
        grid.setSelectedIndex(1);
        QCOMPARE(grid.currentIndex().column(), 1);
        QCOMPARE(grid.currentIndex().row(), 11);
    }
};

QTEST_MAIN(TestDataSetModel)
#include "test_dataset_model.moc"
