// TF_PesquisaGlobal2 and TF_PesquisaGlobal by their differences from TF_PesquisaGlobal5.
#include "dialogs/pesquisa_global.h"
#include "dialogs/pesquisa_global2.h"
#include "platform/db/query.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"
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

namespace {


// Clicks 5 pixels inside the left edge of logical section c, in header viewport coordinates, so
// the click lands on that title wherever it is scrolled.
void clickTitle(ui::DBGrid* grid, int c)
{
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 5));
}

} // namespace

class TestPesquisaGlobal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void global2ListsRowIdAndNeverAcceptsAlone();
    void titleClicksToggleAndKeepTheWhere();
    void parameterSearchAndResults();
    void escCancelsOnlyFromTheGrid();

private:
    // Created once in initTestCase with four people and shared by every test; each test builds its
    // own dialog.
    std::unique_ptr<testdlg::Base> m_base;
    std::unique_ptr<ui::ScriptedServices> m_services;
};

void TestPesquisaGlobal::initTestCase()
{
    m_base = std::make_unique<testdlg::Base>();
    // The third value sorts differently from the names (Ana b, Bruno a), so an order by it can be
    // told apart from an order by name.
    m_base->pessoa(1, "Ana", "b");
    m_base->pessoa(2, "Bruno", "a");
    m_base->pessoa(3, "Carla", "c");
    m_base->pessoa(4, "Mariana", "d");
    m_services = std::make_unique<ui::ScriptedServices>();
}

void TestPesquisaGlobal::cleanupTestCase()
{
    m_services.reset();
    m_base.reset();
}

void TestPesquisaGlobal::global2ListsRowIdAndNeverAcceptsAlone()
{
    TF_PesquisaGlobal2 dlg;
    QStringList listed, operators, names;
    QWidget* focusAfter = nullptr;
    bool open = false;
    // TF_PesquisaGlobal2 keeps ROWID in its column list and stays open after a search that finds
    // one row. Only Enter in the grid accepts, which returns 3, Carla's code. Grid column 2 holds
    // the names because ROWID is column 0.
    whenModal([&](QWidget*) {
        for (int i = 0; i < dlg.ComboBox1->count(); ++i)
            listed << dlg.ComboBox1->itemText(i);
        for (int i = 0; i < dlg.ComboBox2->count(); ++i)
            operators << dlg.ComboBox2->itemText(i);
        testui::typeText(dlg.Word_Search, "carl");
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        open = dlg.isVisible();
        names = testdlg::gridColumn(dlg.DBGrid1, 2);
        focusAfter = QApplication::focusWidget();
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return); // OK from the grid
    });
    const QVariant code = dlg.Open("select rowid, codigo, nome from morva_rh.pessoa_teste", 2, 3, 1,
                                   TF_PesquisaGlobal2::pgWordSearch);
    QCOMPARE(listed, (QStringList{"ROWID", "CODIGO", "NOME"}));
    QCOMPARE(operators.first(), QStringLiteral("Contendo"));
    QVERIFY(open); // one row found, still open
    QCOMPARE(names, QStringList{"Carla"});
    QCOMPARE(focusAfter, dlg.DBGrid1);
    QCOMPARE(code.toInt(), 3);
    QCOMPARE(dlg.size(), QSize(dlg.width(), dlg.height()));
}

