// Forms of the kit: components, events, key preview, modal results and the focus protocol
// (exit handlers that run before the focus leaves and may keep it).
#include "platform/ui/db_edit.h"
#include "platform/ui/design.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/guard.h"
#include "tests/support/support_ui.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

namespace {

// Three edits in tab order and a tool-bar button; records exits and enters.
struct EditForm {
    // Raw pointer deleted in the destructor; each component below is added with the form as its
    // parent.
    ui::Form* form = new ui::Form;
    ui::DBEdit* first = form->add<ui::DBEdit>("first", form);
    ui::DBEdit* second = form->add<ui::DBEdit>("second", form);
    ui::DBEdit* third = form->add<ui::DBEdit>("third", form);
    ui::SpeedButton* button = form->add<ui::SpeedButton>("button", form);
    QStringList log;
    // While true, every exit handler calls ui::silentAbort, which the tests expect to veto the
    // focus move that triggered it.
    bool refuse = false;

    EditForm()
    {
        first->setGeometry(10, 10, 100, 22);
        second->setGeometry(10, 40, 100, 22);
        third->setGeometry(10, 70, 100, 22);
        button->move(200, 10);
        for (ui::DBEdit* e : {first, second, third}) {
            e->onExit = [this](QObject* s) {
                log << "exit " + s->objectName();
                if (refuse)
                    ui::silentAbort();
            };
            e->onEnter = [this](QObject* s) { log << "enter " + s->objectName(); };
        }
        form->resize(320, 120);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The focus starts in the first edit, and the log is cleared afterwards so its own enter
        // is not counted by the tests.
        first->setFocus();
        log.clear();
    }
    ~EditForm() { delete form; }
};

} // namespace

class TestForm : public QObject {
    Q_OBJECT
private slots:
    void componentsInCreationOrderWithExactKind()
    {
        ui::Form form;
        // The label and button are children of the panel, yet components lists all three in
        // creation order, not by nesting.
        auto* panel = form.add<ui::Panel>("Panel1", &form);
        auto* label = form.add<ui::Label>("Label1", "x", panel);
        auto* button = form.add<ui::SpeedButton>("B_Sair", panel);
        QCOMPARE(form.components(), (QList<QObject*>{panel, label, button}));
        // The lookup ignores case: "b_sair" finds the button named "B_Sair".
        QCOMPARE(form.findComponent("b_sair"), button);
        QCOMPARE(form.component<ui::Label>("Label1"), label);
        QVERIFY(!form.findComponent("nothing"));
        QVERIFY(ui::Form::isExactly<ui::Panel>(panel));
        // isExactly holds only for the object's own class, so a base class or a different
        // component does not match.
        QVERIFY(!ui::Form::isExactly<QFrame>(panel));
        QVERIFY(!ui::Form::isExactly<ui::Panel>(label));
        // Deleting a component removes it from the form's list, with no extra call needed.
        delete label;
        QCOMPARE(form.components(), (QList<QObject*>{panel, button}));
    }

    void eventsInOrder()
    {
        QStringList log;
        struct Logged : ui::Form {
            explicit Logged(QStringList& log)
            {
                // The handlers are set in the constructor, so createForm can fire onCreate once
                // the object is built.
                events.onCreate = [&log](QObject*) { log << "create"; };
                events.onShow = [&log](QObject*) { log << "show"; };
                events.onActivate = [&log](QObject*) { log << "activate"; };
                events.onClose = [&log](QObject*, bool&) { log << "close"; };
                events.onDestroy = [&log](QObject*) { log << "destroy"; };
            }
        };
        // release takes the form out of its FormPtr, so this test decides when to close and free
        // it.
        auto* form = ui::createForm<Logged>(log).release();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->close();
        form->free();
        QCOMPARE(log, (QStringList{"create", "show", "activate", "close", "destroy"}));
    }

