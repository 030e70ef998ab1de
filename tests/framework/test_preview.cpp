// The report viewer on a three-page listing of the real engine: opening on page 1 with the
// pages generated, the page box's keys, typing a page number, the zoom list, the status line,
// printing, the menu short-cuts and Esc.
#include "framework/listagem5.h"
#include "framework/num_edit.h"
#include "framework/preview.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/report/pages.h"
#include "platform/ui/db_grid.h"
#include "platform/data/formats.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"
#include "suite/sql_vocabulary.h"
#include "tests/support/support_db.h"
#include "tests/support/pdf_text.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <memory>

// Registers report::Zoom with the meta-type system so zoomList_data can declare a column of it and
// QTEST can compare the viewer's zoom against it.
Q_DECLARE_METATYPE(report::Zoom)

namespace {

// Positions of the viewer's vertical scroll bar. scrollTo only ever sets Top, Bottom or the
// middle; the offset values exist only as outcomes read through expected(), ten single steps for
// the page keys and one for the arrows.
enum At { Top, Bottom, Middle, MiddleDown10, MiddleUp10, MiddleDown1, MiddleUp1 };

// Counts each form-feed in the text extracted from the PDF as one page; printing expects three for
// the three-page listing.
int pdfPages(const QString& pdf)
{
    return int(teste::pdfText(pdf).count(QChar('\f')));
}

} // namespace

// Each test function gets a fresh database, grid and listing from init(), and opens its own
// preview on that listing's report.
class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensOnPageOneWithThePagesGenerated();
    void generatesWhenAnotherControlHasTheFocus();
    void keys_data();
    void keys();
    void typedPageAndEnter_data();
    void typedPageAndEnter();
    void navigationButtons();
    void zoomList_data();
    void zoomList();
    void menuShortCutsFocus();
    void printing_data();
    void printing();
    void escCloses();

private:
    TF_Preview* open();
    void scrollTo(At at);
    int expected(At at) const;

    // init() builds these members in declaration order and cleanup() releases them in the reverse
    // order, the preview first.
    std::unique_ptr<testdb::TempDb> m_file;
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<db::DataSource> m_source;
    std::unique_ptr<ui::DBGrid> m_grid;
    std::unique_ptr<TF_Listagem5> m_listing;
    // Not owned by a smart pointer: the form comes out of createForm() released and is destroyed
    // through free() in cleanup(); it is left null whenever a test never creates a form.
    TF_Preview* m_preview = nullptr;
    // Half of the scroll bar's maximum at the zoom in force when it was last measured; keys()
    // measures it again after switching to 150 %.
    int m_middle = 0;
};

