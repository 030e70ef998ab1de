// The host hands its connection and its parameters to the module through DBSync: checked
// through the built library, loaded as the host loads it.
#include "support_module.h"


#include "platform/config/settings.h"
#include "platform/db/database.h"
#include "platform/db/server_context.h"
#include "platform/db/store.h"

#include "platform/db/session.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

// The session's current company as the server's routine gives it, on either store.
QVariant empresaDaSessao(db::StoreConnection& connection)
{
    // Asks the server routine for the session's company; this runs on whichever connection is
    // passed, so the same check serves the host's session and the module's own.
    auto q = connection.prepare(QStringLiteral("SELECT MORVA.PKG_MORVA.GET_EMPRESA FROM DUAL"));
    // An empty result and a NULL both come back as an invalid QVariant, which the tests read as
    // "no company set on this session".
    if (!q->step() || q->value(0).isNull())
        return QVariant();
    // The value is converted to double so it compares equal to the double column of the
    // session-statement cases (for example 2.0 for company "2").
    return QVariant(q->value(0).toDouble());
}

} // namespace

using testhost::HandOffRow;
using testhost::HostConnection;
using testhost::ModuleLibrary;

// QTest columns and QFETCH need the row list registered as a metatype, or the data tables below
// cannot hold it.
Q_DECLARE_METATYPE(QList<HandOffRow>)