    // A form a call opens goes when the call ends, and one whose create event fails is not left
    // behind half made.
    void formPtrFreesTheForm_data()
    {
        QTest::addColumn<bool>("createFails");
        QTest::newRow("scope ends") << false;
        QTest::newRow("create event fails") << true;
    }
    void formPtrFreesTheForm()
    {
        QFETCH(bool, createFails);
        QStringList log;
        struct Logged : ui::Form {
            Logged(QStringList& log, bool fails)
            {
                events.onCreate = [fails](QObject*) {
                    if (fails)
                        throw std::runtime_error("no");
                };
                events.onDestroy = [&log](QObject*) { log << "destroy"; };
            }
        };
        // QPointer turns null when the form is deleted, so the check after the try block shows the
        // form is gone in both rows.
        QPointer<Logged> seen;
        try {
            // FormPtr owns the form here, so the form goes away when the try block ends or when
            // createForm throws.
            const ui::FormPtr<Logged> form = ui::createForm<Logged>(log, createFails);
            seen = form.get();
            QVERIFY(!createFails);
        } catch (const std::runtime_error&) {
            QVERIFY(createFails);
        }
        QVERIFY(!seen);
        // Exactly one "destroy" in both rows: even a form whose create event threw runs its
        // destroy event.
        QCOMPARE(log, QStringList{"destroy"});
    }