void TestPreview::initTestCase()
{
    // Set once for the whole run, before any report is built, so every test formats values under
    // the Brazilian Portuguese locale.
    data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestPreview::init()
{
    m_file = std::make_unique<testdb::TempDb>(testdb::itemSchema(120));
    m_db = std::make_unique<db::Database>();
    // The query below is pointed at the same kDataBase name, so the database is named and given
    // the temporary file's parameters before the query is opened.
    m_db->setDatabaseName(morva::sql::kDataBase);
    m_db->setParams(m_file->params());
    m_query = std::make_unique<db::Query>();
    m_query->setDatabaseName(morva::sql::kDataBase);
    m_query->setSqlText("select id, name, price from item order by id");
    m_query->open();
    m_source = std::make_unique<db::DataSource>();
    m_source->setDataSet(m_query.get());
    m_grid = std::make_unique<ui::DBGrid>();
    m_grid->setDataSource(m_source.get());
    m_grid->setColumns({{"ID", "Código", 60}, {"NAME", "Nome", 150}, {"PRICE", "Preço", 80}});
    m_listing = std::make_unique<TF_Listagem5>();
    // Builds the listing's report from the grid's columns and data; the preview gets it later
    // through Report().
    m_listing->CriaRelatorio(m_grid.get());
}

// Runs after every test function, including ones that never opened a preview.
void TestPreview::cleanup()
{
    if (m_preview)
        m_preview->free();
    m_preview = nullptr;
    // The print hook installed by printing() captures that test's locals by reference, so it must
    // be removed before they go out of scope.
    report::setPrintDialog(nullptr);
    // The listing goes only after the preview that showed its report has been freed.
    m_listing.reset();
    m_grid.reset();
    m_source.reset();
    m_query.reset();
    m_db.reset();
    m_file.reset();
}

// Returns null when the window never becomes active or the pages are not complete within 10 s, so
// each caller wraps it in QVERIFY. It polls every 10 ms until pages() exists and reports
// complete().
TF_Preview* TestPreview::open()
{
    m_preview = ui::createForm<TF_Preview>().release();
    m_preview->ppViewer1->setReport(&m_listing->Report());
    m_preview->show();
    m_preview->activateWindow();
    if (!QTest::qWaitForWindowActive(m_preview))
        return nullptr;
    QElapsedTimer clock;
    clock.start();
    while (!(m_preview->ppViewer1->pages() && m_preview->ppViewer1->pages()->complete())) {
        if (clock.elapsed() > 10000)
            return nullptr;
        QTest::qWait(10);
    }
    // Measured only after generation, because the scroll range depends on the laid-out page at the
    // current zoom.
    m_middle = m_preview->ppViewer1->verticalScrollBar()->maximum() / 2;
    return m_preview;
}

// Every At value other than Top and Bottom puts the bar at m_middle; the offset values are never
// start positions.
void TestPreview::scrollTo(At at)
{
    QScrollBar* v = m_preview->ppViewer1->verticalScrollBar();
    v->setValue(at == Top ? 0 : at == Bottom ? v->maximum() : m_middle);
}

// Gives the value the scroll bar should hold for each position. For example, with m_middle 500 and
// a single step of 20, MiddleDown10 gives 700 and MiddleUp1 gives 480.
int TestPreview::expected(At at) const
{
    QScrollBar* v = m_preview->ppViewer1->verticalScrollBar();
    const int step = v->singleStep();
    switch (at) {
    case Top: return 0;
    case Bottom: return v->maximum();
    case Middle: return m_middle;
    case MiddleDown10: return m_middle + 10 * step;
    case MiddleUp10: return m_middle - 10 * step;
    case MiddleDown1: return m_middle + step;
    case MiddleUp1: return m_middle - step;
    }
    // Reached only for a value outside the enum; every keys row passes one of the seven values.
    return -1;
}

void TestPreview::opensOnPageOneWithThePagesGenerated()
{
    QVERIFY(open());
    TF_Preview* p = m_preview;
    QVERIFY(p->executed());
    QCOMPARE(p->caption(), QString("Visualização"));
    QCOMPARE(p->ppViewer1->pageCount(), 3);
    QCOMPARE(p->ppViewer1->absolutePageNo(), 1);
    QCOMPARE(p->NumEdit1->value(), 1.0);
    QCOMPARE(p->AdrockComboBox1->currentIndex(), 0);
    QCOMPARE(p->ppViewer1->zoom(), report::Zoom::PageWidth);
    QCOMPARE(p->L_Status->text(), QString("Página 1 de 3"));
    // After opening, the page box holds the focus.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->NumEdit1));
    // The page width fills the viewer, so the page scrolls.
    QVERIFY(p->ppViewer1->verticalScrollBar()->maximum() > 0);
}

// With the page box disabled it can never take the focus, so this shows that the pages are
// generated whatever control is focused. QTRY waits because open()'s polling is not used here.
void TestPreview::generatesWhenAnotherControlHasTheFocus()
{
    m_preview = ui::createForm<TF_Preview>().release();
    m_preview->NumEdit1->setEnabled(false); // the page box never gets the focus
    m_preview->ppViewer1->setReport(&m_listing->Report());
    m_preview->show();
    QTRY_VERIFY(m_preview->executed());
    QVERIFY(QApplication::focusWidget() != m_preview->NumEdit1);
    QTRY_COMPARE(m_preview->ppViewer1->pageCount(), 3);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
}

// The columns are plain ints, so At values, Qt keys and modifier flags travel through QFETCH and
// are cast back in keys().
void TestPreview::keys_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<int>("atAfter");
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    // Page Down and Page Up change page only at the bottom or the top, land on the opposite end of
    // the new page, and do nothing past the first or last page.
    QTest::newRow("Page Down at the bottom: top of the next page")
        << 1 << int(Bottom) << int(Qt::Key_PageDown) << none << 2 << int(Top);
    QTest::newRow("Page Down above the bottom: ten steps")
        << 1 << int(Middle) << int(Qt::Key_PageDown) << none << 1 << int(MiddleDown10);
    QTest::newRow("Page Down at the bottom of the last page")
        << 3 << int(Bottom) << int(Qt::Key_PageDown) << none << 3 << int(Bottom);
    QTest::newRow("Page Up at the top: bottom of the previous page")
        << 2 << int(Top) << int(Qt::Key_PageUp) << none << 1 << int(Bottom);
    QTest::newRow("Page Up below the top: ten steps")
        << 2 << int(Middle) << int(Qt::Key_PageUp) << none << 2 << int(MiddleUp10);
    QTest::newRow("Page Up at the top of the first page")
        << 1 << int(Top) << int(Qt::Key_PageUp) << none << 1 << int(Top);
    QTest::newRow("Down") << 2 << int(Middle) << int(Qt::Key_Down) << none << 2 << int(MiddleDown1);
    QTest::newRow("Up") << 2 << int(Middle) << int(Qt::Key_Up) << none << 2 << int(MiddleUp1);
    QTest::newRow("Home") << 2 << int(Middle) << int(Qt::Key_Home) << none << 2 << int(Top);
    QTest::newRow("End") << 2 << int(Middle) << int(Qt::Key_End) << none << 2 << int(Bottom);
    // The Ctrl+Home and Ctrl+End rows give Middle as the position afterwards, so keys() checks
    // only their page, not where they scrolled.
    QTest::newRow("Ctrl+Home") << 3 << int(Middle) << int(Qt::Key_Home) << ctrl << 1 << int(Middle);
    QTest::newRow("Ctrl+End") << 1 << int(Middle) << int(Qt::Key_End) << ctrl << 3 << int(Middle);
    // With Shift added, End only scrolls to the bottom of the current page and the page stays at
    // 1.
    QTest::newRow("Ctrl+Shift+End is not Ctrl+End")
        << 1 << int(Middle) << int(Qt::Key_End) << int(ctrl | Qt::ShiftModifier) << 1 << int(Bottom);
}

