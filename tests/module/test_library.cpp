// The module library as a whole: what it exports, and the life of its singletons from loading
// to LibExit.
#include "support_module.h"

#include "platform/db/database.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>
#include <QProcess>
#include <QTest>

namespace {
QStringList lifecycle;
QtMessageHandler previousHandler = nullptr;

void recordLifecycle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only messages in the exact category "morva.module.lifecycle" are collected; every other
    // message goes to the handler installed before, or is dropped when there was none.
    if (context.category && QByteArray(context.category) == "morva.module.lifecycle")
        lifecycle << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

class TestLibrary : public QObject {
    Q_OBJECT
private slots:
    void exportsExactlyTheThreeEntries()
    {
        QProcess nm;
        // Lists only the dynamic symbols the library itself defines; each output line ends with
        // the symbol name, which is the last space-separated column.
        nm.start("nm", {"-D", "--defined-only", testhost::ModuleLibrary::path()});
        QVERIFY(nm.waitForFinished());
        QCOMPARE(nm.exitCode(), 0);
        QStringList names;
        for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            names << line.split(' ', Qt::SkipEmptyParts).last();
        names.sort();
        // Sorting first makes the order nm prints in irrelevant, and the whole-list comparison
        // fails on any extra or missing export.
        QCOMPARE(names, (QStringList{"DBSync", "Ex_F_AfericaoTemperaturaVeicular", "LibExit"}));
    }

    void singletonsLiveFromLoadToLibExit()
    {
        lifecycle.clear();
        // The category's debug output is switched on only for this test and switched off again
        // through the empty rules below.
        QLoggingCategory::setFilterRules("morva.module.lifecycle.debug=true");
        previousHandler = qInstallMessageHandler(recordLifecycle);
        {
            testhost::ModuleLibrary module;
            // Loading alone creates the five singletons, in this order, before any entry point is
            // called.
            QCOMPARE(lifecycle, (QStringList{"created F_PesquisaGlobal5", "created F_PesquisaGlobal2",
                                             "created F_PesquisaGlobal", "created F_Erro",
                                             "created DataModule_Library"}));
            lifecycle.clear();
            module.LibExit();
            // LibExit destroys them in the same order they were created, and each clears its
            // reference.
            QCOMPARE(lifecycle,
                     (QStringList{"destroyed F_PesquisaGlobal5 (reference cleared)",
                                  "destroyed F_PesquisaGlobal2 (reference cleared)",
                                  "destroyed F_PesquisaGlobal (reference cleared)",
                                  "destroyed F_Erro (reference cleared)",
                                  "destroyed DataModule_Library (reference cleared)"}));
            lifecycle.clear();
            module.LibExit(); // a second call finds nothing left to destroy
            QVERIFY(lifecycle.isEmpty());
        }
        // The earlier handler is put back before the library is unloaded, so messages from the
        // unloading are not collected.
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!testhost::ModuleLibrary::resident());
    }

    void nonModalScreensAreIndependentAndGoWithTheLibrary()
    {
        // Every top-level widget with the register's name, visible or hidden, held as guarded
        // pointers that become null once the widget is deleted.
        const auto screens = [] {
            QList<QPointer<QWidget>> found;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "F_AfericaoTemperaturaVeicular")
                    found << w;
            return found;
        };
        QList<QPointer<QWidget>> opened;
        {
            testhost::HostConnection host;
            testhost::ModuleLibrary module;
            module.DBSync(host.handle());
            module.Ex_F_AfericaoTemperaturaVeicular(false);
            QCOMPARE(screens().size(), 1);
            QVERIFY(screens()[0]->isVisible());
            screens()[0]->close();
            module.Ex_F_AfericaoTemperaturaVeicular(false);
            opened = screens();
            QCOMPARE(opened.size(), 2);
            // Closing only hid the first screen, so the second call made a new one: two exist, and
            // exactly one is visible.
            QCOMPARE(opened[0]->isVisible() + opened[1]->isVisible(), 1);
            module.LibExit();
            QVERIFY(opened[0] && opened[1]); // LibExit leaves the screens to the unloading
        }
        // Leaving the scope unloads the library, and that deletes both screens.
        QVERIFY(!opened[0] && !opened[1]);
    }

    void reloadingStartsAfresh()
    {
        testhost::HostConnection host;
        for (int i = 0; i < 2; ++i) {
            testhost::ModuleLibrary module;
            host.writeRows({{"*BDE*LANGUAGE", "3", 1}});
            module.DBSync(host.handle());
            // The parameters must be exactly the one row written before each DBSync, so nothing
            // kept from the first load may show in the second.
            QCOMPARE(testhost::moduleDatabase().params(), QStringList{"LANGUAGE=3"});
        }
    }
};

QTEST_MAIN(TestLibrary)
#include "test_library.moc"
