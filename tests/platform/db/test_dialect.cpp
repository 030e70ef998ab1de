#include "platform/db/dialect.h"

#include <QtTest>

using namespace db::dialect;

class TestDialect : public QObject {
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("oracle");
        QTest::newRow("upper") << "MORVA_FRO" << "equipamento" << "morva_fro__equipamento"
                               << "MORVA_FRO.EQUIPAMENTO";
    }
    void names()
    {
        QFETCH(QString, schema);
        QFETCH(QString, object);
        QFETCH(QString, store);
        QFETCH(QString, oracle);
        QCOMPARE(storeName(schema, object), store);
        QCOMPARE(oracleName(store), oracle);
    }
};

QTEST_GUILESS_MAIN(TestDialect)
#include "test_dialect.moc"
