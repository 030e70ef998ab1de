// The plain base forms: layout, Enter moving to the next control (next column in a data grid,
// new line in a memo), Esc and the menu item taking the path of B_Sair, the window's buttons.
#include "framework/single_form5.h"
#include "platform/db/data_source.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/db_memo.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"
#include "tests/support/support_ui.h"

#include <QApplication>
#include <QtTest>
#include <memory>

namespace {

// A screen deriving from the plain form, with its own B_SairClick that calls the base.
class Screen : public TF_Single_Form5 {
public:
    // Adds four data-aware controls to the plain form, in the order edit, grid, memo, last, which
    // is the order Enter is expected to move through.
    Screen()
    {
        edit = add<ui::DBEdit>("edit", this);
        grid = add<ui::DBGrid>("grid", this);
        memo = add<ui::DBMemo>("memo", this);
        last = add<ui::DBEdit>("last", this);
        edit->setGeometry(10, 50, 100, 22);
        grid->setGeometry(10, 80, 250, 80);
        memo->setGeometry(10, 170, 100, 40);
        last->setGeometry(10, 220, 100, 22);
    }
    // Counts each call before calling the base, so the tests can see that every way of closing
    // passed through this override.
    void B_SairClick(QObject* Sender) override
    {
        ++exits;
        TF_Single_Form5::B_SairClick(Sender);
    }
    ui::DBEdit* edit;
    ui::DBGrid* grid;
    ui::DBMemo* memo;
    ui::DBEdit* last;
    int exits = 0;
};

// The members are built in order: data set, then source, then form. The constructor opens the
// three-row set, binds the grid to it, and waits until the window is active.
struct Fixture {
    std::unique_ptr<testui::MemorySet> set{testui::itemSet(3)};
    db::DataSource source;
    Screen* form = ui::createForm<Screen>().release();

    Fixture()
    {
        set->open();
        source.setDataSet(set.get());
        form->grid->setDataSource(&source);
        form->grid->setColumns({{"ID", "", 40}, {"NAME", "", 80}, {"PRICE", "", 60}});
        form->resize(400, 260);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    // The form is not owned by a smart pointer and is destroyed through free().
    ~Fixture() { form->free(); }
};

} // namespace

class TestSingleForm5 : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        const auto form = ui::createForm<TF_Single_Form5>();
        QStringList names;
        // Names are collected in the order components() returns them, and QCOMPARE needs that
        // exact order.
        for (QObject* c : form->components())
            names << c->objectName();
        QCOMPARE(names, (QStringList{"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Panel_Separator_1",
                                     "Bevel_Panel", "B_Sair", "PopupMenu3", "Sair1"}));
        QVERIFY(ui::Form::isExactly<ui::SpeedButton>(form->B_Sair));
        QVERIFY(ui::Form::isExactly<ui::MenuItem>(form->Sair1));
        QCOMPARE(form->caption(), QString("<Inserir um Título>"));
        QCOMPARE(form->B_Sair->text(), QString("&Sair"));
        QCOMPARE(form->B_Sair->toolTip(), QString("Fechar a tela"));
        QCOMPARE(form->Sair1->text(), QString("&Sair"));
        QCOMPARE(form->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
        // Key preview lets the form see keys, such as Enter and Esc, before the focused control
        // does.
        QVERIFY(form->keyPreview());
        QCOMPARE(form->popupMenu(), form->PopupMenu3);
        // The exit button never takes the focus, so moving between controls never stops on it.
        QCOMPARE(form->B_Sair->focusPolicy(), Qt::NoFocus);
    }

    void resizableAndMinimisableWithoutMaximise()
    {
        const auto single = ui::createForm<TF_Single_Form5>();
        QVERIFY(single->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(single->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Unequal minimum and maximum sizes mean the plain form can be resized; the global form is
        // fixed, with equal sizes.
        QVERIFY(single->minimumSize() != single->maximumSize());
        TF_Global_Form5 global;
        QCOMPARE(global.minimumSize(), global.maximumSize()); // not sizeable
    }

    void enterMovesToTheNextControl()
    {
        Fixture f;
        f.form->edit->setFocus();
        QTest::keyClick(f.form->edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.form->grid);
        // The edit's text stays empty, so the Enter was consumed by the form rather than reaching
        // the edit.
        QCOMPARE(f.form->edit->text(), QString()); // the Enter never reached it
    }

    void enterInAGridMovesToTheNextColumn_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("next") << 0 << 1;
        // With three columns, Enter on index 2 wraps round to index 0.
        QTest::newRow("last wraps to the first") << 2 << 0;
    }
    void enterInAGridMovesToTheNextColumn()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Fixture f;
        f.form->grid->setFocus();
        // Moves to the second row; Enter must change only the column and leave the current row at
        // 1.
        f.set->moveBy(1);
        f.form->grid->setSelectedIndex(from);
        QTest::keyClick(f.form->grid, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.form->grid);
        QCOMPARE(f.form->grid->selectedIndex(), to);
        QCOMPARE(f.form->grid->currentIndex().row(), 1); // same row
    }

    void enterInAMemoStartsANewLine()
    {
        Fixture f;
        f.form->memo->setFocus();
        QTest::keyClicks(f.form->memo, "a");
        QTest::keyClick(f.form->memo, Qt::Key_Return);
        QTest::keyClicks(f.form->memo, "b");
        QCOMPARE(QApplication::focusWidget(), f.form->memo);
        // In a memo, Enter is left to the control, so it inserts a line break and the focus stays.
        QCOMPARE(f.form->memo->toPlainText(), QString("a\nb"));
    }

    // Esc, the menu item and the button all take the path of B_Sair, the screen's own handler
    // included.
    void closingTakesThePathOfB_Sair_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"Esc", "menu item", "button"})
            QTest::newRow(how) << how;
    }
    void closingTakesThePathOfB_Sair()
    {
        QFETCH(QString, how);
        Fixture f;
        f.form->edit->setFocus();
        if (how == "Esc")
            QTest::keyClick(f.form->edit, Qt::Key_Escape);
        else if (how == "menu item")
            f.form->Sair1->trigger();
        else
            QTest::mouseClick(f.form->B_Sair, Qt::LeftButton);
        // Each path runs the override exactly once, and the form ends up hidden.
        QCOMPARE(f.form->exits, 1);
        QVERIFY(!f.form->isVisible());
    }
};

// A full QApplication is needed because the fixture shows and activates a window.
QTEST_MAIN(TestSingleForm5)
#include "test_single_form5.moc"
