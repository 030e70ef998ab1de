// TF_PesquisaGlobal5 driven as a person uses it: typing, Enter, Esc, clicks on buttons and titles.
#include "dialogs/pesquisa_global5.h"
#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/speed_button.h"
#include "tests/dialogs/support_dialogs.h"
#include "tests/support/support_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using testdlg::whenModal;

// init gives each test a fresh dialog, while the table and the scripted services last for the
// whole run.
class TestPesquisaGlobal5 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void openShowsNameColumnContendoAndSelectedText();
    void contendoMaiusculasKeepsManyRowsAndFocus();
    void quoteInValueFindsItsRow();
    void searchesKeepOneBlockAndTheTitleOrder();
    void noRowsLeavesTheDialogOpen();
    void emptyBoxDisablesButtonButEnterSearches();
    void rowIdHiddenAndLeftOut();
    void nullOnEveryWayOut_data();
    void nullOnEveryWayOut();
    void okReturnsTheColumnInItsType();

private:
    // Defaults to testdlg::kPessoas with result field 1, the code.
    QVariant open(const QString& sql = testdlg::kPessoas, int resultField = 1);
    std::unique_ptr<testdlg::Base> m_base;
    std::unique_ptr<TF_PesquisaGlobal5> m_dlg;
    std::unique_ptr<ui::ScriptedServices> m_services;
};

void TestPesquisaGlobal5::initTestCase()
{
    // Row 4 has a null nickname and row 5 a null name. "Abcde" and "xABC" match "abc" only when
    // case is folded, and "D'Ávila" carries both a quote and an accent.
    m_base = std::make_unique<testdlg::Base>();
    m_base->pessoa(1, "Ana Abcde", "ana");
    m_base->pessoa(2, "Bruno xABC", "bru");
    m_base->pessoa(3, "Carla D'Ávila", "car");
    m_base->pessoa(4, "Daniel", QVariant());
    m_base->pessoa(5, QVariant(), "sem nome");
    m_services = std::make_unique<ui::ScriptedServices>();
}

void TestPesquisaGlobal5::cleanupTestCase()
{
    m_dlg.reset();
    m_services.reset();
    m_base.reset();
}

void TestPesquisaGlobal5::init()
{
    // Clearing the recorded messages means each test's message check sees only its own.
    m_dlg = std::make_unique<TF_PesquisaGlobal5>();
    m_services->messages.shown.clear();
}

QVariant TestPesquisaGlobal5::open(const QString& sql, int resultField)
{
    return m_dlg->Open(sql, resultField, 2, 3, TF_PesquisaGlobal5::pgWordSearch, QString());
}

// The condition line of the statement (the one after the last WHERE marker).
static QStringList conditionLines(const QStringList& sql)
{
    // Every line beginning with "WHERE " is collected, so a search that left two condition lines
    // shows up as two entries.
    QStringList found;
    for (const QString& l : sql)
        if (l.startsWith("WHERE "))
            found << l;
    return found;
}


void TestPesquisaGlobal5::openShowsNameColumnContendoAndSelectedText()
{
    // The preset text must appear selected in the focused search box, with the search button
    // enabled. The Nome column and Contendo are the defaults.
    m_dlg->Word_Search->setText("Ana");
    QString columnShown, operatorShown, selected;
    QWidget* focus = nullptr;
    bool localizaEnabled = false;
    whenModal([&](QWidget*) {
        columnShown = m_dlg->ComboBox1->currentText();
        operatorShown = m_dlg->ComboBox2->currentText();
        focus = QApplication::focusWidget();
        selected = m_dlg->Word_Search->selectedText();
        localizaEnabled = m_dlg->B_Localiza->isEnabled();
        QTest::keyClick(m_dlg->Word_Search, Qt::Key_Escape);
    });
    QVERIFY(open().isNull());
    QCOMPARE(columnShown, QStringLiteral("Nome"));
    QCOMPARE(operatorShown, QStringLiteral("Contendo"));
    QCOMPARE(focus, m_dlg->Word_Search);
    QCOMPARE(selected, QStringLiteral("Ana"));
    QVERIFY(localizaEnabled);
    // The lookup's nine operators.
    QCOMPARE(m_dlg->ComboBox2->count(), 9);
    QVERIFY(!m_dlg->Query->active());
    // The text stays for the next lookup.
    QCOMPARE(m_dlg->Word_Search->text(), QStringLiteral("Ana"));
}

