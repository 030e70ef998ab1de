// The differential test of the dialect: the same seeded statements on the embedded store and on
// the server, each holding the same demo seed. Every difference is either a listed, reasoned
// exception or printed here; the bound below is what is left to remove.
#include "tests/support/support_lanes.h"

#include "bench/dialect_agreement.h"
#include "database/demo/demo.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDialectAgreement : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void bothStoresGiveTheSameAnswers()
    {
        LANE_REQUIRE(QString("postgres"));
        qputenv("MORVA_CONFIG", QFile::encodeName(m_dir.filePath("none.ini")));
        morva::demo::Options demo;
        demo.gaugings = 0;
        demo.seed = 7;
        const QString file = m_dir.filePath("agreement.db");
        morva::demo::createDemo(file, demo);
        morva::demo::createDemo(lanes::serverAddress(), demo, morva::demo::Existing::Replace);
        auto embedded = lanes::connect(file);
        auto server = lanes::connect(lanes::serverAddress());
        const auto report = agreement::compare(*embedded, *server, agreement::generate(20261216, 2000));
        for (const auto& d : report.differences)
            if (!agreement::listed(d))
                qWarning("not listed: %s\n  embedded: %s\n  server:   %s", qPrintable(d.smallest),
                         qPrintable(d.first.left(200)), qPrintable(d.second.left(200)));
        qInfo("%d of %d agree; %d listed exceptions, %d not listed", report.agreed, report.total,
              int(report.differences.size()) - report.unlisted, report.unlisted);
        QCOMPARE(report.total, 2000);
        QVERIFY(report.agreed >= 1950);
        QCOMPARE(report.unlisted, 0);
    }
};

QTEST_GUILESS_MAIN(TestDialectAgreement)
#include "test_dialect_agreement.moc"
