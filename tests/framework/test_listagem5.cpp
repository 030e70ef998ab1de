// The default listing on the real engine: columns from the three kinds of grid, alignment by
// field type and grid kind, the switch to landscape, columns left out, the empty listing, the
// logo, and the printed PDF read back with pdftotext.
#include "framework/default_listing.h"
#include "framework/listagem5.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/units.h"
#include "platform/ui/banded_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"
#include "platform/data/formats.h"
#include "suite/sql_vocabulary.h"
#include "tests/support/support_db.h"
#include "tests/support/pdf_text.h"

#include <QRegularExpression>
#include <QTableView>
#include <QtTest>
#include <memory>

using report::units;

namespace {

// The three grid kinds that build() can create. Each data row picks one, so the same listing
// checks run against a data grid, a table view over a dataset model, and a banded grid.
enum class Kind { DBGrid, TableView, Banded };

// One requested grid column, with its width in screen pixels at 96 dpi. The TableView and Banded
// branches of build() read visible; the DBGrid branch does not, so a DBGrid column is always
// shown.
struct Col {
    QString field;
    int width;
    bool visible = true;
};

} // namespace

// Lets QTest::addColumn<Kind> and QFETCH carry Kind through the data tables.
Q_DECLARE_METATYPE(Kind)

class TestListagem5 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void alignment_data();
    void alignment();
    void columnsInOrderWithGridWidths();
    void landscapeOnceAndColumnsLeftOut();
    void visibleColumns_data();
    void visibleColumns();
    void gridWithoutDataSetGivesAnEmptyListing_data();
    void gridWithoutDataSetGivesAnEmptyListing();
    void missingLogoLeavesAnEmptyPicture();
    void threePagesInThePdf();
    void pdfOfAGridReadsItsOwnCursor_data();
    void pdfOfAGridReadsItsOwnCursor();

private:
    // Builds the listing from a grid of the kind over the query, with these columns.
    void build(TF_Listagem5& listing, Kind kind, const QList<Col>& columns);
    // Lists the field names of the detail band's items in band order, which shows which grid
    // columns reached the listing and in what order.
    QStringList detailFields(TF_Listagem5& listing) const;

    // Each test builds these five in init() and cleanup() frees them. The grid refers to the
    // source, the source to the query, and the query to the database over the temporary file.
    std::unique_ptr<testdb::TempDb> m_file;
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<db::DataSource> m_source;
    std::unique_ptr<QWidget> m_grid;
};

