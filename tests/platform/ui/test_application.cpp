/*
 * Tests how ui::Application holds widgets handed to it with own(). destroyOwned() deletes them in
 * the order they were owned. A widget deleted elsewhere drops out of the list, and a widget being
 * destroyed may delete another owned widget or own a new one. The Application's destructor deletes
 * whatever is left, instance() is the first Application still alive, and the exception handler can
 * be set and cleared. Each Logged appends its name to a shared log when destroyed, so the log's
 * order is the order of destruction.
 */
#include "platform/ui/application.h"

#include <QTest>
#include <QWidget>
#include <memory>

namespace {

// Records its name in a shared log when destroyed.
class Logged : public QWidget {
public:
    // The log is not owned; each test keeps its QStringList alive longer than every Logged it
    // creates.
    Logged(QString name, QStringList* log) : m_name(std::move(name)), m_log(log)
    {
        setObjectName(m_name);
    }
    ~Logged() override { m_log->append(m_name); }

private:
    QString m_name;
    QStringList* m_log;
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void destroysInCreationOrder()
    {
        QStringList log;
        ui::Application app;
        // The names are in no sorted order, so a log equal to this list shows that destruction
        // follows the order of own(), not the names.
        const QStringList names{"F_PesquisaGlobal5", "F_PesquisaGlobal2", "F_PesquisaGlobal", "F_Erro"};
        for (const QString& name : names)
            app.own(new Logged(name, &log));
        QCOMPARE(app.owned().size(), names.size());

        app.destroyOwned();

        QCOMPARE(log, names);
        QVERIFY(app.owned().isEmpty());
    }

    void objectDeletedElsewhereLeavesTheList()
    {
        QStringList log;
        ui::Application app;
        app.own(new Logged("a", &log));
        auto* b = app.own(new Logged("b", &log));
        app.own(new Logged("c", &log));
        // Deleting b directly takes it out of owned(): the size drops from 3 to 2, and
        // destroyOwned then deletes only a and c, so b is logged first and only once.
        delete b;
        QCOMPARE(app.owned().size(), 2);
        app.destroyOwned();
        QCOMPARE(log, (QStringList{"b", "a", "c"}));
    }

    void objectsDestroyingOthersAndOwningNewOnes()
    {
        // A form that releases another owned form, or creates one, while being destroyed.
        QStringList log;
        ui::Application app;
        Logged* second = nullptr;
        auto* first = app.own(new Logged("first", &log));
        second = app.own(new Logged("second", &log));
        // Runs while first is being destroyed inside destroyOwned: it deletes an owned widget not
        // yet reached and owns a new one, and the expected log shows second logged once and late
        // still destroyed by the same call.
        QObject::connect(first, &QObject::destroyed, [&] {
            delete second;
            app.own(new Logged("late", &log));
        });
        app.destroyOwned();
        QCOMPARE(log, (QStringList{"first", "second", "late"}));
        QVERIFY(app.owned().isEmpty());
    }

    void destructorDestroysWhatIsLeft()
    {
        QStringList log;
        {
            // The Application's destructor, at the end of this block, deletes x and then y.
            ui::Application app;
            app.own(new Logged("x", &log));
            app.own(new Logged("y", &log));
        }
        QCOMPARE(log, (QStringList{"x", "y"}));
    }

    void instanceIsTheFirstLivingOne()
    {
        QVERIFY(!ui::Application::instance());
        auto first = std::make_unique<ui::Application>();
        {
            // A second Application made while the first lives does not replace it as instance().
            ui::Application second;
            QCOMPARE(ui::Application::instance(), first.get());
        }
        first.reset();
        QVERIFY(!ui::Application::instance());
    }

    void handlerSlot()
    {
        ui::Application app;
        QVERIFY(!app.hasExceptionHandler());
        app.setExceptionHandler([](const std::exception&) {});
        QVERIFY(app.hasExceptionHandler());
        app.clearExceptionHandler();
        QVERIFY(!app.hasExceptionHandler());
    }
};

QTEST_MAIN(TestApplication)
#include "test_application.moc"
