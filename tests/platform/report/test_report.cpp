// The report layer: items placed at run time, lazy page layout, the page count, stretching
// memos, the empty report and the header and footer options, value formats, PDF output.
#include "tests/support/support_ui.h"

#include "platform/report/output.h"
#include "platform/report/pages.h"
#include "platform/report/report.h"
#include "platform/report/units.h"
#include "platform/data/formats.h"
#include "tests/support/pdf_text.h"

#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace report;
using teste::pdfText;

namespace {

// A listing of the item set: header, column header, detail with ID and NAME, footer with the
// page number and count. Each band counts its prints per page.
struct Listing {
    std::unique_ptr<testui::MemorySet> data;
    Report report;
    Band *header, *columns, *detail, *footer;
    QMap<QString, QList<int>> printed; // band name -> pages it printed on
    int page = 0;

    explicit Listing(int rows) : data(testui::itemSet(rows))
    {
        data->open();
        report.dataSet = data.get();
        header = report.addBand(BandKind::PageHeader, "header", 20);
        columns = report.addBand(BandKind::ColumnHeader, "columns", 6);
        detail = report.addBand(BandKind::Detail, "detail", 5);
        footer = report.addBand(BandKind::PageFooter, "footer", 8);
        Item* title = header->add(ItemKind::Label, "title");
        title->caption = "Listagem de Itens";
        for (const char* f : {"ID", "NAME"}) {
            Item* t = detail->add(ItemKind::DBText, QString(f), 30, 5);
            t->fieldName = f;
            t->autoSize = false;
        }
        Item* n = footer->add(ItemKind::SysData, "page");
        n->sysData = SysData::PageNumberOfCount;
        for (Band* b : {header, columns, detail, footer})
            b->beforePrint = [this](Band& b) { printed[b.name()].append(page); };
    }

    void paintAll(Pages& pages)
    {
        pages.layoutAll();
        for (page = 1; page <= pages.count(); ++page) {
            QPicture picture;
            QPainter painter(&picture);
            pages.paint(painter, page);
        }
    }
};

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void itemsAddedAtRunTimeGoToTheRight();
    void firstPageWithoutLayingOutTheRest();
    void pageCountFillsIn();
    void bandsPerPage_data();
    void bandsPerPage();
    void memoStretchesItsBandAndKeepsEmptyLines();
    void landscapeSwapsTheSheet();
    void formats_data();
    void formats();
    void pdfKeepsTextAndEmbedsTheFont();
    void aFileTakesTheRowsAPageAtATime_data();
    void aFileTakesTheRowsAPageAtATime();
    void unwritablePdfIsAnError();
    void headerEventFillsAnItemOfTheFooter();
};

void TestReport::initTestCase()
{
    data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestReport::itemsAddedAtRunTimeGoToTheRight()
{
    Report r;
    Band* b = r.addBand(BandKind::Detail, "d", 5);
    Item* a = b->add(ItemKind::Label, "a", 20);
    Item* c = b->add(ItemKind::Label, "c", 30);
    QCOMPARE(a->left, 0.0);
    QCOMPARE(c->left, 20 + Band::kGapMm);
    // A freed item leaves room: the next one goes after the last that remains.
    b->remove(c);
    Item* d = b->add(ItemKind::Label, "d", 10);
    QCOMPARE(d->left, 20 + Band::kGapMm);
    QCOMPARE(b->items().size(), size_t(2));
}

void TestReport::firstPageWithoutLayingOutTheRest()
{
    Listing l(100000);
    Pages pages(l.report);
    QVERIFY(pages.ensure(1));
    QCOMPARE(pages.count(), 1);
    QVERIFY(!pages.complete());
    QVERIFY2(l.data->fetched < 1000, qPrintable(QString::number(l.data->fetched)));
    // The data set stays where it was: the grid on it keeps its current record.
    QCOMPARE(l.data->recNo(), 0);
}

void TestReport::pageCountFillsIn()
{
    Listing l(200);
    Pages pages(l.report);
    pages.ensure(1);
    QVERIFY(!pages.complete());
    pages.layoutAll();
    QVERIFY(pages.complete());
    // 200 rows at 5 mm between 10 mm margins, a 20 + 6 mm header and an 8 mm footer.
    const int perPage = int((297 - 20 - 20 - 6 - 8) / 5.0);
    QCOMPARE(pages.count(), (200 + perPage - 1) / perPage);
    QVERIFY(!pages.ensure(pages.count() + 1));
}

void TestReport::bandsPerPage_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("firstPageHeader");
    QTest::addColumn<bool>("lastPageFooter");
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<QList<int>>("headerPages");
    QTest::addColumn<QList<int>>("footerPages");
    QTest::addColumn<int>("details");
    QTest::newRow("two pages") << 60 << true << true << true << QList<int>{1, 2} << QList<int>{1, 2} << 60;
    QTest::newRow("no first header") << 60 << false << true << true << QList<int>{2} << QList<int>{1, 2} << 60;
    QTest::newRow("no last footer") << 60 << true << false << true << QList<int>{1, 2} << QList<int>{1} << 60;
    QTest::newRow("empty, printed") << 0 << true << true << true << QList<int>{1} << QList<int>{1} << 0;
    QTest::newRow("empty, not printed") << 0 << true << true << false << QList<int>{} << QList<int>{} << 0;
}