void TestPreview::keys()
{
    QFETCH(int, page);
    QFETCH(int, at);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(open());
    // At 150 % the page is tall enough for ten steps either way from its middle.
    m_preview->AdrockComboBox1->setCurrentIndex(8);
    m_middle = m_preview->ppViewer1->verticalScrollBar()->maximum() / 2;
    // Guarantees MiddleDown10 and MiddleUp10 lie inside the scroll range, so those expected values
    // are never clipped at an end.
    QVERIFY(m_middle > 10 * m_preview->ppViewer1->verticalScrollBar()->singleStep());
    // The page is chosen first and the scroll position set after it, so the key starts from
    // exactly the position asked for.
    m_preview->ppViewer1->gotoPage(page);
    scrollTo(At(at));
    // The key goes to the page box, so it is the form's handling of keys in that box that moves
    // the viewer.
    m_preview->setActiveControl(m_preview->NumEdit1);
    QTest::keyClick(m_preview->NumEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QFETCH(int, pageAfter);
    QFETCH(int, atAfter);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), pageAfter);
    // The page box is expected to follow the viewer's page after every key.
    QCOMPARE(m_preview->NumEdit1->value(), double(pageAfter));
    // Middle as the position afterwards means "not checked".
    if (atAfter != Middle)
        QCOMPARE(m_preview->ppViewer1->verticalScrollBar()->value(), expected(At(atAfter)));
}

// A number past the last page stops at page 3, and 0 goes to page 1.
void TestPreview::typedPageAndEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("past the end") << "9" << 3;
    QTest::newRow("0") << "0" << 1;
}

void TestPreview::typedPageAndEnter()
{
    QFETCH(QString, typed);
    QVERIFY(open());
    m_preview->setActiveControl(m_preview->NumEdit1);
    // Selecting first makes the typed digits replace the "1" already in the box.
    m_preview->NumEdit1->selectAll();
    QTest::keyClicks(m_preview->NumEdit1, typed);
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Return);
    // QTEST compares against the current row's "page" column; the page box must hold the same
    // number.
    QTEST(m_preview->ppViewer1->absolutePageNo(), "page");
    QTEST(int(m_preview->NumEdit1->value()), "page");
}

// Starting on page 1, the expected pages are: three clicks of SpeedButton5 give 2, 3 and still 3
// at the end. SpeedButton4 then gives 2, SpeedButton3 gives 1, SpeedButton4 stays at 1, and
// SpeedButton6 jumps to 3. Page box and status line must agree after each click.
void TestPreview::navigationButtons()
{
    QVERIFY(open());
    TF_Preview* p = m_preview;
    const struct {
        ui::SpeedButton* button;
        int page;
    } clicks[] = {{p->SpeedButton5, 2}, {p->SpeedButton5, 3}, {p->SpeedButton5, 3},
                  {p->SpeedButton4, 2}, {p->SpeedButton3, 1}, {p->SpeedButton4, 1},
                  {p->SpeedButton6, 3}};
    for (const auto& c : clicks) {
        c.button->click();
        QCOMPARE(p->ppViewer1->absolutePageNo(), c.page);
        QCOMPARE(p->NumEdit1->value(), double(c.page));
        QCOMPARE(p->L_Status->text(), QString("Página %1 de 3").arg(c.page));
    }
}

