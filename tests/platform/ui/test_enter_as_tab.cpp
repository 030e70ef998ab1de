/*
 * Checks that an ui::EnterAsTab installed on a form turns Return and keypad Enter into a move to
 * the next control, while leaving keys alone where Enter has its own meaning. Each test builds a
 * fresh Form in init, shows it and waits until it is active, because focus changes and key clicks
 * need an active window. The tests then set the focus, send keys and compare where the focus went
 * and what the widgets received. The last test opens a second window without the filter, which
 * shows that the filter acts only on the form it was created for.
 */
#include "platform/ui/enter_as_tab.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

// Every test starts from a fresh Form made in init and destroyed in cleanup, so no focus or text
// carries over between tests.
class TestEnterAsTab : public QObject {
    Q_OBJECT

    struct Form : QWidget {
        Form() : model(2, 3)
        {
            auto* layout = new QVBoxLayout(this);
            // Adding the widgets to the layout gives them the form as parent in this order, and
            // this is the order in which the tests expect the focus to move.
            for (QWidget* w : std::initializer_list<QWidget*>{first, second, memo, grid, last})
                layout->addWidget(w);
            // Two rows by three columns, so column 2 is the last one and Enter there wraps to
            // column 0.
            grid->setModel(&model);
            // The filter is given the form as parent, so the form owns it and deletes it along
            // with its widgets.
            new ui::EnterAsTab(this);
        }
        QStandardItemModel model;
        QLineEdit* first = new QLineEdit;
        QLineEdit* second = new QLineEdit;
        QPlainTextEdit* memo = new QPlainTextEdit;
        QTableView* grid = new QTableView;
        QLineEdit* last = new QLineEdit;
    };

private slots:
    void init()
    {
        form = std::make_unique<Form>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void enterInAnEditMovesOnWithoutReachingIt()
    {
        form->first->setFocus();
        QSignalSpy returned(form->first, &QLineEdit::returnPressed);
        QTest::keyClick(form->first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->second);
        // A count of zero shows that the Return was taken before the edit saw it, not merely
        // followed by a focus move.
        QCOMPARE(returned.count(), 0);
        QTest::keyClick(form->second, Qt::Key_Enter); // keypad Enter too
        QCOMPARE(QApplication::focusWidget(), form->memo);
    }

    void enterInAMemoStartsANewLine()
    {
        form->memo->setFocus();
        QTest::keyClick(form->memo, Qt::Key_A);
        QTest::keyClick(form->memo, Qt::Key_Return);
        // The newline is in the text and the focus stays put: in a multi-line memo, Enter keeps
        // its own meaning.
        QCOMPARE(form->memo->toPlainText(), QString("a\n"));
        QCOMPARE(QApplication::focusWidget(), form->memo);
    }

    void enterInAGridMovesToTheNextColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        QTest::newRow("middle") << 1 << 2;
        // Column 2 is the last of the model's three columns, so the move wraps to column 0 of the
        // same row 1.
        QTest::newRow("last wraps to first") << 2 << 0;
    }

    void enterInAGridMovesToTheNextColumn()
    {
        QFETCH(int, column);
        QFETCH(int, expected);
        form->grid->setFocus();
        form->grid->setCurrentIndex(form->model.index(1, column));
        QTest::keyClick(form->grid, Qt::Key_Return);
        QCOMPARE(form->grid->currentIndex(), form->model.index(1, expected));
        // The move happens between cells, so the focus stays on the grid and is not handed to the
        // next widget.
        QCOMPARE(QApplication::focusWidget(), form->grid);
    }

    void enterInACellEditorAcceptsTheValue()
    {
        form->grid->setFocus();
        const QModelIndex cell = form->model.index(0, 1);
        form->grid->setCurrentIndex(cell);
        form->grid->edit(cell);
        QWidget* editor = QApplication::focusWidget();
        // The open cell editor must hold the focus, or the keys below would go to the grid itself.
        QVERIFY(editor && editor != form->grid);
        QTest::keyClick(editor, Qt::Key_X);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(form->model.data(cell).toString(), QString("x")); // committed when queued
        // Accepting the value leaves the current cell where it was instead of moving on.
        QCOMPARE(form->grid->currentIndex(), cell);
    }

    void otherFormsAreLeftAlone()
    {
        // This window has no EnterAsTab, so Return keeps its usual effect: one returnPressed and
        // no focus move.
        QWidget other;
        auto* a = new QLineEdit(&other);
        new QLineEdit(&other);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        a->setFocus();
        QSignalSpy returned(a, &QLineEdit::returnPressed);
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(returned.count(), 1);
        QCOMPARE(QApplication::focusWidget(), a);
    }

private:
    std::unique_ptr<Form> form;
};

QTEST_MAIN(TestEnterAsTab)
#include "test_enter_as_tab.moc"