namespace {
// Returns the first visible top-level widget with the gauging form's object name, or nullptr if
// none is shown; hidden copies are skipped.
QWidget* gaugingScreen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_AfericaoTemperaturaVeicular" && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

class TestHandOff : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The module's design-time connection (its own, before any hand-off) is the demo file.
        qputenv("MORVA_SERVER_NAME", testhost::demoDatabase().toUtf8());
    }

    // Each row is name, value and an ordering number; params() is expected to list the marked rows
    // sorted by that number, with the marker stripped, as NAME=value.
    void parameterLines_data()
    {
        QTest::addColumn<QList<HandOffRow>>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("rowsLeft");

        QTest::newRow("no rows") << QList<HandOffRow>{} << QStringList{} << 0;
        QTest::newRow("n_value order")
            << QList<HandOffRow>{{"*BDE*C", "3", 30}, {"*BDE*A", "1", 10}, {"*BDE*B", "2", 20}}
            << QStringList{"A=1", "B=2", "C=3"} << 0;
        // The marker is removed wherever it appears in the name, not only at the front:
        // "*BDE*USER*BDE* NAME*BDE*" becomes "USER NAME".
        QTest::newRow("marker removed everywhere")
            << QList<HandOffRow>{{"*BDE*USER*BDE* NAME*BDE*", "ANA", 1}}
            << QStringList{"USER NAME=ANA"} << 0;
        QTest::newRow("null value")
            << QList<HandOffRow>{{"*BDE*PASSWORD", QVariant(), 1}} << QStringList{"PASSWORD="} << 0;
        // Duplicate names are both kept, in ordering-number order: 1 comes before 2, so
        // "LANGUAGE=3" is listed first.
        QTest::newRow("same name twice")
            << QList<HandOffRow>{{"*BDE*LANGUAGE", "2", 2}, {"*BDE*LANGUAGE", "3", 1}}
            << QStringList{"LANGUAGE=3", "LANGUAGE=2"} << 0;
        // Only names that start with the marker are read; "OTHER" and "X*BDE*" stay in the host's
        // table, so two rows are left.
        QTest::newRow("unmarked rows stay")
            << QList<HandOffRow>{{"OTHER", "x", 1}, {"X*BDE*", "y", 2}, {"*BDE*A", "1", 3}}
            << QStringList{"A=1"} << 2;
    }
    void parameterLines()
    {
        QFETCH(QList<HandOffRow>, rows);
        QFETCH(QStringList, expected);
        QFETCH(int, rowsLeft);
        HostConnection host;
        host.writeRows(rows);
        ModuleLibrary module;
        module.DBSync(host.handle());

        db::Database& database = testhost::moduleDatabase();
        QCOMPARE(database.params(), expected);
        // Rows that were read are removed from the host's table, and only those, so the remaining
        // count shows exactly what DBSync consumed.
        QCOMPARE(host.rowCount(), rowsLeft);
        QVERIFY(database.connected());
        // After the hand-off the module uses the host's connection rather than one it opened
        // itself, so its handle must equal the host's.
        QVERIFY(!database.ownsConnection());
        QCOMPARE(database.handle(), host.handle());
    }

    void firstOfTwoRowsCounts()
    {
        HostConnection host;
        // The two names differ only in case; the lookup below ignores case and takes the row with
        // the lower ordering number, so "2" wins.
        host.writeRows({{"*BDE*DEFAULT COMPANY", "2", 1}, {"*BDE*default company", "3", 2}});
        ModuleLibrary module;
        module.DBSync(host.handle());
        QCOMPARE(testhost::moduleDatabase().paramValue("DEFAULT COMPANY"), QString("2"));
    }

    void languageSwitchesOpenForm_data()
    {
        QTest::addColumn<QList<HandOffRow>>("rows");
        QTest::addColumn<QString>("caption");
        // Every value that is not a valid language number ("3.0", NULL, a missing row, or 7) falls
        // back to the Portuguese caption.
        const QString portuguese = "Aferição Temperatura Veicular";
        QTest::newRow("3 English") << QList<HandOffRow>{{"*BDE*LANGUAGE", "3", 1}}
                                   << "Vehicle Temperature Gauging";
        QTest::newRow("1 Portuguese") << QList<HandOffRow>{{"*BDE*LANGUAGE", "1", 1}} << portuguese;
        QTest::newRow("not an integer") << QList<HandOffRow>{{"*BDE*LANGUAGE", "3.0", 1}} << portuguese;
        QTest::newRow("null") << QList<HandOffRow>{{"*BDE*LANGUAGE", QVariant(), 1}} << portuguese;
        QTest::newRow("missing") << QList<HandOffRow>{{"*BDE*USER NAME", "MORVA", 1}} << portuguese;
        QTest::newRow("out of range") << QList<HandOffRow>{{"*BDE*LANGUAGE", "7", 1}} << portuguese;
        QTest::newRow("first of two") << QList<HandOffRow>{{"*BDE*LANGUAGE", "3", 1}, {"*BDE*Language", "1", 2}}
                                      << "Vehicle Temperature Gauging";
    }
    void languageSwitchesOpenForm()
    {
        QFETCH(QList<HandOffRow>, rows);
        QFETCH(QString, caption);
        HostConnection host;
        ModuleLibrary module;
        // The screen is already open, in a language no case expects.
        host.writeRows({{"*BDE*LANGUAGE", "2", 1}});
        // LANGUAGE 2 gives the Spanish caption, which no case below expects, so a passing case
        // shows that the second DBSync changed the already open form.
        module.DBSync(host.handle());
        module.Ex_F_AfericaoTemperaturaVeicular(false);
        QWidget* screen = gaugingScreen();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QString("Verificación de Temperatura Vehicular"));

        host.writeRows(rows);
        module.DBSync(host.handle());
        QCOMPARE(screen->windowTitle(), caption);
    }

    void errorsReachTheHost()
    {
        HostConnection host;
        host.writeRows({{"*BDE*A", "1", 1}});
        ModuleLibrary module;
        try {
            // The offset handle does not match the host's session, so DBSync must throw an
            // exception whose message names the mismatch and must not leave it unreported.
            module.DBSync(host.handle() + 1000);
            QFAIL("no error");
        } catch (const std::exception& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("Session mismatch"), e.what());
        }
        // Nothing was read: the rows wait for a DBSync with the right handle.
        QCOMPARE(host.rowCount(), 1);
        module.DBSync(host.handle());
        QCOMPARE(testhost::moduleDatabase().params(), QStringList{"A=1"});
    }

    void attachingRunsNoSessionStatements()
    {
        HostConnection host;
        host.writeRows({{"*BDE*DEFAULT COMPANY", "2", 1}});
        ModuleLibrary module;
        module.DBSync(host.handle());
        db::ServerContext& context = host.context();
        // Attaching to the host's connection must leave its server context alone: no roles are
        // enabled, no company is set, and the decimal character stays '.'.
        QVERIFY(context.enabledRoles.isEmpty());
        QVERIFY(empresaDaSessao(db::Session::defaultSession().connection(host.handle())).isNull());
        QCOMPARE(context.decimalChar, QChar('.'));
    }

    void ownConnectionRunsSessionStatements_data()
    {
        QTest::addColumn<bool>("handOff");
        QTest::addColumn<QVariant>("company");
        QTest::addColumn<double>("expected");
        QTest::newRow("design-time list") << false << QVariant() << 1.0;
        QTest::newRow("host's company") << true << QVariant("2") << 2.0;
        QTest::newRow("company not a number") << true << QVariant("dois") << 1.0;
        QTest::newRow("company missing") << true << QVariant() << 1.0;
    }
    // When the module opens its own connection, it enables the configured role, sets the company
    // and sets the decimal character to ','. The company comes from DEFAULT COMPANY when that is
    // numeric and is 1 otherwise.
    void ownConnectionRunsSessionStatements()
    {
        QFETCH(bool, handOff);
        QFETCH(QVariant, company);
        QFETCH(double, expected);
        HostConnection host;
        ModuleLibrary module;
        db::Database& database = testhost::moduleDatabase();
        // Without a hand-off, the connection comes from the design-time settings that initTestCase
        // put in the environment.
        if (handOff) {
            QList<HandOffRow> rows{{"*BDE*SERVER NAME", testhost::demoDatabase(), 1},
                                   {"*BDE*USER NAME", "MORVA", 2}};
            if (company.isValid())
                rows << HandOffRow{"*BDE*DEFAULT COMPANY", company, 3};
            host.writeRows(rows);
            module.DBSync(host.handle());
            // Something closed the connection: the next use opens one of the module's own.
            database.close();
        }
        database.open();
        QVERIFY(database.ownsConnection());
        // A freshly opened connection must be a different session from the host's, so the
        // statements below cannot reach the host.
        QVERIFY(database.handle() != host.handle());
        db::ServerContext& context = database.connection().context();
        QVERIFY(context.enabledRoles.contains(config::roleName(), Qt::CaseInsensitive));
        QCOMPARE(empresaDaSessao(database.connection()), QVariant(expected));
        QCOMPARE(context.decimalChar, QChar(','));
        // The host's own session is left as it was.
        QVERIFY(empresaDaSessao(db::Session::defaultSession().connection(host.handle())).isNull());
    }
};

// QTEST_MAIN builds a QApplication, which the widget cases need so the gauging form can be opened
// and found.
QTEST_MAIN(TestHandOff)
#include "test_handoff.moc"