void TestPreview::zoomList_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<report::Zoom>("zoom");
    QTest::addColumn<int>("percentage");
    const char* texts[] = {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%",
                           "50%", "75%", "100%", "150%"};
    // A percentage of 0 marks the two fit modes, whose zoomPercentage is not checked; "Tamanho
    // Normal" expects 100 like "100%".
    const int percent[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
    // Nine entries, matching both arrays and the count checked in zoomList().
    for (int i = 0; i < 9; ++i)
        QTest::newRow(texts[i]) << i << QString::fromUtf8(texts[i])
                                << (i == 0 ? report::Zoom::PageWidth
                                    : i == 1 ? report::Zoom::WholePage
                                             : report::Zoom::Percentage)
                                << percent[i];
}

void TestPreview::zoomList()
{
    QFETCH(int, index);
    QVERIFY(open());
    // The list must hold exactly these nine entries, in this order.
    QCOMPARE(m_preview->AdrockComboBox1->count(), 9);
    QTEST(m_preview->AdrockComboBox1->itemText(index), "text");
    m_preview->setActiveControl(m_preview->AdrockComboBox1);
    // Away and back, so that even the first entry is a change.
    m_preview->AdrockComboBox1->setCurrentIndex(index == 8 ? 7 : 8);
    m_preview->AdrockComboBox1->setCurrentIndex(index);
    QTEST(m_preview->ppViewer1->zoom(), "zoom");
    QFETCH(int, percentage);
    // Only a non-zero percentage from the data is compared.
    if (percentage)
        QCOMPARE(m_preview->ppViewer1->zoomPercentage(), percentage);
    // Choosing a zoom gives the focus back to the page box.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_preview->NumEdit1));
}

void TestPreview::menuShortCutsFocus()
{
    QVERIFY(open());
    // The short-cuts are sent to the form, not to a control: Ctrl+Z moves the focus to the zoom
    // list and Ctrl+G moves it back to the page box.
    QTest::keyClick(m_preview, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_preview->AdrockComboBox1));
    QTest::keyClick(m_preview, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_preview->NumEdit1));
}

void TestPreview::printing_data()
{
    QTest::addColumn<bool>("byShortCut");
    QTest::addColumn<bool>("accept");
    // The button and Ctrl+P must take the same path; the last row cancels the dialog.
    QTest::newRow("button") << false << true;
    QTest::newRow("Ctrl+P") << true << true;
    QTest::newRow("cancelled") << false << false;
}

void TestPreview::printing()
{
    QFETCH(bool, byShortCut);
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString out = dir.filePath("printed.pdf");
    int asked = 0;
    // Replaces the print dialog: it counts each call, sends the output to a PDF inside the
    // temporary directory, and accepts or cancels as the row says. cleanup() removes it again.
    report::setPrintDialog([&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return accept;
    });
    QVERIFY(open());
    m_preview->ppViewer1->gotoPage(2);
    if (byShortCut)
        QTest::keyClick(m_preview, Qt::Key_P, Qt::ControlModifier);
    else
        m_preview->B_Imprime->click();
    // Exactly one dialog per print request, on either path.
    QCOMPARE(asked, 1);
    // A cancelled dialog must produce no file.
    QCOMPARE(QFile::exists(out), accept);
    if (accept)
        QCOMPARE(pdfPages(out), 3);
    // The viewer stays where it was.
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 2);
}

// Execute() is used here instead of open(), and the timers fire while it runs, which is how Esc
// gets pressed from inside it.
void TestPreview::escCloses()
{
    m_preview = ui::createForm<TF_Preview>().release();
    bool sawPages = false;
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, [&] {
        // Ticks before the form is shown and executed do nothing; after that, each tick records
        // whether pages exist and sends Esc to whatever widget has the focus.
        if (!m_preview->isVisible() || !m_preview->executed())
            return;
        sawPages = m_preview->ppViewer1->pageCount() >= 1;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    poll.start();
    // If Esc never closes the form, this closes it after 10 s so that Execute returns and the
    // checks below fail instead of hanging.
    QTimer::singleShot(10000, [&] { m_preview->close(); }); // give-up
    m_preview->Execute(&m_listing->Report());
    // Stopped before the test returns, because its handler captures this function's locals.
    poll.stop();
    QVERIFY(sawPages);
    QVERIFY(!m_preview->isVisible());
}

// A full QApplication is needed because the tests show and focus real widgets.
QTEST_MAIN(TestPreview)
#include "test_preview.moc"
