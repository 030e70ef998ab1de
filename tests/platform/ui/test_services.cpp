/*
 * Tests the ui services: CursorGuard, the scripted message answers, ScriptedServices swapping
 * ui::services(), and the Qt-backed message box and cursor. ui::services() holds the messages,
 * cursor and clipboard pointers that ui::message and CursorGuard go through. ScriptedServices
 * points them at recording fakes for its lifetime and restores the previous ones when destroyed.
 * The Qt message box blocks in its own modal loop until answered, so pressWhenShown arms a timer
 * before the box is shown, and the timer answers it from inside that loop.
 */
#include "platform/ui/application.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/scripted_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <stdexcept>

// The enums are used as test-data columns, which needs them registered as metatypes.
Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::Answer)
Q_DECLARE_METATYPE(ui::Icon)

namespace {

// Presses a button of the next message box, or closes every modal after a few seconds so a
// failing test cannot hang.
void pressWhenShown(QMessageBox::StandardButton button, QString* caption, QMessageBox::Icon* icon)
{
    // The timer has no parent and deletes itself with deleteLater once it has acted; it polls
    // every 50 ms.
    auto* timer = new QTimer;
    timer->setInterval(50);
    // tries lives in the mutable lambda, so it counts across timeouts; 100 tries at 50 ms give
    // about five seconds.
    QObject::connect(timer, &QTimer::timeout, timer, [=, tries = 0]() mutable {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *caption = box->windowTitle();
            *icon = box->icon();
            // NoButton stands for Escape: reject() closes the box as Escape would.
            if (button == QMessageBox::NoButton)
                box->reject();
            else
                box->button(button)->click();
        } else if (++tries <= 100) {
            // No modal yet and tries remain: keep the timer running.
            return;
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            // Out of tries: close whatever modal is up, even one that is not a QMessageBox, so
            // show() returns.
            modal->close();
        }
        // Acting once and then stopping keeps the timer from touching a later box.
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

} // namespace

class TestServices : public QObject {
    Q_OBJECT

private slots:
    // Unwinding the exception runs the guard's destructor, so the cursor is set once and restored
    // once.
    void cursorRestoredAfterException()
    {
        ui::ScriptedServices scripted;
        try {
            ui::CursorGuard wait(ui::Cursor::Hourglass);
            throw std::runtime_error("falhou");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(scripted.cursor.current(), ui::Cursor::Default);
        QCOMPARE(scripted.cursor.history, (QList<ui::Cursor>{ui::Cursor::Hourglass, ui::Cursor::Default}));
    }

    // Guards nest like a stack: the inner one restores the outer one's cursor, not Default.
    void cursorNesting()
    {
        ui::ScriptedServices scripted;
        {
            ui::CursorGuard outer(ui::Cursor::Hourglass);
            {
                ui::CursorGuard inner(ui::Cursor::SqlWait);
                QCOMPARE(scripted.cursor.current(), ui::Cursor::SqlWait);
            }
            QCOMPARE(scripted.cursor.current(), ui::Cursor::Hourglass);
        }
        QCOMPARE(scripted.cursor.current(), ui::Cursor::Default);
    }

    void qtCursorLeavesNoOverrideBehind()
    {
        // Swaps the real Qt cursor into the services by hand and copies the previous services so
        // they can be restored.
        ui::QtScreenCursor cursor;
        ui::Services previous = ui::services();
        ui::services().cursor = &cursor;
        {
            ui::CursorGuard outer(ui::Cursor::Hourglass);
            // Hourglass maps to Qt::WaitCursor and SqlWait to Qt::BusyCursor.
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            ui::CursorGuard inner(ui::Cursor::SqlWait);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }
        ui::services() = previous;
        // overrideCursor() is null once the override stack is empty, so each guard removed what it
        // pushed.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void scriptedAnswers()
    {
        ui::ScriptedServices scripted;
        // Answers are consumed front first.
        scripted.messages.answers = {ui::Answer::Cancel, ui::Answer::No};
        QCOMPARE(ui::message("IDS_1", ui::Icon::Confirmation, ui::Buttons::YesNoCancel), ui::Answer::Cancel);
        QCOMPARE(ui::message("IDS_0", ui::Icon::Confirmation, ui::Buttons::YesNo), ui::Answer::No);
        // Out of script: the first button.
        QCOMPARE(ui::message("again", ui::Icon::Confirmation, ui::Buttons::YesNo), ui::Answer::Yes);
        // Buttons default to Ok when omitted.
        QCOMPARE(ui::message("ok", ui::Icon::Warning), ui::Answer::Ok);
        // Calls answered out of script are recorded too, so all four appear.
        QCOMPARE(scripted.messages.shown.size(), 4);
        QCOMPARE(scripted.messages.shown[3].icon, ui::Icon::Warning);
        QCOMPARE(scripted.messages.shown[3].buttons, ui::Buttons::Ok);
    }

    void scriptedServicesPutBackThePrevious()
    {
        const ui::Services before = ui::services();
        {
            ui::ScriptedServices scripted;
            // The cast compares against the base-class pointer that the services hold.
            QCOMPARE(ui::services().messages, static_cast<ui::Messages*>(&scripted.messages));
            ui::services().clipboard->setText("copiado");
            QCOMPARE(scripted.clipboard.content, QString("copiado"));
        }
        QCOMPARE(ui::services().messages, before.messages);
        QCOMPARE(ui::services().cursor, before.cursor);
        QCOMPARE(ui::services().clipboard, before.clipboard);
    }

    // Confirmation maps to Question and Error to Critical; Escape answers No on Yes/No and Cancel
    // on Yes/No/Cancel.
    void qtMessageBox_data()
    {
        QTest::addColumn<ui::Icon>("icon");
        QTest::addColumn<ui::Buttons>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<int>("qtIcon");
        QTest::newRow("ok") << ui::Icon::Warning << ui::Buttons::Ok << int(QMessageBox::Ok)
                            << ui::Answer::Ok << int(QMessageBox::Warning);
        QTest::newRow("yes") << ui::Icon::Confirmation << ui::Buttons::YesNo << int(QMessageBox::Yes)
                             << ui::Answer::Yes << int(QMessageBox::Question);
        QTest::newRow("no") << ui::Icon::Confirmation << ui::Buttons::YesNo << int(QMessageBox::No)
                            << ui::Answer::No << int(QMessageBox::Question);
        QTest::newRow("cancel") << ui::Icon::Information << ui::Buttons::YesNoCancel
                                << int(QMessageBox::Cancel) << ui::Answer::Cancel << int(QMessageBox::Information);
        QTest::newRow("escape on yes/no") << ui::Icon::Error << ui::Buttons::YesNo << int(QMessageBox::NoButton)
                                          << ui::Answer::No << int(QMessageBox::Critical);
        QTest::newRow("escape on yes/no/cancel") << ui::Icon::Confirmation << ui::Buttons::YesNoCancel
                                                 << int(QMessageBox::NoButton) << ui::Answer::Cancel
                                                 << int(QMessageBox::Question);
    }

    void qtMessageBox()
    {
        QFETCH(ui::Icon, icon);
        QFETCH(ui::Buttons, buttons);
        QFETCH(int, press);
        QFETCH(ui::Answer, answer);
        QFETCH(int, qtIcon);

        ui::Application app;
        // The box's window title is expected to match this application title.
        app.setTitle("Aferição Temperatura Veicular");
        QString caption;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        // Must be armed before show(), which does not return until the box is answered.
        pressWhenShown(QMessageBox::StandardButton(press), &caption, &shownIcon);

        ui::QtMessages messages;
        QCOMPARE(messages.show("Deseja excluir registro?", icon, buttons), answer);
        QCOMPARE(caption, app.title());
        QCOMPARE(int(shownIcon), qtIcon);
    }
};

// QTEST_MAIN provides the QApplication that message boxes and override cursors need.
QTEST_MAIN(TestServices)
#include "test_services.moc"
