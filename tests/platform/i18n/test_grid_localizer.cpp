/*
 * Tests GridLocalizer, which reads grid texts from an INI file made of language sections and, once
 * active, returns the chosen language's text for an id, or the built-in default when inactive or
 * when the key is missing. loadFromFolder finds the file by a fixed name in the given folder and
 * leaves the localizer active. load takes a file path and needs setActive(true) before
 * translations show. When several language sections exist, a [Languages] list with numbered
 * entries sets their order; without one, the section order in the file does. In either case the
 * second language is used, or the only one if there is just one.
 */
#include "platform/i18n/grid_localizer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using i18n::GridLocalizer;

class TestGridLocalizer : public QObject {
    Q_OBJECT

private slots:
    void loadsFromTheFolder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("noData");

        // With two language sections and no [Languages] list, the second section is the one used.
        QTest::newRow("two languages: the second")
            << QByteArray("[English]\nNoDataToDisplay=Nothing here\n"
                          "[Portuguese]\nNoDataToDisplay=Sem dados para exibir\n")
            << "Portuguese" << "Sem dados para exibir";
        // A third section does not move the choice: the second section still wins over the last
        // one.
        QTest::newRow("three languages: still the second")
            << QByteArray("[English]\n[Portuguese]\nNoDataToDisplay=Sem dados\n[Spanish]\nNoDataToDisplay=Sin datos\n")
            << "Portuguese" << "Sem dados";
        // A comment line comes before the only section, and the spaces around the key and the
        // value are trimmed.
        QTest::newRow("one language: that one")
            << QByteArray("; only one\n[Spanish]\nNoDataToDisplay = Sin datos \n")
            << "Spanish" << "Sin datos";
        // The numbered entries reorder the languages: with 1=Portuguese and 2=Spanish, the second
        // listed is Spanish, even though Spanish's section comes first in the file.
        QTest::newRow("declared order wins over section order")
            << QByteArray("[Languages]\n1=Portuguese\n2=Spanish\n"
                          "[Spanish]\nNoDataToDisplay=Sin datos\n[Portuguese]\nNoDataToDisplay=Sem dados\n")
            << "Spanish" << "Sin datos";
        // The chosen section lacks NoDataToDisplay, so the English default is returned for that
        // id.
        QTest::newRow("missing key keeps the default")
            << QByteArray("[English]\n[Portuguese]\nSortAscending=Crescente\n")
            << "Portuguese" << "No data to display";
        // Bytes that are not valid UTF-8 are read as Latin-1, which gives the accented text in the
        // expected column.
        QTest::newRow("latin-1 file")
            << QByteArray("[English]\n[Portuguese]\nNoDataToDisplay=N\xe3o h\xe1 dados\n")
            << "Portuguese" << QString::fromUtf8("Não há dados");
        // A UTF-8 byte-order mark and CRLF line ends must not spoil the first section name or the
        // values.
        QTest::newRow("windows line ends and bom")
            << QByteArray("\xef\xbb\xbf[English]\r\n[Portuguese]\r\nNoDataToDisplay=Sem dados\r\n")
            << "Portuguese" << "Sem dados";
        // A file with no section still loads and activates, with an empty language name and
        // default texts.
        QTest::newRow("no language at all")
            << QByteArray("; empty\n") << "" << "No data to display";
    }

    void loadsFromTheFolder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, language);
        QFETCH(QString, noData);

        QTemporaryDir dir;
        QFile file(dir.filePath("traducaodevexpress.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        GridLocalizer localizer;
        // loadFromFolder both loads and activates, unlike load in inactiveLocalizerShowsDefaults.
        QVERIFY(localizer.loadFromFolder(dir.path()));
        QVERIFY(localizer.isActive());
        QCOMPARE(localizer.languageName(), language);
        QCOMPARE(localizer.text(i18n::grid_text::NoDataToDisplay), noData);
    }

    void missingFileChangesNothing()
    {
        QTemporaryDir dir;
        GridLocalizer localizer;
        // With the folder empty, loading fails and leaves no languages, no activation and only
        // defaults.
        QVERIFY(!localizer.loadFromFolder(dir.path()));
        QVERIFY(!localizer.isActive());
        QVERIFY(localizer.languages().isEmpty());
        QCOMPARE(localizer.text(i18n::grid_text::NoDataToDisplay), QString("No data to display"));
    }

    void inactiveLocalizerShowsDefaults()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("any.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Portuguese]\nSortAscending=Crescente\n");
        file.close();

        GridLocalizer localizer;
        // load succeeds, but the localizer stays inactive, so the default is shown until
        // setActive(true).
        QVERIFY(localizer.load(file.fileName()));
        QCOMPARE(localizer.text(i18n::grid_text::SortAscending), QString("Sort Ascending"));
        localizer.setActive(true);
        QCOMPARE(localizer.text(i18n::grid_text::SortAscending), QString("Crescente"));
    }

    void everyIdHasADefault()
    {
        // The id is passed as the failure message, so a failing run names the id that lacks a
        // default.
        for (const QString& id : GridLocalizer::ids())
            QVERIFY2(!GridLocalizer::defaultText(id).isEmpty(), qPrintable(id));
        QVERIFY(GridLocalizer::ids().contains(i18n::grid_text::NoDataToDisplay));
    }
};

QTEST_MAIN(TestGridLocalizer)
#include "test_grid_localizer.moc"
