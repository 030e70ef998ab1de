// The modal gauging screen opens only when the server clock is within three hours of the
// local one.
#include "support_module.h"

#include "gauging/afericao_temperatura_veicular.h"
#include "suite/local_clock.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/ui/scripted_services.h"
#include "suite/sql_vocabulary.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
// The message the screen shows through the scripted message service when the clocks are too far
// apart; it is compared verbatim.
const QString kWarning = "Data/hora do servidor é muito diferente do computador local.";

// Closes the modal screen once it is up and tells what was shown; gives up after a few seconds.
class ModalCloser : public QObject {
public:
    // Polling starts as soon as the object is built, so it must exist before MostraTela(true),
    // whose modal loop blocks the test while the timer still fires.
    ModalCloser() { poll(); }
    QString shownTitle;

private:
    // Checks every 50 ms for an active modal widget, up to 100 times (about 5 s), then gives up
    // and leaves shownTitle empty.
    void poll()
    {
        QTimer::singleShot(50, this, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shownTitle = w->windowTitle();
                w->close();
            } else if (++m_tries < 100) {
                poll();
            }
        });
    }
    int m_tries = 0;
};
} // namespace

class TestClockCheck : public QObject {
    Q_OBJECT
    db::Database database;
    // A fixed local time that the screen sees through setLocalClock; each row's server time is set
    // relative to it.
    const QDateTime local{QDate(2025, 3, 10), QTime(9, 30, 0)};

private slots:
    void initTestCase()
    {
        database.setDatabaseName(morva::sql::kDataBase);
        database.setParams({"SERVER NAME=" + testhost::demoDatabase(), "USER NAME=MORVA"});
        database.open();
        morva::module::setLocalClock([this] { return local; });
    }
    void cleanupTestCase()
    {
        // Clears the pinned local clock so code that runs later gets the real one.
        morva::module::setLocalClock(nullptr);
        database.close();
    }

    void modal_data()
    {
        QTest::addColumn<int>("serverAheadSeconds");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same time") << 0 << true;
        // The limit is inclusive: 3 × 3600 = 10800 s either way still opens the screen, while
        // 10801 s does not.
        QTest::newRow("exactly 3 h ahead") << 3 * 3600 << true;
        QTest::newRow("exactly 3 h behind") << -3 * 3600 << true;
        QTest::newRow("3 h 1 s ahead") << 3 * 3600 + 1 << false;
        QTest::newRow("3 h 1 s behind") << -(3 * 3600 + 1) << false;
        QTest::newRow("a day ahead") << 86400 << false;
    }
    void modal()
    {
        QFETCH(int, serverAheadSeconds);
        QFETCH(bool, opens);
        // Pins the server clock for this connection to local time plus the row's offset; for
        // example, 3 h 1 s ahead gives 12:30:01 against 09:30:00.
        db::Session::defaultSession().pinClock(database.handle(), local.addSecs(serverAheadSeconds));
        ui::ScriptedServices scripted;
        // The form is released from its unique_ptr so the test never deletes it; the QPointer
        // turns null once the screen is destroyed, which the check after MostraTela relies on.
        QPointer<TF_AfericaoTemperaturaVeicular> screen = ui::createForm<TF_AfericaoTemperaturaVeicular>().release();
        ModalCloser closer;
        screen->MostraTela(true);

        QVERIFY(screen.isNull()); // destroyed in both cases
        if (opens) {
            QCOMPARE(closer.shownTitle, QString("Aferição Temperatura Veicular"));
            QVERIFY(scripted.messages.shown.isEmpty());
        } else {
            QVERIFY(closer.shownTitle.isEmpty());
            QCOMPARE(scripted.messages.shown.size(), 1);
            QCOMPARE(scripted.messages.shown[0].text, kWarning);
            QCOMPARE(scripted.messages.shown[0].icon, ui::Icon::Warning);
            QCOMPARE(scripted.messages.shown[0].buttons, ui::Buttons::Ok);
        }
    }

    void nonModalShowsAndCloseOnlyHides()
    {
        // No clock check: even a far-off server clock opens the screen.
        db::Session::defaultSession().pinClock(database.handle(), local.addDays(3));
        ui::ScriptedServices scripted;
        QPointer<TF_AfericaoTemperaturaVeicular> screen = ui::createForm<TF_AfericaoTemperaturaVeicular>().release();
        // In non-modal mode the call returns at once with the screen shown, instead of running a
        // modal loop.
        screen->MostraTela(false);
        QVERIFY(screen && screen->isVisible());
        screen->close();
        // Closing a non-modal screen only hides it, so the pointer is still alive here.
        QVERIFY(screen && !screen->isVisible());
        QVERIFY(scripted.messages.shown.isEmpty());
        // Freed by hand because closing did not destroy it.
        screen->free();
    }
};

QTEST_MAIN(TestClockCheck)
#include "test_clock_check.moc"
