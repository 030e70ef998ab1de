/*
 * Exercises ui::guard and ui::connectGuarded. Each runs an action, catches whatever it throws, and
 * returns whether the action completed. A silent abort is dropped. Any other exception goes to the
 * Application's exception handler when one is installed. Otherwise the message service shows it as
 * an error with an Ok button. Each test creates a ui::ScriptedServices first, so shown messages
 * are recorded in scripted.messages.shown instead of opening dialogs. The later tests cover a
 * handler that throws or clears itself, guarded signal connections, and an event override that
 * routes its own failure through guard.
 */
#include "platform/db/types.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/silent_abort.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <stdexcept>

namespace {

using Thrower = std::function<void()>;

// A widget whose key handler fails the way a screen's handler may.
class FailingKeys : public QWidget {
public:
    // Set by the test before any key event arrives; an empty function would make the call throw
    // std::bad_function_call, which guard would then treat as a std::exception.
    Thrower thrower;

protected:
    // Wrapping the call in guard keeps the exception from propagating into Qt's event dispatch;
    // the result of guard is ignored because an event override has nowhere to return it.
    void keyPressEvent(QKeyEvent*) override { ui::guard([&] { thrower(); }); }
};

// Q_OBJECT and the moc output included at the end of the file generate the signal; its two
// arguments let tests connect slots that take only the first one.
class Emitter : public QObject {
    Q_OBJECT
signals:
    void changed(int value, const QString& text);
};

// take records its argument before throwing, so a test can tell the member ran even though it
// failed; it is a plain member function, not a declared slot.
class Receiver : public QObject {
public:
    int got = 0;
    void take(int value)
    {
        got = value;
        throw std::runtime_error("member failed");
    }
};

} // namespace

// Lets QTest::addColumn and QFETCH store a std::function in the test data table.
Q_DECLARE_METATYPE(Thrower)

class TestGuard : public QObject {
    Q_OBJECT

private slots:
    // Four kinds of failure, each with and without a handler. With a handler, the handler receives
    // the text and no message is shown. Without one, the text is shown. A silent abort reaches
    // neither.
    void dispatch_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<QString>("handled"); // what the handler received, or empty
        QTest::addColumn<QString>("shown");   // the message shown, or empty

        const Thrower silent = [] { ui::silentAbort(); };
        const Thrower plain = [] { throw std::runtime_error("falhou"); };
        // The expected "db:" prefix in the handled column only appears if the handler receives the
        // db::Error object itself, not a std::exception slice of it.
        const Thrower database = [] { throw db::Error("ORA-00001: unique constraint"); };
        // An int is not a std::exception, so this row takes the catch-all path, which still
        // reaches a std::exception handler with the text "Erro desconhecido.".
        const Thrower unknown = [] { throw 42; };