void TestReport::bandsPerPage()
{
    QFETCH(int, rows);
    Listing l(rows);
    QFETCH(bool, firstPageHeader);
    QFETCH(bool, lastPageFooter);
    QFETCH(bool, printIfEmpty);
    l.report.firstPageHeader = firstPageHeader;
    l.report.lastPageFooter = lastPageFooter;
    l.report.printIfEmpty = printIfEmpty;
    Pages pages(l.report);
    l.paintAll(pages);
    QTEST(l.printed.value("header"), "headerPages");
    QTEST(l.printed.value("footer"), "footerPages");
    QTEST(int(l.printed.value("detail").size()), "details");
}

void TestReport::memoStretchesItsBandAndKeepsEmptyLines()
{
    auto data = std::make_unique<testui::MemorySet>(
        std::vector<testui::MemorySet::Column>{{"NOTES", db::FieldType::Memo}},
        std::vector<std::vector<QVariant>>{{QString("one")}, {QString("a\n\n\n\nb")}, {QVariant()}});
    data->open();
    Report r;
    r.dataSet = data.get();
    Band* detail = r.addBand(BandKind::Detail, "d", 3);
    Item* memo = detail->add(ItemKind::Memo, "m", 100, 3);
    memo->fieldName = "NOTES";
    const double line = memo->metrics().lineSpacing() * 25.4 / kDotsPerInch;
    // Room for one line and five lines, not for the empty memo's 3 mm besides: the five-line
    // memo keeps its three empty lines and stretches the band, so the third row goes over.
    r.page.heightMm = r.page.topMm + r.page.bottomMm + 6 * line + 1;
    Pages pages(r);
    pages.layoutAll();
    QCOMPARE(pages.count(), 2);
    // Without the empty lines all three rows fit one page.
    data->close();
    data = std::make_unique<testui::MemorySet>(
        std::vector<testui::MemorySet::Column>{{"NOTES", db::FieldType::Memo}},
        std::vector<std::vector<QVariant>>{{QString("one")}, {QString("a\nb")}, {QVariant()}});
    data->open();
    r.dataSet = data.get();
    Pages fewer(r);
    fewer.layoutAll();
    QCOMPARE(fewer.count(), 1);
}

void TestReport::landscapeSwapsTheSheet()
{
    Report r;
    QCOMPARE(r.bandWidth(), 190.0);
    r.setOrientation(Orientation::Landscape);
    QCOMPARE(r.pageWidth(), 297.0);
    QCOMPARE(r.pageHeight(), 210.0);
    QCOMPARE(r.bandWidth(), 277.0);
    // The designed reports' 718 report units are the portrait band.
    QCOMPARE(qRound(toUnits(190)), 718);
}

void TestReport::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    const int f = int(db::FieldType::Float), s = int(db::FieldType::String),
              d = int(db::FieldType::DateTime);
    QTest::newRow("temperature") << QVariant(-18.25) << f << "0.0 Cº" << "-18,3 Cº";
    QTest::newRow("zero decimals") << QVariant(2.5) << f << "0" << "3";
    QTest::newRow("grouped") << QVariant(1234567.891) << f << "#,##0.00" << "1.234.567,89";
    QTest::newRow("no format") << QVariant(3.5) << f << "" << "3,5";
    QTest::newRow("null") << QVariant() << f << "0.0 Cº" << "";
    QTest::newRow("text") << QVariant("abc") << s << "" << "abc";
    const QDateTime when(QDate(2024, 6, 14), QTime(8, 5, 9));
    QTest::newRow("date") << QVariant(when) << d << "dd/mm/yyyy" << "14/06/2024";
    QTest::newRow("time") << QVariant(when) << d << "hh:nn:ss" << "08:05:09";
}

void TestReport::formats()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QString, format);
    Report r;
    auto data = std::make_unique<testui::MemorySet>(
        std::vector<testui::MemorySet::Column>{{"V", db::FieldType(type)}},
        std::vector<std::vector<QVariant>>{{value}});
    data->open();
    r.dataSet = data.get();
    Band* detail = r.addBand(BandKind::Detail, "d", 5);
    Item* t = detail->add(ItemKind::DBText, "t", 50, 5);
    t->fieldName = "V";
    t->displayFormat = format;
    QTemporaryDir dir;
    writePdf(r, dir.filePath("f.pdf"));
    QFETCH(QString, text);
    const QString pdf = pdfText(dir.filePath("f.pdf")).trimmed();
    QCOMPARE(pdf, text);
}