void TestPesquisaGlobal::titleClicksToggleAndKeepTheWhere()
{
    TF_PesquisaGlobal dlg;
    dlg.Query->setSqlText("select codigo, nome, apelido from morva_rh.pessoa_teste\n"
                          "where upper(nome) like :WordSearch");
    dlg.WordSearch = true;
    QList<QStringList> orders;
    QStringList sql;
    whenModal([&](QWidget*) {
        testui::typeText(dlg.Word_Search, "an");
        QTest::mouseClick(dlg.B_Pesquisa, Qt::LeftButton);
        // Three clicks on the APELIDO title (column 2). After each one, the names and the
        // rewritten statement are recorded.
        for (int click = 0; click < 3; ++click) {
            clickTitle(dlg.DBGrid1, 2);
            orders << testdlg::gridColumn(dlg.DBGrid1, 1);
            sql << dlg.Query->sqlText();
        }
        QTest::mouseClick(dlg.B_Cancela, Qt::LeftButton);
    });
    QVERIFY(dlg.Open().isNull());
    // "Ana" (b) and "Mariana" (d): ascending, descending, ascending by APELIDO.
    QCOMPARE(orders, (QList<QStringList>{{"Ana", "Mariana"}, {"Mariana", "Ana"}, {"Ana", "Mariana"}}));
    // Each rewrite keeps the typed WHERE and adds the order after it, with the column quoted in
    // upper case.
    for (const QString& s : sql)
        QVERIFY2(s.contains(" where upper(nome) like :WordSearch order by \"APELIDO\""), qPrintable(s));
    // The second click is the descending one, marked by its trailing comment.
    QVERIFY(sql[1].endsWith("DESC /* ORDER DESC */"));
    // Sorting shows no message.
    QVERIFY(m_services->messages.shown.isEmpty());
}

void TestPesquisaGlobal::parameterSearchAndResults()
{
    TF_PesquisaGlobal dlg;
    dlg.Query->setSqlText("select codigo, nome, apelido from morva_rh.pessoa_teste where upper(nome) like :WordSearch");
    dlg.WordSearch = true;
    dlg.ResultField = 2;
    // This text is cleared when Open shows the dialog, unlike TF_PesquisaGlobal5, which keeps it.
    dlg.Word_Search->setText("left from before");
    QString shownText, param;
    QStringList names;
    whenModal([&](QWidget*) {
        shownText = dlg.Word_Search->text();
        QTest::mouseClick(dlg.RadioIniciado, Qt::LeftButton);
        QTest::mouseClick(dlg.Word_Search, Qt::LeftButton);
        testui::typeText(dlg.Word_Search, " car ");
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return); // search, then the grid
        param = dlg.Query->paramByName("WordSearch").asString();
        names = testdlg::gridColumn(dlg.DBGrid1, 1);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    // ResultField 2 makes Open return the name column.
    QCOMPARE(dlg.Open(), QVariant("Carla"));
    QCOMPARE(shownText, QString());
    // With Iniciado, " car " becomes "CAR%": trimmed, upper-cased and given a trailing '%'.
    QCOMPARE(param, QStringLiteral("CAR%"));
    QCOMPARE(names, QStringList{"Carla"});
    // GetResults counts columns from 1: column 1 is the code and column 3 is APELIDO. Indexes 0
    // and 4 are out of range and give null.
    QCOMPARE(dlg.GetResults(1).toInt(), 3);
    QCOMPARE(dlg.GetResults(3), QVariant("c"));
    QVERIFY(dlg.GetResults(0).isNull());
    QVERIFY(dlg.GetResults(4).isNull());
    // The query is closed once the dialog ends.
    QVERIFY(!dlg.Query->active());
}

void TestPesquisaGlobal::escCancelsOnlyFromTheGrid()
{
    TF_PesquisaGlobal dlg;
    dlg.Query->setSqlText("select codigo, nome from morva_rh.pessoa_teste where upper(nome) like :WordSearch");
    dlg.WordSearch = true;
    bool afterEscInBox = false;
    whenModal([&](QWidget*) {
        // Esc in the search box leaves the dialog open. Only Esc with the grid focused closes it,
        // and Open then returns null.
        QTest::keyClick(dlg.Word_Search, Qt::Key_Escape);
        afterEscInBox = dlg.isVisible();
        dlg.DBGrid1->setFocus();
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(dlg.Open().isNull());
    QVERIFY(afterEscInBox);
    QVERIFY(!dlg.isVisible());
}

// The dialogs need a full QApplication.
QTEST_MAIN(TestPesquisaGlobal)
#include "test_pesquisa_global.moc"
