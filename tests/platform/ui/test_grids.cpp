// The grids over the item model: the data grid's titles and read-only flag, the banded view's
// bands, pictures, focused column, sort indicators, footer and styles, and the control grid
// with its navigator.
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/ui/banded_grid.h"
#include "platform/ui/cell_text.h"
#include "platform/ui/control_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/db_navigator.h"
#include "platform/ui/style_repository.h"
#include "tests/support/support_ui.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// An opened memory set of the given number of rows bound to a data source; source is declared
// after set, so it is destroyed first, while the set it points to still exists.
struct Data {
    std::unique_ptr<testui::MemorySet> set;
    db::DataSource source;
    explicit Data(int rows) : set(testui::itemSet(rows))
    {
        set->open();
        source.setDataSet(set.get());
    }
};

QList<ui::BandedColumn> bandedColumns()
{
    // Widths add up per band: 50 + 100 = 150 for band 0 and 32 + 60 = 92 for band 1, the same
    // widths as the bands the tests set.
    ui::BandedColumn id{"Código", "ID", 50, 0};
    ui::BandedColumn name{"Nome", "NAME", 100, 0};
    ui::BandedColumn icon{"..", "ID", 32, 1};
    // The picture column reads ID again; the pairs refer to picture index 2, which is why the test
    // that draws pictures sets three images.
    icon.pictures = {{1, 0}, {2, 2}};
    ui::BandedColumn price{"Preço", "PRICE", 60, 1};
    return {id, name, icon, price};
}

// A one-line cell of black text, 24 pixels high.
QStyleOptionViewItem cellOption(const QString& text, int width, Qt::TextElideMode elide)
{
    // Only HasDisplay is set; a test that needs an icon adds HasDecoration itself.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 24);
    option.text = text;
    option.font = QApplication::font();
    option.palette = QApplication::palette();
    option.palette.setColor(QPalette::Text, Qt::black);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = elide;
    option.features = QStyleOptionViewItem::HasDisplay;
    return option;
}

QPoint headerPoint(QTableView* view, int column)
{
    QHeaderView* h = view->horizontalHeader();
    // Horizontally at the middle of the section, and three quarters down the header, in its lower
    // part.
    return {h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() * 3 / 4};
}

} // namespace

