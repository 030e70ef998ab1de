// TNumEdit as a widget: focus and selection, the range check on exit, unfocused painting,
// paste, and a keystroke fuzz, each under a comma and a full-stop locale.
#include "framework/num_edit.h"
#include "framework/num_edit_rules.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/form.h"
#include "platform/data/formats.h"
#include "platform/ui/scripted_services.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// A form with the numeric edit under test and an edit after it.
struct Fixture {
    // The edit is added before next, so a Backtab from next lands on the edit.
    ui::Form form;
    TNumEdit* edit = form.add<TNumEdit>("NumEdit1", &form);
    ui::DBEdit* next = form.add<ui::DBEdit>("next", &form);
    QStringList log;

    Fixture()
    {
        edit->setGeometry(10, 10, 120, 24);
        next->setGeometry(10, 50, 120, 24);
        // The log records enter and exit events so tests can check when each handler fired.
        edit->onEnter = [this](QObject*) { log << "enter"; };
        edit->onExit = [this](QObject*) { log << "exit"; };
        form.resize(200, 100);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Focus starts on next, so focusEdit() enters the edit by keyboard and fires its enter
        // handler.
        next->setFocus();
    }
    void focusEdit()
    {
        QTest::keyClick(next, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), edit);
        // Cleared so a test sees only the events that follow entering.
        log.clear();
    }
};

// The decimal separator of the current data::formats locale, so it follows whatever useLocale set.
QChar sep() { return data::formats().decimalSeparator(); }
// Tables are written with a comma. For example, under en-US, "12,50" becomes "12.50".
QString local(QString text) { return text.replace(QLatin1Char(','), sep()); }

} // namespace

class TestNumEdit : public QObject {
    Q_OBJECT
private:
    // Adds one data row per decimal separator, comma and full stop.
    void locales()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("comma") << QLocale(QLocale::Portuguese, QLocale::Brazil);
        QTest::newRow("full stop") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    // Must run inside the test function, since QFETCH reads the current row's locale.
    void useLocale()
    {
        QFETCH(QLocale, locale);
        data::formats().setLocale(locale);
    }

private slots:
    // Restores the system locale so one test's locale does not leak into the next.
    void cleanup() { data::formats().setLocale(QLocale::system()); }

    void enteringSelectsTheNumber_data() { locales(); }
    void enteringSelectsTheNumber()
    {
        useLocale();
        Fixture f;
        f.edit->setDecimals(2);
        f.edit->setValue(12.5);
        f.focusEdit();
        // Two decimals pad 12.5 to "12,50", and entering selects all of it.
        QCOMPARE(f.edit->text(), local("12,50"));
        QCOMPARE(f.edit->selectedText(), f.edit->text());
        // Typing replaces the selection, full stop and comma alike giving the separator.
        QTest::keyClicks(f.edit, "3.5");
        QCOMPARE(f.edit->text(), local("3,5"));
        QCOMPARE(f.edit->value(), 3.5);
        // The minus toggles the sign at the front, so the caret moves from the end of "3,5" (3) to
        // 4.
        QTest::keyClick(f.edit, '-');
        QCOMPARE(f.edit->text(), local("-3,5"));
        QCOMPARE(f.edit->cursorPosition(), 4);
    }