void TestListagem5::initTestCase()
{
    // Set once for every test. The printed text expected below uses comma decimals and dd/mm/yyyy
    // dates, such as "0,5" and "02/01/2024 03:04:05".
    data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestListagem5::init()
{
    // A fresh temporary database with 120 item rows per test. With four columns, that many rows
    // fill three printed pages and give written == 120 in the PDF seam test.
    m_file = std::make_unique<testdb::TempDb>(testdb::itemSchema(120));
    m_db = std::make_unique<db::Database>();
    // The query below names the same database, whose parameters come from the temporary file.
    m_db->setDatabaseName(morva::sql::kDataBase);
    m_db->setParams(m_file->params());
    m_query = std::make_unique<db::Query>();
    m_query->setDatabaseName(morva::sql::kDataBase);
    // Opened here so each test starts browsing at the first row of the ordered result.
    m_query->setSqlText("select id, name, price, qty, born, notes from item order by id");
    m_query->open();
    m_source = std::make_unique<db::DataSource>();
    // Every grid kind is bound to this one source, so nulling its dataset affects whichever grid
    // build() makes.
    m_source->setDataSet(m_query.get());
}

void TestListagem5::cleanup()
{
    // Freed in the reverse order of construction, so nothing is destroyed while something still
    // points at it.
    m_grid.reset();
    m_source.reset();
    m_query.reset();
    m_db.reset();
    m_file.reset();
}

void TestListagem5::build(TF_Listagem5& listing, Kind kind, const QList<Col>& columns)
{
    switch (kind) {
    case Kind::DBGrid: {
        // Captions are "T_" plus the field, so the header labels and the PDF text can be matched
        // by name.
        auto* grid = new ui::DBGrid;
        m_grid.reset(grid);
        grid->setDataSource(m_source.get());
        QList<ui::GridColumn> cols;
        for (const Col& c : columns)
            cols.append({c.field, "T_" + c.field, c.width});
        grid->setColumns(cols);
        listing.CriaRelatorio(grid);
        break;
    }
    case Kind::TableView: {
        auto* view = new QTableView;
        m_grid.reset(view);
        // The model is parented to the view and is deleted with it when m_grid is reset.
        auto* model = new data::DataSetModel(view);
        QStringList fields, titles;
        for (const Col& c : columns) {
            fields << c.field;
            titles << "T_" + c.field;
        }
        model->setFieldNames(fields);
        model->setTitles(titles);
        model->setDataSource(m_source.get());
        view->setModel(model);
        for (int i = 0; i < columns.size(); ++i) {
            // Scales the 96-dpi width to the view's logical dpi. For example, 80 at 120 dpi gives
            // qRound(80 * 120 / 96.0) = 100 px.
            view->setColumnWidth(i, qRound(columns[i].width * view->logicalDpiX() / 96.0));
            // Hidden table-view columns are still expected in the listing, as visibleColumns
            // checks.
            view->setColumnHidden(i, !columns[i].visible);
        }
        listing.CriaRelatorio(view);
        break;
    }
    case Kind::Banded: {
        auto* grid = new ui::BandedGrid;
        m_grid.reset(grid);
        grid->setDataSource(m_source.get());
        QList<ui::BandedColumn> cols;
        for (const Col& c : columns) {
            cols.append(ui::BandedColumn("T_" + c.field, c.field, c.width, 0));
            cols.last().visible = c.visible;
        }
        // A single band that holds every column.
        grid->setBands({ui::Band{"Band", 100}});
        grid->setColumns(cols);
        listing.CriaRelatorio(grid);
        break;
    }
    }
}

QStringList TestListagem5::detailFields(TF_Listagem5& listing) const
{
    QStringList out;
    for (const auto& item : listing.DetailBand1->items())
        out << item->fieldName;
    return out;
}

void TestListagem5::alignment_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("alignment");
    // Expected alignment per field and grid kind. The data grid right-aligns only ID, PRICE and
    // QTY, while the table and banded views also right-align NAME and BORN. NOTES is left-aligned
    // in all three.
    const int l = Qt::AlignLeft, r = Qt::AlignRight;
    const struct {
        const char* field;
        int grid, view;
    } cases[] = {{"ID", r, r}, {"PRICE", r, r}, {"QTY", r, r}, {"NAME", l, r}, {"BORN", l, r},
                 {"NOTES", l, l}};
    for (const auto& c : cases) {
        QTest::addRow("data grid, %s", c.field) << Kind::DBGrid << c.field << c.grid;
        QTest::addRow("table view, %s", c.field) << Kind::TableView << c.field << c.view;
        QTest::addRow("banded view, %s", c.field) << Kind::Banded << c.field << c.view;
    }
}

void TestListagem5::alignment()
{
    QFETCH(Kind, kind);
    QFETCH(QString, field);
    TF_Listagem5 listing;
    // A single 80-wide column, so the only detail item and the only header label must both carry
    // the expected alignment.
    build(listing, kind, {{field, 80}});
    QCOMPARE(listing.DetailBand1->items().size(), size_t(1));
    QTEST(int(listing.DetailBand1->items()[0]->alignment), "alignment");
    QTEST(int(listing.ColumnHeaderBand1->items()[0]->alignment), "alignment");
}

void TestListagem5::columnsInOrderWithGridWidths()
{
    TF_Listagem5 listing;
    // The columns are given out of field order, to show that the listing follows the grid's order
    // and not the query's.
    build(listing, Kind::DBGrid, {{"NAME", 100}, {"ID", 49}, {"BORN", 74}});
    QCOMPARE(detailFields(listing), QStringList({"NAME", "ID", "BORN"}));
    const auto& labels = listing.ColumnHeaderBand1->items();
    const auto& texts = listing.DetailBand1->items();
    const double widths[] = {100, 49, 74};
    for (int i = 0; i < 3; ++i) {
        // units() converts the grid's pixel width into report units, and each detail text must
        // match its header label's width and left edge.
        QCOMPARE(labels[i]->width, units(widths[i]));
        QCOMPARE(texts[i]->width, labels[i]->width);
        QCOMPARE(texts[i]->left, labels[i]->left);
        QVERIFY(labels[i]->bold);
        QVERIFY(!labels[i]->autoSize && !texts[i]->autoSize);
        // Strictly greater, so adjacent columns neither touch nor overlap.
        if (i > 0)
            QVERIFY(labels[i]->left > labels[i - 1]->left + labels[i - 1]->width);
    }
    QCOMPARE(labels[0]->caption, QString("T_NAME"));
    // 100 + 49 + 74 = 223 fits the portrait band, so the orientation stays portrait.
    QCOMPARE(listing.Report().orientation(), report::Orientation::Portrait);
}