class TestGrids : public QObject {
    Q_OBJECT
private slots:
    void cellTextDrawnOrLeftToTheStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("elide");
        QTest::addColumn<bool>("decorated");
        QTest::addColumn<bool>("drawn");
        const QString longText = QString::fromUtf8("Transportadora São João de Aferição Ltda ").repeated(3);
        QTest::newRow("fits") << "Aprovado" << 150 << int(Qt::ElideRight) << false << true;
        QTest::newRow("accents") << QString::fromUtf8("Razão Cº") << 150 << int(Qt::ElideRight) << false << true;
        QTest::newRow("too wide, elided") << longText << 60 << int(Qt::ElideRight) << false << true;
        // Without eliding, the painter declines a text that is too wide for the cell, and so do a
        // two-line text and a cell with an icon.
        QTest::newRow("too wide, no eliding") << longText << 60 << int(Qt::ElideNone) << false << false;
        QTest::newRow("two lines") << "a\nb" << 150 << int(Qt::ElideRight) << false << false;
        QTest::newRow("with an icon") << "Aprovado" << 150 << int(Qt::ElideRight) << true << false;
    }

    // Drawn texts stay inside their cell; what the painter declines it leaves untouched.
    void cellTextDrawnOrLeftToTheStyle()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, elide);
        QFETCH(bool, decorated);
        QFETCH(bool, drawn);
        // The image is 100 pixels wider than the cell, so anything drawn past the cell shows up as
        // non-white pixels at x of width or more.
        QImage image(width + 100, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option = cellOption(text, width, Qt::TextElideMode(elide));
        if (decorated)
            option.features |= QStyleOptionViewItem::HasDecoration;
        ui::CellTextPainter cells;
        {
            // The painter lives only in this block, so it has finished before the pixels are read.
            QPainter painter(&image);
            QCOMPARE(cells.paint(&painter, option), drawn);
        }
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = width; x < image.width(); ++x)
                outside += image.pixel(x, y) != QColor(Qt::white).rgb();
        QCOMPARE(outside, 0);
    }

    // One painter keeps its elided texts: the same text in a narrower cell is elided anew and
    // stays inside it.
    void cellTextElidedPerWidth()
    {
        const QString text = QString::fromUtf8("Transportadora São João de Aferição Ltda ").repeated(3);
        ui::CellTextPainter cells;
        // The widths alternate, so an elided text kept from the 140 wide cell would show up
        // overflowing the next 60 wide one.
        for (int width : {140, 60, 140, 60}) {
            QImage image(300, 24, QImage::Format_ARGB32);
            image.fill(Qt::white);
            const QStyleOptionViewItem option = cellOption(text, width, Qt::ElideRight);
            {
                QPainter painter(&image);
                QVERIFY(cells.paint(&painter, option));
            }
            // The rightmost non-white pixel, or -1 if nothing was drawn.
            int right = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != QColor(Qt::white).rgb())
                        right = qMax(right, x);
            QVERIFY2(right < width, qPrintable(QString::number(right)));
        }
    }

    void dataGridTitlesAndDoubleClick()
    {
        Data d(20);
        ui::DBGrid grid;
        grid.setDataSource(&d.source);
        grid.setColumns({{"ID", "Código", 50}, {"NAME", "Nome", 80}});
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        int clicked = -1, doubles = 0;
        grid.onTitleClick = [&](int column) { clicked = column; };
        grid.onDblClick = [&](QObject*) { ++doubles; };
        // A click on header section 1 reaches onTitleClick with column 1.
        QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(&grid, 1));
        QCOMPARE(clicked, 1);
        grid.setReadOnly(true);
        // The model fetches rows lazily as the view needs them, so the test waits until row 2
        // exists before clicking it.
        QTRY_VERIFY(grid.model()->rowCount() > 2); // the view fetches what it shows
        const QRect cell = grid.visualRect(grid.model()->index(2, 1));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(doubles, 1);
        // The double-click moves the data set to the clicked row; in these tests recNo equals the
        // row index.
        QCOMPARE(d.set->recNo(), 2);
        QCOMPARE(d.set->state(), db::DataSetState::Browse); // read-only: no editor
    }

    void bandedGridShowsBandsPicturesAndFooter()
    {
        Data d(5);
        ui::BandedGrid grid;
        // The tester checks every change the model signals from here on, including those caused by
        // binding the source and the columns.
        QAbstractItemModelTester tester(grid.dataModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setDataSource(&d.source);
        grid.setBands({{"Registro", 150}, {"Resultado", 92}});
        grid.setColumns(bandedColumns());
        grid.setImages({QIcon(), QIcon(), QIcon()});
        grid.resize(400, 250);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.dataModel()->headerData(0, Qt::Horizontal).toString(), QString("Código"));
        QCOMPARE(grid.view()->horizontalHeader()->height() > grid.view()->verticalHeader()->defaultSectionSize(), true);
        QCOMPARE(grid.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The footer shows the record count, here all five rows.
        QCOMPARE(grid.footerText(), QString("5"));
        grid.view()->grab(); // paints bands, pictures and dates without failing
    }

    void bandedGridHeaderClickAndFocusedColumn()
    {
        Data d(5);
        ui::BandedGrid grid;
        grid.setDataSource(&d.source);
        grid.setBands({{"Registro", 150}, {"Resultado", 92}});
        grid.setColumns(bandedColumns());
        grid.resize(400, 250);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        int clicked = -1, focusedAtClick = -1;
        grid.onColumnHeaderClick = [&](int column) {
            clicked = column;
            // focusedColumn is already the clicked column when the handler runs.
            focusedAtClick = grid.focusedColumn();
        };
        QTest::mouseClick(grid.view()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          headerPoint(grid.view(), 3));
        QCOMPARE(clicked, 3);
        QCOMPARE(focusedAtClick, 3);
        grid.setSortOrder(3, ui::SortOrder::Descending);
        QCOMPARE(grid.columns()[3].sortOrder, ui::SortOrder::Descending);
        // Only column 3 carries the new order; the other columns keep None.
        QCOMPARE(grid.columns()[0].sortOrder, ui::SortOrder::None);
        // Following the record both ways.
        d.set->moveBy(3);
        QCOMPARE(grid.view()->currentIndex().row(), 3);
        QTest::keyClick(grid.view(), Qt::Key_Up);
        QCOMPARE(d.set->recNo(), 2);
        int doubles = 0;
        grid.onDblClick = [&](QObject*) { ++doubles; };
        QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {},
                           grid.view()->visualRect(grid.dataModel()->index(1, 0)).center());
        QCOMPARE(doubles, 1);
        QCOMPARE(d.set->recNo(), 1);
    }

    void footerCountsWhatIsFetched()
    {
        Data d(5000);
        ui::BandedGrid grid;
        grid.setDataSource(&d.source);
        grid.setColumns(bandedColumns());
        // With 5000 rows not all have been fetched, and the trailing '+' marks the count as a
        // lower bound; last() fetches the rest, which makes the count exact.
        QVERIFY(grid.footerText().endsWith('+'));
        d.set->last();
        QCOMPARE(grid.footerText(), QString("5000"));
    }

    // The first page fetches the rows it shows, not a fixed batch, and is full.
    void bandedGridFetchesWhatItShows()
    {
        Data d(5000);
        ui::BandedGrid grid;
        QAbstractItemModelTester tester(grid.dataModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setColumns(bandedColumns());
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setDataSource(&d.source);
        QTableView* view = grid.view();
        QTRY_VERIFY(view->rowAt(view->viewport()->height() - 1) >= 0);
        // Rows that fit in the viewport, plus one for a partly visible row.
        const int shown = view->viewport()->height() / view->verticalHeader()->defaultSectionSize() + 1;
        QVERIFY2(d.set->fetched <= shown + 3, qPrintable(QString("%1 fetched, %2 shown").arg(d.set->fetched).arg(shown)));
        // The first page stays below one full fetch batch, so the fetch is sized by the view, not
        // by the batch.
        QVERIFY(d.set->fetched < 1 + data::DataSetModel::FetchBatch);
        view->scrollToBottom();
        QTRY_VERIFY(d.set->fetched > shown + 3); // scrolling fetches on
    }

    void styleSheetsColourTheView()
    {
        const ui::StyleRepository suite = ui::StyleRepository::suite();
        // The suite has 23 style names, and Default and Default2 share one caption.
        QCOMPARE(suite.styleNames().size(), 23);
        QCOMPARE(suite.sheet("Default")->caption, QString("Windows Standard"));
        QCOMPARE(suite.sheet("Default2")->caption, QString("Windows Standard"));
        // A screen's own copy changes without touching the suite's.
        ui::StyleRepository own = suite;
        ui::Style content = *own.style(own.sheet("Default2")->content);
        content.color = Qt::yellow;
        own.setStyle(own.sheet("Default2")->content, content);
        QTableView view;
        ui::applyStyleSheet(&view, own, "Default2");
        QCOMPARE(view.palette().color(QPalette::Base), QColor(Qt::yellow));
        QVERIFY(suite.style(suite.sheet("Default2")->content)->color != QColor(Qt::yellow));
        QTableView untouched;
        const QColor before = untouched.palette().color(QPalette::Base);
        // An unknown sheet name leaves the view's palette as it was.
        ui::applyStyleSheet(&untouched, own, "Nothing");
        QCOMPARE(untouched.palette().color(QPalette::Base), before);
    }

    void controlGridRepeatsThePanel()
    {
        Data d(20);
        ui::ControlGrid grid;
        QAbstractItemModelTester tester(grid.dataModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The edit lives on the grid's panel and shows NAME of the current record; recNo 0 holds
        // "name1".
        auto* edit = new ui::DBEdit(grid.panel());
        edit->setGeometry(4, 2, 100, 22);
        edit->setDataSource(&d.source);
        edit->setDataField("NAME");
        grid.setPanelSize(200, 29);
        // Eight rows of 29 pixels, so a grid 29 * 8 high shows exactly eight panels.
        grid.setRowCount(8);
        grid.setDataSource(&d.source);
        grid.resize(220, 29 * 8);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(edit->text(), QString("name1"));
        QCOMPARE(grid.panel()->y(), 0);
        // A click on the third row makes it current; the live panel moves there.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(150, 29 * 2 + 10));
        QCOMPARE(d.set->recNo(), 2);
        QCOMPARE(edit->text(), QString("name3"));
        QCOMPARE(grid.panel()->y(), 2 * grid.panel()->height());
        // Moving past the last visible row scrolls.
        d.set->moveBy(10);
        // From record 2, moveBy(10) reaches record 12; with eight visible rows it becomes the last
        // of them, so topRow is 12 - 7 = 5.
        QCOMPARE(grid.topRow(), 12 - 7);
        grid.grab();

        // The navigator shares the data source, so its buttons act on the same set: delete removes
        // one record, and insert enters Insert state with the panel still visible.
        ui::DBNavigator navigator;
        navigator.setDataSource(&d.source);
        const int before = d.set->recordCount();
        navigator.deleteButton()->click();
        QCOMPARE(d.set->recordCount(), before - 1);
        navigator.insertButton()->click();
        QCOMPARE(d.set->state(), db::DataSetState::Insert);
        QCOMPARE(grid.panel()->isVisible(), true);
    }
};

QTEST_MAIN(TestGrids)
#include "test_grids.moc"