    void mouseClickSelectsAll()
    {
        Fixture f;
        f.edit->setValue(7);
        // Clicking inside the edit gives it focus and selects the whole number.
        QTest::mouseClick(f.edit, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), f.edit);
        QCOMPARE(f.edit->selectedText(), f.edit->text());
    }

    void rangeCheckOnExit_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("passes");
        // A value equal to max passes, so the range is inclusive. With min and max both 0 there is
        // no range at all, and -99 passes.
        QTest::newRow("inside") << 0.0 << 10.0 << 10.0 << true << true;
        QTest::newRow("above, handler") << 0.0 << 10.0 << 11.0 << true << false;
        QTest::newRow("above, beep") << 0.0 << 10.0 << 11.0 << false << false;
        QTest::newRow("below") << 1.0 << 10.0 << 0.0 << true << false;
        QTest::newRow("no range when both 0") << 0.0 << 0.0 << -99.0 << true << true;
    }
    void rangeCheckOnExit()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, value);
        QFETCH(bool, handler);
        QFETCH(bool, passes);
        // Stands in for the message and clipboard services. No message may be shown whether or not
        // the value passes.
        ui::ScriptedServices scripted;
        Fixture f;
        f.edit->setMinValue(min);
        f.edit->setMaxValue(max);
        f.focusEdit();
        f.edit->setValue(value);
        QObject* outOfRange = nullptr;
        if (handler)
            f.edit->onOutOfRange = [&](QObject* sender) { outOfRange = sender; };
        // Clicking the next edit makes the focused edit run its range check on exit.
        QTest::mouseClick(f.next, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget() == f.next, passes);
        QCOMPARE(f.log, passes ? QStringList{"exit"} : QStringList{});
        // An out-of-range value calls the handler with the edit as sender. Without a handler
        // nothing is called and focus still stays on the edit.
        QCOMPARE(outOfRange, passes || !handler ? nullptr : f.edit);
        if (!passes)
            QCOMPARE(f.edit->selectedText(), f.edit->text());
        QVERIFY(scripted.messages.shown.isEmpty());
    }

    void unfocusedPainting_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        const QLocale br(QLocale::Portuguese, QLocale::Brazil), us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("comma, grouped") << br << true << 2 << "1.234,50";
        QTest::newRow("comma, plain") << br << false << 2 << "1234,50";
        QTest::newRow("full stop, grouped") << us << true << 2 << "1,234.50";
        // With no decimals 1234.5 rounds to 1235, still grouped: "1.235".
        QTest::newRow("no decimals") << br << true << 0 << "1.235";
    }
    void unfocusedPainting()
    {
        QFETCH(bool, grouped);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        useLocale();
        Fixture f;
        f.edit->setShowSeparator(grouped);
        f.edit->setDecimals(decimals);
        f.edit->setValue(1234.5);
        QCOMPARE(f.edit->displayText(), shown);
        QVERIFY(!f.edit->hasFocus());
        f.edit->repaint(); // paints the formatted text without failing
    }

    void alignmentAndDecimals()
    {
        data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        Fixture f;
        // The defaults are right alignment and two decimals, so a fresh edit shows "0,00".
        QCOMPARE(f.edit->alignment(), Qt::AlignRight);
        QCOMPARE(f.edit->decimals(), 2);
        QCOMPARE(f.edit->text(), QString("0,00"));
        f.edit->setValue(3.14159);
        QCOMPARE(f.edit->text(), QString("3,14"));
        // Changing decimals reformats the current value: 3.14159 shown as "3,14" becomes "3".
        f.edit->setDecimals(0);
        QCOMPARE(f.edit->text(), QString("3"));
        f.edit->setAlignment(Qt::AlignHCenter);
        // Checks through QLineEdit's own alignment() that the change reached the underlying line
        // edit.
        QVERIFY(f.edit->QLineEdit::alignment() & Qt::AlignHCenter);
    }

    void paste_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::newRow("a number") << "3,5" << "3,5";
        // Refused pastes leave "12,50" unchanged: letters, a third decimal with Decimals at 2, or
        // a blank used for grouping.
        QTest::newRow("letters refused") << "abc" << "12,50";
        QTest::newRow("too many decimals refused") << "3,555" << "12,50";
        QTest::newRow("thousands refused") << "1 234" << "12,50";
    }
    void paste()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        ui::ScriptedServices scripted;
        scripted.clipboard.content = clipboard;
        Fixture f;
        f.edit->setValue(12.5);
        f.focusEdit();
        // After focusEdit the whole text is selected, so an accepted paste replaces all of it.
        QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.edit->text(), after);
        QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
        // Copying the whole text back must put exactly the shown text on the clipboard.
        QTest::keyClick(f.edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(scripted.clipboard.content, after);
    }

    // Random keys of the edit's alphabet, with random caret, selection and clipboard: the text
    // always reads as a number with at most Decimals decimals.
    void keystrokeFuzz_data() { locales(); }
    void keystrokeFuzz()
    {
        useLocale();
        ui::ScriptedServices scripted;
        Fixture f;
        f.focusEdit();
        // A fixed seed makes any failing key index repeatable.
        QRandomGenerator random(20261215);
        const QString alphabet = QStringLiteral("0123456789,.-a ");
        // Clips include malformed strings, so pasting must refuse or adapt them without breaking
        // the text.
        const QStringList clips{"1", "-2", "3,25", "4.5", "abc", "-", ",", "12345", "9,999", "--1", ""};
        const QChar s = sep();
        for (int i = 0; i < 50000; ++i) {
            // Every 5000 keys Decimals changes to a value from 0 to 3, so text written under one
            // count is checked against another.
            if (i % 5000 == 0)
                f.edit->setDecimals(int(random.bounded(4)));
            const int length = int(f.edit->text().size());
            // start lies in 0..length, and the selection length below runs at most to the end of
            // the text.
            const int start = int(random.bounded(length + 1));
            const int pick = int(random.bounded(10));
            if (pick == 0)
                f.edit->setSelection(start, int(random.bounded(length - start + 1)));
            else if (pick == 1)
                f.edit->setCursorPosition(start);
            // Values 0 to 14 type an alphabet character, 15 and 16 delete, 17 to 19 paste a random
            // clip, 20 cuts, 21 copies, 22 moves left and 23 goes to the end.
            const int what = int(random.bounded(24));
            if (what < int(alphabet.size())) {
                QTest::keyClick(f.edit, alphabet[what].toLatin1());
            } else if (what < 17) {
                QTest::keyClick(f.edit, what == 15 ? Qt::Key_Backspace : Qt::Key_Delete);
            } else if (what < 20) {
                scripted.clipboard.content = clips[int(random.bounded(clips.size()))];
                QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
            } else if (what == 20) {
                QTest::keyClick(f.edit, Qt::Key_X, Qt::ControlModifier);
            } else if (what == 21) {
                QTest::keyClick(f.edit, Qt::Key_C, Qt::ControlModifier);
            } else {
                QTest::keyClick(f.edit, what == 22 ? Qt::Key_Left : Qt::Key_End);
            }
            const QString text = f.edit->text();
            // Checked after every key, so the failure message names the exact key index and the
            // text it left.
            if (!num_edit::isWellFormed(text, f.edit->decimals(), s))
                QFAIL(qPrintable(QString("key %1 left \"%2\" with %3 decimals").arg(i).arg(text).arg(f.edit->decimals())));
        }
    }
};

QTEST_MAIN(TestNumEdit)
#include "test_num_edit.moc"
