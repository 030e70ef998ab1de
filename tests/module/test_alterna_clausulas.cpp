// Switching tagged optional clauses of a query text on and off.
#include "support_module.h"

#include "suite/db_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "suite/sql_vocabulary.h"

#include <QTest>

namespace {
const QString kUnion =
    "select a from t where 1 = 1\n"
    "/*F_PLACA(I)*/ AND placa = DECODE(:PLACA, NULL, placa, :PLACA) /*F_PLACA(F)*/\n"
    "union\n"
    "select a from u where x = 'a::b'\n"
    "/*F_PLACA(I)*/ AND placa = :PLACA /*F_PLACA(F)*/";
// The same text with the clause switched off, as the expected results show. Both markers become
// TAG(R), the span sits inside one comment, and each colon inside it is doubled so :PLACA no
// longer reads as a parameter. The 'a::b' outside the span stays as it was.
const QString kUnionOff =
    "select a from t where 1 = 1\n"
    "/*F_PLACA(R) AND placa = DECODE(::PLACA, NULL, placa, ::PLACA) F_PLACA(R)*/\n"
    "union\n"
    "select a from u where x = 'a::b'\n"
    "/*F_PLACA(R) AND placa = ::PLACA F_PLACA(R)*/";
} // namespace

class TestAlternaClausulas : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<QString>("expected");

        QTest::newRow("off: both branches of a union") << kUnion << QStringList{"F_PLACA"} << false << kUnionOff;
        QTest::newRow("on: both branches of a union") << kUnionOff << QStringList{"F_PLACA"} << true << kUnion;
        // Only tags named in the list are touched, so a tag that is absent leaves the text
        // unchanged.
        QTest::newRow("tag not in the text") << kUnion << QStringList{"F_ID"} << false << kUnion;
        // Switching is idempotent: turning off a clause that is already off, or on one that is
        // already on, returns the same text.
        QTest::newRow("twice off") << kUnionOff << QStringList{"F_PLACA"} << false << kUnionOff;
        QTest::newRow("twice on") << kUnion << QStringList{"F_PLACA"} << true << kUnion;
        QTest::newRow("only the tagged span changes")
            << "x = :A /*T(I)*/ and y = :B /*T(F)*/ and z = :C" << QStringList{"T"} << false
            << "x = :A /*T(R) and y = ::B T(R)*/ and z = :C";
        QTest::newRow("several tags in list order")
            << "/*A(I)*/ :a /*A(F)*/ /*B(I)*/ :b /*B(F)*/" << QStringList{"A", "B"} << false
            << "/*A(R) ::a A(R)*/ /*B(R) ::b B(R)*/";
        // An end marker that comes before its start marker does not form a span; as the next row
        // shows, only a later start/end pair in the right order is switched.
        QTest::newRow("end marker before start marker, alone")
            << "/*T(F)*/ x = :X /*T(I)*/" << QStringList{"T"} << false << "/*T(F)*/ x = :X /*T(I)*/";
        QTest::newRow("end marker before start marker, then a pair")
            << "/*T(F)*/ :X /*T(I)*/ :Y /*T(F)*/" << QStringList{"T"} << false
            << "/*T(F)*/ :X /*T(R) ::Y T(R)*/";
        QTest::newRow("disabled end before start, switching on")
            << "T(R)*/ :X /*T(R) ::Y" << QStringList{"T"} << true << "T(R)*/ :X /*T(R) ::Y";
        // A start marker with no matching end leaves the text as it is.
        QTest::newRow("start marker without end") << "/*T(I)*/ :X" << QStringList{"T"} << false
                                                  << "/*T(I)*/ :X";
    }
    void text()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, tags);
        QFETCH(bool, enable);
        QFETCH(QString, expected);
        QCOMPARE(AlternaClausulasTexto(sql, tags, enable), expected);
    }

    // Round trip: switching off and then on must restore kUnion exactly, so doubling the colons
    // and undoing it must lose nothing.
    void offThenOnGivesTheTextBack()
    {
        const QString off = AlternaClausulasTexto(kUnion, {"F_PLACA"}, false);
        QVERIFY(off != kUnion);
        QCOMPARE(AlternaClausulasTexto(off, {"F_PLACA"}, true), kUnion);
    }

    void queryParametersFollowTheClauses()
    {
        db::Database database;
        database.setDatabaseName(morva::sql::kDataBase);
        database.setParams({"SERVER NAME=" + testhost::demoDatabase(), "USER NAME=MORVA"});
        db::Query q;
        q.setDatabaseName(morva::sql::kDataBase);
        // :P appears twice, but the query lists it only once.
        q.setSqlText("select 1 x from dual where 1 = 1 /*T(I)*/ and :P = :P /*T(F)*/");
        QCOMPARE(q.params().names(), QStringList{"P"});

        // With the clause off, the doubled colons hide :P, so the query has no parameters and
        // opens with nothing bound.
        AlternaClausulas(q, {"T"}, false);
        QCOMPARE(q.params().count(), 0);
        q.open();
        QCOMPARE(q.fieldByName("X").asInteger(), 1);

        // Even a tag that is not there sets the text again, which closes the query.
        AlternaClausulas(q, {"NONE"}, true);
        QVERIFY(!q.active());

        // Switching the clause back on makes P a parameter again.
        AlternaClausulas(q, {"T"}, true);
        QCOMPARE(q.params().names(), QStringList{"P"});
    }
};

QTEST_MAIN(TestAlternaClausulas)
#include "test_alterna_clausulas.moc"