void TestListagem5::landscapeOnceAndColumnsLeftOut()
{
    TF_Listagem5 listing;
    // Taken before build(), so the header items' shift on landscape can be measured.
    const double label5 = listing.QRLabel5->left, sys1 = listing.QRSysData1->left,
                 label6 = listing.QRLabel6->left, sys2 = listing.QRSysData2->left;
    // 400 + 400 passes the portrait band (718): landscape (1047). 300 more still fits; the
    // fourth column (200) does not and is left out, the fifth (20) fits again.
    build(listing, Kind::DBGrid,
          {{"ID", 400}, {"NAME", 400}, {"PRICE", 200}, {"QTY", 250}, {"BORN", 20}});
    // Running widths are 400, 800 (past the 718 portrait band, so landscape), then 1000. QTY would
    // raise the total to 1250, beyond 1047, so it is skipped, and BORN's 20 still fits.
    QCOMPARE(listing.Report().orientation(), report::Orientation::Landscape);
    QCOMPARE(detailFields(listing), QStringList({"ID", "NAME", "PRICE", "BORN"}));
    QCOMPARE(listing.ColumnHeaderBand1->items().size(), size_t(4));
    // Moved once, not once per column that passed the portrait width.
    QCOMPARE(listing.QRLabel5->left, label5 + units(328));
    QCOMPARE(listing.QRSysData1->left, sys1 + units(328));
    QCOMPARE(listing.QRLabel6->left, label6 + units(328));
    QCOMPARE(listing.QRSysData2->left, sys2 + units(328));
    // Converted back with toUnits, so the moved left edge reads as 393 + 328 in the same units as
    // the band widths.
    QCOMPARE(qRound(report::toUnits(listing.QRLabel5->left)), 393 + 328);
}

void TestListagem5::visibleColumns_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("fields");
    // The banded grid prints only visible columns, while the table view prints hidden ones too.
    QTest::newRow("banded view prints visible columns") << Kind::Banded << QStringList{"ID", "BORN"};
    QTest::newRow("table view prints hidden columns") << Kind::TableView
                                                      << QStringList{"ID", "NAME", "BORN"};
}

void TestListagem5::visibleColumns()
{
    QFETCH(Kind, kind);
    TF_Listagem5 listing;
    // NAME is the hidden column here.
    build(listing, kind, {{"ID", 50}, {"NAME", 80, false}, {"BORN", 70}});
    QTEST(detailFields(listing), "fields");
}

void TestListagem5::gridWithoutDataSetGivesAnEmptyListing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("data grid") << Kind::DBGrid;
    QTest::newRow("table view") << Kind::TableView;
    QTest::newRow("banded view") << Kind::Banded;
}

void TestListagem5::gridWithoutDataSetGivesAnEmptyListing()
{
    QFETCH(Kind, kind);
    // The grid keeps its data source, but the source has no dataset, so there are no fields to
    // list.
    m_source->setDataSet(nullptr);
    TF_Listagem5 listing;
    build(listing, kind, {{"ID", 50}, {"NAME", 80}});
    QVERIFY(listing.DetailBand1->items().empty());
    QVERIFY(listing.ColumnHeaderBand1->items().empty());
    // With no dataset the report has nothing to iterate, yet it still prints its frame.
    QVERIFY(!listing.Report().dataSet);
    QTemporaryDir dir;
    listing.SaveToPdf(dir.filePath("empty.pdf"));
    const QString text = teste::pdfText(dir.filePath("empty.pdf"));
    QVERIFY(text.contains("Página:"));
    // pdftotext ends each page with a form feed, so one form feed means one page.
    QCOMPARE(text.count(QChar('\f')), 1); // one page
}

void TestListagem5::missingLogoLeavesAnEmptyPicture()
{
    // The test database has no company table: LogotipoEmpresa fails, the report prints.
    TF_Listagem5 listing;
    build(listing, Kind::DBGrid, {{"NAME", 80}});
    QTemporaryDir dir;
    listing.SaveToPdf(dir.filePath("l.pdf"));
    // The image's tag and its empty picture are what the failed logo lookup leaves behind, and
    // printing still proceeds to the rows.
    QCOMPARE(listing.QRImage1->tag, 1);
    QVERIFY(listing.QRImage1->picture.isNull());
    QVERIFY(teste::pdfText(dir.filePath("l.pdf")).contains("item1"));
}