void TestPesquisaGlobal5::contendoMaiusculasKeepsManyRowsAndFocus()
{
    m_dlg->Word_Search->clear();
    QStringList condition, names;
    QWidget* focus = nullptr;
    bool visible = false;
    int current = -1;
    whenModal([&](QWidget*) {
        // "abc" with the default upper-case mode finds two rows. The dialog therefore stays open,
        // with the focus back in the box and the first row current.
        testui::typeText(m_dlg->Word_Search, "abc");
        QTest::keyClick(m_dlg->Word_Search, Qt::Key_Return);
        visible = m_dlg->isVisible();
        condition = conditionLines(m_dlg->Query->sql());
        names = testdlg::gridColumn(m_dlg->DBGrid1, 1);
        focus = QApplication::focusWidget();
        current = m_dlg->Query->recNo();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QVERIFY(open().isNull());
    // Upper case is the mode checked by default.
    QVERIFY(m_dlg->RadioMaiuscula->isChecked());
    QCOMPARE(condition, QStringList{"WHERE Upper(\"Nome\") LIKE '%ABC%' "});
    QCOMPARE(names, (QStringList{"Ana Abcde", "Bruno xABC"}));
    QVERIFY(visible);
    QCOMPARE(focus, m_dlg->Word_Search);
    QCOMPARE(current, 0);
    QVERIFY(m_services->messages.shown.isEmpty());
    // The hourglass came and went.
    QVERIFY(m_services->cursor.history.contains(ui::Cursor::Hourglass));
    QCOMPARE(m_services->cursor.current(), ui::Cursor::Default);
}

void TestPesquisaGlobal5::quoteInValueFindsItsRow()
{
    m_dlg->Word_Search->clear();
    QStringList condition;
    whenModal([&](QWidget*) {
        // "d'á" is upper-cased to D'Á and its quote is doubled in the literal. The one row found
        // makes the dialog accept without another key, so the callback ends at Enter.
        testui::typeText(m_dlg->Word_Search, "d'á");
        condition = QStringList{m_dlg->Word_Search->text()};
        QTest::keyClick(m_dlg->Word_Search, Qt::Key_Return);
    });
    // One row: accepted at once, its first column in the column's own type.
    const QVariant result = open();
    // Result field 1 gives Carla's code.
    QCOMPARE(result.toInt(), 3);
    QVERIFY(m_services->messages.shown.isEmpty());
    QCOMPARE(conditionLines(m_dlg->Query->sql()), QStringList{"WHERE Upper(\"Nome\") LIKE '%D''Á%' "});
}

void TestPesquisaGlobal5::searchesKeepOneBlockAndTheTitleOrder()
{
    m_dlg->Word_Search->clear();
    QStringList sql, names;
    whenModal([&](QWidget*) {
        // Title "Nome", then two searches, one by the button, one by Enter.
        QTest::mouseClick(m_dlg->DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(m_dlg->DBGrid1->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        // After the title click on Nome (section 1), the focus goes back to the box. "a" is
        // searched by the button; then "n" replaces the selected "a" and is searched with Enter.
        QTest::mouseClick(m_dlg->Word_Search, Qt::LeftButton);
        testui::typeText(m_dlg->Word_Search, "a");
        QTest::mouseClick(m_dlg->B_Localiza, Qt::LeftButton);
        m_dlg->Word_Search->selectAll();
        testui::typeText(m_dlg->Word_Search, "n");
        QTest::keyClick(m_dlg->Word_Search, Qt::Key_Return);
        sql = m_dlg->Query->sql();
        names = testdlg::gridColumn(m_dlg->DBGrid1, 1);
        QTest::mouseClick(m_dlg->B_Cancela, Qt::LeftButton);
    });
    QVERIFY(open().isNull());
    // mid(2) skips the wrapper's opening and the fixture statement. Only one condition line
    // remains, the last one, and the title order stays after its marker.
    QCOMPARE(sql.mid(2), (QStringList{")", "/* Clausula WHERE */", "WHERE Upper(\"Nome\") LIKE '%N%' ",
                                      "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
    // The names that hold an N, in name order; Carla's has none.
    QCOMPARE(names, (QStringList{"Ana Abcde", "Bruno xABC", "Daniel"}));
}

void TestPesquisaGlobal5::noRowsLeavesTheDialogOpen()
{
    m_dlg->Word_Search->clear();
    bool visible = false;
    int rows = -1;
    whenModal([&](QWidget*) {
        testui::typeText(m_dlg->Word_Search, "zzz");
        // "zzz" matches nothing, so the dialog stays open with an empty grid.
        QTest::keyClick(m_dlg->Word_Search, Qt::Key_Return);
        visible = m_dlg->isVisible();
        rows = m_dlg->DBGrid1->dataModel()->rowCount();
        QTest::mouseClick(m_dlg->B_Cancela, Qt::LeftButton);
    });
    QVERIFY(open().isNull());
    QVERIFY(visible);
    QCOMPARE(rows, 0);
}

void TestPesquisaGlobal5::emptyBoxDisablesButtonButEnterSearches()
{
    m_dlg->Word_Search->setText("x");
    bool enabledWithText = false, enabledEmpty = true;
    QStringList condition, names;
    whenModal([&](QWidget*) {
        enabledWithText = m_dlg->B_Localiza->isEnabled();
        // Backspace empties the box and disables the search button, but Enter still searches with
        // an empty value.
        QTest::keyClick(m_dlg->Word_Search, Qt::Key_Backspace);
        enabledEmpty = m_dlg->B_Localiza->isEnabled();
        QTest::keyClick(m_dlg->Word_Search, Qt::Key_Return);
        condition = conditionLines(m_dlg->Query->sql());
        names = testdlg::gridColumn(m_dlg->DBGrid1, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QVERIFY(open().isNull());
    QVERIFY(enabledWithText);
    QVERIFY(!enabledEmpty);
    // An empty value gives '%%', which matches any non-null name.
    QCOMPARE(condition, QStringList{"WHERE Upper(\"Nome\") LIKE '%%' "});
    QCOMPARE(names.size(), 4); // every row with a name
}

void TestPesquisaGlobal5::rowIdHiddenAndLeftOut()
{
    m_dlg->Word_Search->clear();
    QStringList listed;
    QString chosen;
    bool hiddenAtOpen = false, hiddenAfterSearch = false;
    whenModal([&](QWidget*) {
        for (int i = 0; i < m_dlg->ComboBox1->count(); ++i)
            listed << m_dlg->ComboBox1->itemText(i);
        chosen = m_dlg->ComboBox1->currentText();
        // ROWID stays in the grid as column 0 but is hidden, both before and after a search, while
        // the code column stays visible.
        hiddenAtOpen = m_dlg->DBGrid1->isColumnHidden(0);
        testui::typeText(m_dlg->Word_Search, "a");
        QTest::keyClick(m_dlg->Word_Search, Qt::Key_Return);
        hiddenAfterSearch = m_dlg->DBGrid1->isColumnHidden(0) && !m_dlg->DBGrid1->isColumnHidden(1);
        QTest::mouseClick(m_dlg->B_Cancela, Qt::LeftButton);
    });
    QVERIFY(open("select rowid, codigo, nome from morva_rh.pessoa_teste").isNull());
    // ROWID is left out of the column list.
    QCOMPARE(listed, (QStringList{"CODIGO", "NOME"}));
    // Entry 2 was chosen on the list that still held ROWID.
    QCOMPARE(chosen, QStringLiteral("CODIGO"));
    QVERIFY(hiddenAtOpen);
    QVERIFY(hiddenAfterSearch);
}

void TestPesquisaGlobal5::nullOnEveryWayOut_data()
{
    // Each way out has its own row, and all rows are checked by the same assertions.
    QTest::addColumn<QString>("way");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("esc in the grid") << "esc";
    QTest::newRow("window closed") << "close";
}

void TestPesquisaGlobal5::nullOnEveryWayOut()
{
    QFETCH(QString, way);
    whenModal([&](QWidget*) {
        if (way == "cancel") {
            QTest::mouseClick(m_dlg->B_Cancela, Qt::LeftButton);
        } else if (way == "esc") {
            m_dlg->DBGrid1->setFocus();
            QTest::keyClick(m_dlg->DBGrid1, Qt::Key_Escape);
        } else {
            // Closes the window directly, with no button or key.
            m_dlg->close();
        }
    });
    QVERIFY(open().isNull());
    QVERIFY(!m_dlg->isVisible());
}

void TestPesquisaGlobal5::okReturnsTheColumnInItsType()
{
    m_dlg->Word_Search->clear();
    whenModal([&](QWidget*) {
        // Enter in the grid on the second row is OK.
        QTest::mouseClick(m_dlg->DBGrid1->viewport(), Qt::LeftButton, {},
                          m_dlg->DBGrid1->visualRect(m_dlg->DBGrid1->dataModel()->index(1, 1)).center());
        // The click makes row 1 current, so Enter accepts the second row and Open returns code 2.
        QTest::keyClick(m_dlg->DBGrid1, Qt::Key_Return);
    });
    const QVariant code = open();
    QCOMPARE(code.toInt(), 2);
    // Open returns the value in the column's own type, the same as a direct read of codigo, not as
    // text.
    QCOMPARE(code.metaType(), m_base->valor("select codigo from morva_rh.pessoa_teste").metaType());
    // A double-click on a row also accepts. The same dialog is opened again, now with result field
    // 2, the name.
    whenModal([&](QWidget*) {
        QTest::mouseDClick(m_dlg->DBGrid1->viewport(), Qt::LeftButton, {},
                           m_dlg->DBGrid1->visualRect(m_dlg->DBGrid1->dataModel()->index(0, 1)).center());
    });
    QCOMPARE(open(testdlg::kPessoas, 2), QVariant(QStringLiteral("Ana Abcde")));
}

QTEST_MAIN(TestPesquisaGlobal5)
#include "test_pesquisa_global5.moc"