void TestReport::pdfKeepsTextAndEmbedsTheFont()
{
    Listing l(120);
    QTemporaryDir dir;
    const QString path = dir.filePath("listing.pdf");
    writePdf(l.report, path);
    const QString text = pdfText(path);
    if (qEnvironmentVariableIsSet("MORVA_KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("MORVA_KEEP_PDF"));
    QVERIFY(text.contains("Listagem de Itens"));
    QVERIFY(text.contains(QRegularExpression("^1 +name1$", QRegularExpression::MultilineOption)));
    QVERIFY(text.contains("name120"));
    QVERIFY2(text.contains("1 de 3") && text.contains("3 de 3"), qPrintable(text.right(300)));
    QProcess fonts;
    fonts.start("pdffonts", {path});
    fonts.waitForFinished(30000);
    const QString table = QString::fromUtf8(fonts.readAllStandardOutput());
    QVERIFY2(table.contains("LiberationSans"), qPrintable(table));
    for (const QString& line : table.split('\n').mid(2))
        if (!line.trimmed().isEmpty())
            QVERIFY2(line.contains(" yes "), qPrintable(line)); // embedded
}

// A PDF written from the report lets each page go once written. A forward-only data set is
// moved on with the pages, its rows let go; the page total needs every page laid out first, so
// with it the rows stay; a two-way data set (a grid's) is never moved.
void TestReport::aFileTakesTheRowsAPageAtATime_data()
{
    QTest::addColumn<bool>("forwardOnly");
    QTest::addColumn<bool>("total");
    QTest::addColumn<bool>("firstRowKept");  // at the last page
    QTest::addColumn<bool>("cursorOnThePage"); // at the last page's first row, or where it was
    QTest::newRow("forward only") << true << false << false << true;
    QTest::newRow("forward only, page total") << true << true << true << false;
    QTest::newRow("two-way") << false << false << true << false;
    QTest::newRow("two-way, page total") << false << true << true << false;
}

void TestReport::aFileTakesTheRowsAPageAtATime()
{
    QFETCH(bool, forwardOnly);
    QFETCH(bool, total);
    const int rows = 1000;
    Listing l(rows);
    l.data->close();
    l.data->setUniDirectional(forwardOnly);
    l.data->open();
    l.report.band("footer")->item("page")->sysData = total ? SysData::PageNumberOfCount : SysData::PageNumber;
    const int perPage = int((297 - 20 - 20 - 6 - 8) / 5.0);
    const int pageCount = (rows + perPage - 1) / perPage;
    bool firstRowKept = false;
    int cursor = -1, headers = 0;
    l.header->beforePrint = [&](Band&) {
        if (++headers < pageCount)
            return;
        firstRowKept = !l.data->valueAt(0, 0).isNull();
        cursor = l.data->recNo();
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("listing.pdf");
    QCOMPARE(writePdf(l.report, path), rows);
    QCOMPARE(headers, pageCount);
    QTEST(firstRowKept, "firstRowKept");
    QFETCH(bool, cursorOnThePage);
    QCOMPARE(cursor, cursorOnThePage ? (pageCount - 1) * perPage : 0);

    // The same pages whichever way: every row once, in order, each page numbered.
    const QStringList pages = pdfText(path).split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), pageCount);
    static const QRegularExpression line("^(\\d+) +name(\\d+)$", QRegularExpression::MultilineOption);
    int next = 1;
    for (int page = 1; page <= pageCount; ++page) {
        const QString& text = pages[page - 1];
        for (auto m = line.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch row = m.next();
            QCOMPARE(row.captured(1).toInt(), next);
            QCOMPARE(row.captured(2).toInt(), next);
            ++next;
        }
        const QString number = total ? QString("%1 de %2").arg(page).arg(pageCount) : QString::number(page);
        QVERIFY2(text.contains(QRegularExpression(QString("^%1$").arg(number), QRegularExpression::MultilineOption)),
                 qPrintable(text.right(200)));
    }
    QCOMPARE(next, rows + 1);
}

void TestReport::unwritablePdfIsAnError()
{
    Listing l(1);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, writePdf(l.report, "/nonexistent-folder/x.pdf"));
}

// Report::item finds an item in any band, and the page header prints before the footer of its
// page, so what the header's event writes into the footer shows on that same page.
void TestReport::headerEventFillsAnItemOfTheFooter()
{
    Listing l(120);
    Item* who = l.footer->add(ItemKind::Label, "who");
    who->left = 80;
    QCOMPARE(l.report.item("who"), who);
    QCOMPARE(l.report.item("title"), l.header->item("title"));
    QVERIFY(!l.report.item("none"));
    int headers = 0;
    l.header->beforePrint = [&](Band& b) { b.report()->item("who")->caption = QString("header%1").arg(++headers); };
    QTemporaryDir dir;
    const QString path = dir.filePath("footer.pdf");
    writePdf(l.report, path);
    const QStringList pages = pdfText(path).split('\f', Qt::SkipEmptyParts);
    QCOMPARE(headers, 3);
    for (int page = 1; page <= 3; ++page)
        QVERIFY2(pages.value(page - 1).contains(QString("header%1").arg(page)), qPrintable(pages.value(page - 1)));
}

QTEST_MAIN(TestReport)
#include "test_report.moc"