        QTest::newRow("silent abort, handler") << silent << true << "" << "";
        QTest::newRow("silent abort, no handler") << silent << false << "" << "";
        QTest::newRow("std::exception, handler") << plain << true << "falhou" << "";
        QTest::newRow("db::Error, handler") << database << true << "db:ORA-00001: unique constraint" << "";
        QTest::newRow("unknown, handler") << unknown << true << "Erro desconhecido." << "";
        QTest::newRow("std::exception, no handler") << plain << false << "" << "falhou";
        QTest::newRow("db::Error, no handler") << database << false << "" << "ORA-00001: unique constraint";
        QTest::newRow("unknown, no handler") << unknown << false << "" << "Erro desconhecido.";
    }

    void dispatch()
    {
        QFETCH(Thrower, thrower);
        QFETCH(bool, withHandler);
        QFETCH(QString, handled);
        QFETCH(QString, shown);

        ui::ScriptedServices scripted;
        ui::Application app;
        QStringList received;
        // Without a handler, guard falls back to showing a message through the scripted services.
        if (withHandler)
            app.setExceptionHandler([&](const std::exception& e) {
                // The handler must see the real type, so it can treat database errors apart.
                const bool isDb = dynamic_cast<const db::Error*>(&e) != nullptr;
                // For the database row this yields "db:ORA-00001: unique constraint"; for the
                // other rows, just what().
                received << (isDb ? "db:" : "") + QString::fromUtf8(e.what());
            });

        // Every row throws or aborts, so guard must report the action as not completed.
        const bool completed = ui::guard(thrower);

        QVERIFY(!completed);
        // Comparing against a list of at most one entry also proves that the handler runs once per
        // failure.
        QCOMPARE(received, handled.isEmpty() ? QStringList() : QStringList{handled});
        QCOMPARE(scripted.messages.shown.size(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            QCOMPARE(scripted.messages.shown[0].text, shown);
            // Failures are shown with the Error icon and only an Ok button.
            QCOMPARE(scripted.messages.shown[0].icon, ui::Icon::Error);
            QCOMPARE(scripted.messages.shown[0].buttons, ui::Buttons::Ok);
        }
    }

    // Here the handler itself fails while handling a db::Error. The message shows the original
    // text, a blank line, then the handler's failure. A silent abort from the handler shows
    // nothing.
    void failingHandler_data()
    {
        QTest::addColumn<Thrower>("handlerFailure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("std::exception") << Thrower([] { throw std::runtime_error("ORA-03114: not connected"); })
                                        << "ORA-01400: original\n\nORA-03114: not connected";
        QTest::newRow("unknown") << Thrower([] { throw 1; }) << "ORA-01400: original\n\nErro desconhecido.";
        QTest::newRow("silent abort") << Thrower([] { ui::silentAbort(); }) << "";
    }

    void failingHandler()
    {
        QFETCH(Thrower, handlerFailure);
        QFETCH(QString, shown);
        ui::ScriptedServices scripted;
        ui::Application app;
        // The handler ignores the exception it is given and runs the row's failure.
        app.setExceptionHandler([&](const std::exception&) { handlerFailure(); });

        // The handler's own throw must not escape guard, which still returns false.
        QVERIFY(!ui::guard([] { throw db::Error("ORA-01400: original"); }));

        QCOMPARE(scripted.messages.shown.size(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty())
            QCOMPARE(scripted.messages.shown[0].text, shown);
    }

    // No Application is created here: a completed action never needs a handler or the message
    // service.
    void completedActionReportsNothing()
    {
        ui::ScriptedServices scripted;
        int runs = 0;
        QVERIFY(ui::guard([&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(scripted.messages.shown.isEmpty());
    }

    // The handler removes itself on its first call, so the second failure must find no handler and
    // be shown as a message.
    void handlerClearedInsideItselfStaysSafe()
    {
        ui::ScriptedServices scripted;
        ui::Application app;
        QStringList calls;
        // The 64-character tag is state owned by the closure; appending it after
        // clearExceptionHandler checks that the captures stay usable for the rest of the call.
        app.setExceptionHandler([&app, &calls, tag = QString(64, 'x')](const std::exception&) {
            app.clearExceptionHandler(); // destroys the installed function while it runs
            calls << tag;
        });
        ui::guard([] { throw std::runtime_error("x"); });
        // Goes to the message service, hence exactly one shown message with text "y".
        ui::guard([] { throw std::runtime_error("y"); });
        QCOMPARE(calls, QStringList{QString(64, 'x')});
        QCOMPARE(scripted.messages.shown.size(), 1);
        QCOMPARE(scripted.messages.shown[0].text, QString("y"));
    }

    // The slot takes only the int, as plain QObject::connect allows; its throw is reported as a
    // message with the exception's text.
    void connectedSlotTakesFewerArguments()
    {
        ui::ScriptedServices scripted;
        Emitter emitter;
        int seen = 0;
        ui::connectGuarded(&emitter, &Emitter::changed, &emitter, [&](int value) {
            seen = value;
            throw std::runtime_error("slot failed");
        });
        // Emitter and slot share a thread, so the slot has already run when emit returns.
        emit emitter.changed(7, "seven");
        QCOMPARE(seen, 7);
        QCOMPARE(scripted.messages.shown.size(), 1);
        QCOMPARE(scripted.messages.shown[0].text, QString("slot failed"));
    }

    void connectedMemberFunction()
    {
        ui::ScriptedServices scripted;
        Emitter emitter;
        Receiver receiver;
        // The member-function form forwards the first signal argument to take.
        ui::connectGuarded(&emitter, &Emitter::changed, &receiver, &Receiver::take);
        emit emitter.changed(3, QString());
        QCOMPARE(receiver.got, 3);
        QCOMPARE(scripted.messages.shown.size(), 1);
    }

    void clickedButtonWithSilentAbort()
    {
        ui::ScriptedServices scripted;
        QPushButton button("&Novo");
        bool ran = false;
        // The lambda takes none of clicked's arguments; its silent abort must show nothing.
        ui::connectGuarded(&button, &QPushButton::clicked, &button, [&] {
            ran = true;
            ui::silentAbort();
        });
        button.show();
        // A click sent before the window is exposed may not reach the button.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(ran);
        QVERIFY(scripted.messages.shown.isEmpty());
    }

    void eventOverrideRunsThroughGuard()
    {
        ui::ScriptedServices scripted;
        ui::Application app;
        QStringList received;
        app.setExceptionHandler([&](const std::exception& e) { received << e.what(); });
        FailingKeys widget;
        widget.thrower = [] { throw std::runtime_error("tecla"); };
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // keyClick sends a press and a release; only the press is overridden, so the handler
        // receives one entry.
        QTest::keyClick(&widget, Qt::Key_A);
        QCOMPARE(received, QStringList{"tecla"});
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need; the moc include supplies the
// Q_OBJECT code for Emitter and TestGuard.
QTEST_MAIN(TestGuard)
#include "test_guard.moc"