    void modalResult_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok") << int(ui::mrOk) << false << int(ui::mrOk);
        QTest::newRow("yes") << int(ui::mrYes) << false << int(ui::mrYes);
        QTest::newRow("no") << int(ui::mrNo) << false << int(ui::mrNo);
        // With mrNone the timer calls close() instead of setting a result, and a plain close
        // reports mrCancel.
        QTest::newRow("plain close is cancel") << int(ui::mrNone) << false << int(ui::mrCancel);
        // The close handler refuses the first attempt; the later forced close yields mrCancel, not
        // the mrOk that was refused.
        QTest::newRow("refused close keeps it open") << int(ui::mrOk) << true << int(ui::mrCancel);
    }
    void modalResult()
    {
        QFETCH(int, set);
        QFETCH(bool, refuse);
        QFETCH(int, expected);
        ui::Form form;
        bool refusing = refuse;
        bool stayedOpen = false;
        form.events.onClose = [&](QObject*, bool& canClose) { canClose = !refusing; };
        // A zero timer runs only once showModal has entered its loop, so the result is set while
        // the form is modal.
        QTimer::singleShot(0, &form, [&] {
            if (set == ui::mrNone)
                form.close();
            else
                form.setModalResult(set);
            if (refusing) {
                // After a refused close the form must still be visible with no result; the handler
                // then allows closing and the form is closed again.
                stayedOpen = form.isVisible() && form.modalResult() == ui::mrNone;
                refusing = false;
                form.close();
            }
        });
        // If the form never closes, this hides it after five seconds so that showModal returns and
        // the test fails instead of hanging.
        QTimer::singleShot(5000, &form, [&] { form.hide(); }); // give-up
        QCOMPARE(form.showModal(), expected);
        QCOMPARE(stayedOpen, refuse);
        QVERIFY(!form.isVisible());
    }

    void keyPreviewSeesKeysFirst_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // With preview on, the form sees "x" first and swallows it, so only "ab" reaches the edit.
        QTest::newRow("consumed") << true << "axb" << "ab";
        QTest::newRow("changed") << true << "a-b" << "a+b";
        // With preview off the handler is never consulted, so both the "x" and the "-" arrive
        // unchanged.
        QTest::newRow("preview off") << false << "axb-" << "axb-";
    }
    void keyPreviewSeesKeysFirst()
    {
        QFETCH(bool, preview);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        EditForm f;
        f.form->setKeyPreview(preview);
        // The sender must be the form, not the edit; setting the key to a null QChar consumes it,
        // and assigning another char replaces it.
        f.form->events.onKeyPress = [](QObject* sender, QChar& key) {
            QVERIFY(qobject_cast<ui::Form*>(sender));
            if (key == 'x')
                key = QChar();
            else if (key == '-')
                key = '+';
        };
        testui::typeText(f.first, typed);
        QCOMPARE(f.first->text(), expected);
    }

    // How the focus leaves the first edit for the second.
    void focusMoves_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"tab", "click", "setActiveControl", "selectNext"})
            QTest::newRow(how) << how;
    }
    // The four ways of leaving the first edit. The two direct calls run inside ui::guard because a
    // refusing exit's silent abort comes out of them, while keys and clicks are handled inside the
    // form's own event processing.
    void moveFocus(EditForm& f, const QString& how)
    {
        if (how == "tab")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (how == "click")
            QTest::mouseClick(f.second, Qt::LeftButton);
        else if (how == "setActiveControl")
            ui::guard([&] { f.form->setActiveControl(f.second); });
        else
            ui::guard([&] { f.form->selectNext(); });
    }
    void exitRunsBeforeTheFocusLeaves_data() { focusMoves_data(); }
    void exitRunsBeforeTheFocusLeaves()
    {
        QFETCH(QString, how);
        EditForm f;
        moveFocus(f, how);
        // The exit of the old control is logged before the enter of the new one, whichever way the
        // focus moved.
        QCOMPARE(f.log, (QStringList{"exit first", "enter second"}));
        QCOMPARE(QApplication::focusWidget(), f.second);
        // activeControl follows the real focus widget.
        QCOMPARE(f.form->activeControl(), f.second);
    }

    void refusedExitKeepsTheFocus_data() { focusMoves_data(); }
    void refusedExitKeepsTheFocus()
    {
        QFETCH(QString, how);
        EditForm f;
        // ScriptedServices records messages instead of showing them, so the check below can
        // confirm that none was shown.
        ui::ScriptedServices scripted;
        f.refuse = true;
        moveFocus(f, how);
        // After the refusal, no enter is logged for the second edit.
        QCOMPARE(f.log, QStringList{"exit first"});
        QCOMPARE(QApplication::focusWidget(), f.first);
        QVERIFY(scripted.messages.shown.isEmpty()); // a silent abort says nothing
        // Once the exit accepts, the next move goes through.
        f.refuse = false;
        // The same move is repeated with refusal off, to show that the earlier veto left nothing
        // behind that blocks it.
        moveFocus(f, how);
        QCOMPARE(QApplication::focusWidget(), f.second);
    }

    // A tool-bar action that clears the active control stops when the exit refuses.
    void exitVetoStopsToolBarAction_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void exitVetoStopsToolBarAction()
    {
        QFETCH(bool, refuse);
        EditForm f;
        f.refuse = refuse;
        bool searched = false;
        f.button->onClick = [&](QObject*) {
            // Clearing the active control runs the first edit's exit, and a refusal aborts the
            // click before searched is set.
            f.form->clearActiveControl();
            searched = true;
        };
        QTest::mouseClick(f.button, Qt::LeftButton);
        QCOMPARE(searched, !refuse);
        // Only the exit is logged in both rows, because nothing gains the focus: the button takes
        // none.
        QCOMPARE(f.log, QStringList{"exit first"});
        // The button takes no focus: a refused exit leaves it in the edit.
        QCOMPARE(QApplication::focusWidget() == f.first, refuse);
        QCOMPARE(f.form->activeControl() == f.first, refuse);
    }

    void otherWindowRunsNoExit()
    {
        EditForm f;
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Coming back to the form from another window is not a move between controls, so no exit
        // or enter runs and the first edit stays active.
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        QVERIFY(f.log.isEmpty());
        QCOMPARE(f.form->activeControl(), f.first);
    }

    void borderOffersMinimiseNotMaximise()
    {
        ui::Form form;
        // With Sizeable, the second and third arguments give the minimise and maximise buttons;
        // here minimise is on and maximise off.
        form.setBorder(ui::BorderStyle::Sizeable, true, false);
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        form.setBorder(ui::BorderStyle::Single, true, true);
        form.setClientSize(398, 210);
        // A Single border fixes the size, so the minimum and maximum sizes equal the client size
        // that was set.
        QCOMPARE(form.minimumSize(), form.maximumSize());
    }

    void singleBorderTakesEachClientSize_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::newRow("top level") << false;
        QTest::newRow("owned by another form") << true;
    }

    // A fixed border set first, then the template's size, then the screen's own.
    void singleBorderTakesEachClientSize()
    {
        QFETCH(bool, owned);
        ui::Form owner;
        ui::Form form(owned ? &owner : nullptr);
        // The border is set before any size, as a template does; each later setClientSize must
        // still resize and fix the form.
        form.setBorder(ui::BorderStyle::Single, false, false);
        form.setClientSize(525, 347);
        // Client sizes are given in unscaled units and pass through ui::scaled, so 525 by 347
        // becomes scaled(525) by scaled(347).
        QCOMPARE(form.size(), QSize(ui::scaled(525), ui::scaled(347)));
        form.setClientSize(600, 560);
        QCOMPARE(form.size(), QSize(ui::scaled(600), ui::scaled(560)));
        QCOMPARE(form.minimumSize(), form.size());
        QCOMPARE(form.maximumSize(), form.size());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Showing the form, owned or top level, must not bring back an earlier size or a size of
        // the platform's choosing.
        QCOMPARE(form.size(), QSize(ui::scaled(600), ui::scaled(560)));
    }
};

QTEST_MAIN(TestForm)
#include "test_form.moc"