void TestListagem5::threePagesInThePdf()
{
    TF_Listagem5 listing;
    // 60 + 120 + 80 + 120 = 380 stays portrait, and 120 rows of this width take exactly three
    // pages.
    build(listing, Kind::DBGrid, {{"ID", 60}, {"NAME", 120}, {"PRICE", 80}, {"BORN", 120}});
    listing.QRLabel1->caption = "Listagem de Itens";
    QTemporaryDir dir;
    listing.SaveToPdf(dir.filePath("l.pdf"));
    const QString text = teste::pdfText(dir.filePath("l.pdf"));
    // SkipEmptyParts drops the empty piece after the final form feed, so three pages give three
    // strings.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString& page = pages[i];
        QVERIFY2(page.contains("Listagem de Itens"), qPrintable(page.left(400)));
        QVERIFY(page.contains("T_ID") && page.contains("T_NAME") && page.contains("T_BORN"));
        QVERIFY(page.contains("MORVA - Sistemas Corporativos"));
        QVERIFY(page.contains("Emissão:"));
        // The footer's last line: "Página:" and the page number at the right.
        const QRegularExpression pageNo(QString("Página:\\s+%1\\s*$").arg(i + 1),
                                        QRegularExpression::MultilineOption);
        QVERIFY2(pageNo.match(page).hasMatch(), qPrintable(page.right(300)));
    }
    // The rows in order: the first on page 1, the last on page 3; numbers as the screen shows
    // them (right-justified under their caption), dates in dd/mm/yyyy.
    QVERIFY(pages[0].contains(QRegularExpression("\\b1\\s+item1\\s+0,5\\s+02/01/2024 03:04:05")));
    // The last row is on page 3 only, which shows the rows stay in order across pages.
    QVERIFY(pages[2].contains("item120"));
    QVERIFY(!pages[1].contains("item120"));
}

// The PDF seam reads the grid's statement again through a forward-only cursor of its own: the
// grid fetches no more rows than it had and stays on its record. A grid whose rows differ from
// what the statement gives (an edit under way, changes not applied) is read as it is.
void TestListagem5::pdfOfAGridReadsItsOwnCursor_data()
{
    // "" browses, "edit" leaves the record in edit state, and "cached" posts the change into the
    // cache without applying it.
    QTest::addColumn<QString>("change"); // "", "edit", "cached"
    QTest::addColumn<bool>("gridRead");
    QTest::newRow("browsing") << QString() << false;
    QTest::newRow("an edit under way") << QString("edit") << true;
    QTest::newRow("changes not applied") << QString("cached") << true;
}

void TestListagem5::pdfOfAGridReadsItsOwnCursor()
{
    QFETCH(QString, change);
    QFETCH(bool, gridRead);
    m_query->close();
    // Cached updates can only be switched on while the query is closed, hence the close and
    // reopen.
    m_query->setCachedUpdates(true); // editable without an update object
    m_query->open();
    // From row 1 to row 5 (ID 5), which recNo reports as 4 and the last check reads back as the
    // fifth printed row.
    m_query->moveBy(4);
    if (!change.isEmpty()) {
        m_query->edit();
        m_query->fieldByName("NAME").setAsString("editado");
        if (change == "cached")
            m_query->post();
    }
    auto* grid = new ui::DBGrid;
    m_grid.reset(grid);
    grid->setDataSource(m_source.get());
    grid->setColumns({{"ID", "T_ID", 60}, {"NAME", "T_NAME", 120}});
    // The count before printing, less than 120 because the grid has not fetched every row yet.
    const int fetched = m_query->fetchedCount();
    QVERIFY(fetched < 120);

    QTemporaryDir dir;
    const QString path = dir.filePath("l.pdf");
    int written = 0;
    morva::framework::PedidoListagem pedido;
    pedido.grade = grid;
    pedido.titulo = "Itens";
    // listagemEmPdf returns a callable that prints the request to the path and stores the number
    // of rows written into written.
    morva::framework::listagemEmPdf(path, &written)(pedido);
    QCOMPARE(written, 120);
    // While browsing, the rows come from a separate cursor, so the query's fetch count is
    // unchanged. With a pending change the grid itself is read to the end.
    QCOMPARE(m_query->fetchedCount(), gridRead ? 120 : fetched);
    // Printing returns the grid to its record and keeps its state, so an edit under way survives
    // the PDF.
    QCOMPARE(m_query->recNo(), 4);
    QCOMPARE(m_query->state(), change == "edit" ? db::DataSetState::Edit : db::DataSetState::Browse);

    const QString text = teste::pdfText(path);
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    // Only ID and NAME are listed, so each row line is the ID followed by the name.
    QVERIFY(pages[0].contains(QRegularExpression("^\\s*1\\s+item1$", QRegularExpression::MultilineOption)));
    QVERIFY(pages[2].contains(QRegularExpression("^\\s*120\\s+item120$", QRegularExpression::MultilineOption)));
    const QRegularExpression fifth("^\\s*5\\s+(\\S+)$", QRegularExpression::MultilineOption);
    // The fifth row shows the unapplied name only when the grid itself was read.
    QCOMPARE(fifth.match(pages[0]).captured(1), gridRead ? QString("editado") : QString("item5"));
}

QTEST_MAIN(TestListagem5)
#include "test_listagem5.moc"
