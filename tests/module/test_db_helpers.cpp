// The helper routines on the real engine, on a demo database, through the module's data module.
#include "support_module.h"

#include "suite/datamodule_library.h"
#include "suite/db_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "suite/sql_vocabulary.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {
// Runs one statement on the module's database, binding values by position: values[0] goes to the
// first parameter, values[1] to the second, and so on. It needs no open query afterwards because
// nothing is read back.
void exec(const QString& sql, const QVariantList& values = {})
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(sql);
    // Each value needs a parameter of the same index, so the statement must have at least as many
    // placeholders as values are given.
    for (int i = 0; i < values.size(); ++i)
        q.params()[i].setValue(values[i]);
    q.execSQL();
}

// Builds a real BMP in memory, filled with red, so that a logo column can hold picture bytes that
// decode. For example, bitmap(4, 3) later comes back from LogotipoEmpresa as a 4×3 image.
QByteArray bitmap(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, so what save produces is what is returned.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}
} // namespace

// One data module is kept for the whole run. The helpers that take no company argument read the
// company it holds, so tests that change it with SetEmpresa put it back to 1.
class TestDbHelpers : public QObject {
    Q_OBJECT
    std::unique_ptr<TDataModule_Library> dataModule;

private slots:
    void initTestCase()
    {
        // The server name is put in the environment before the data module is made, so the module
        // comes up on the demo database.
        qputenv("MORVA_SERVER_NAME", testhost::demoDatabase().toUtf8());
        // The seeded rows below go in only after the data module exists, through exec on the same
        // database name the helpers query.
        dataModule = std::make_unique<TDataModule_Library>();
        // Company 99 has accented letters and an ampersand and no logo, so it serves the name test
        // and the null-logo and unchanged-record cases.
        exec("insert into MORVA_FIS.EMPRESA (codigo_empresa, razao_social) values (:1, :2)",
             {99, QString("Frigorífico são joão & cia, açaí")});
        // Company 98 carries a real 4×3 bitmap. It is the row that the lookup and logo tests
        // expect to find.
        exec("insert into MORVA_FIS.EMPRESA (codigo_empresa, razao_social, logotipo) values (:1, :2, :3)",
             {98, QString("Logo"), bitmap(4, 3)});
        // Company 97 holds bytes that are not a picture, so the logo helper must give a null image
        // for it rather than fail.
        exec("insert into MORVA_FIS.EMPRESA (codigo_empresa, razao_social, logotipo) values (:1, :2, :3)",
             {97, QString("Not a picture"), QByteArray("not a bitmap")});
    }
    // The data module is released explicitly here, before the test application shuts down.
    void cleanupTestCase() { dataModule.reset(); }

    // Zero and negative codes both give "<Todas>". An unknown code gives an empty string. The
    // accented row expects upper case only on the plain letters, with the accented ones left as
    // typed.
    void nomeEmpresa_data()
    {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "<Todas>";
        QTest::newRow("negative") << -5.0 << "<Todas>";
        QTest::newRow("accents keep their case") << 99.0 << "FRIGORíFICO SãO JOãO & CIA, AçAí";
        QTest::newRow("unknown company") << 12345.0 << "";
    }
    // The code is passed as a double, matching the column type, so the zero and negative rows
    // exercise the same comparison as real codes.
    void nomeEmpresa()
    {
        QFETCH(double, codigo);
        QFETCH(QString, expected);
        QCOMPARE(NomeEmpresa(codigo), expected);
    }

    // The first three keys reach row 98 as int, as a whole double and as text. Keys past the
    // 64-bit range give null rather than a match: -9.3e18 is just below the smallest signed 64-bit
    // value, about -9.22e18. A null column gives null. A condition can keep or drop the row, and
    // the field may be an expression, so row 98 with CODIGO_EMPRESA + 1 gives 99.
    void buscaValor_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QVariant>("chave");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("found") << "RAZAO_SOCIAL" << "" << QVariant(98) << QVariant("Logo");
        QTest::newRow("whole float key") << "RAZAO_SOCIAL" << "" << QVariant(98.0) << QVariant("Logo");
        QTest::newRow("text key") << "RAZAO_SOCIAL" << "" << QVariant("98") << QVariant("Logo");
        QTest::newRow("no row") << "RAZAO_SOCIAL" << "" << QVariant(12345) << QVariant();
        QTest::newRow("key past 64 bits") << "RAZAO_SOCIAL" << "" << QVariant(1e20) << QVariant();
        QTest::newRow("key past 64 bits negative") << "RAZAO_SOCIAL" << "" << QVariant(-9.3e18) << QVariant();
        QTest::newRow("null value") << "NOME_FANTASIA" << "" << QVariant(99) << QVariant();
        QTest::newRow("condition holds") << "RAZAO_SOCIAL" << "RAZAO_SOCIAL LIKE 'Lo%' OR 1 = 0"
                                         << QVariant(98) << QVariant("Logo");
        QTest::newRow("condition fails") << "RAZAO_SOCIAL" << "RAZAO_SOCIAL = 'x'" << QVariant(98)
                                         << QVariant();
        QTest::newRow("expression") << "CODIGO_EMPRESA + 1" << "" << QVariant(98) << QVariant(99);
    }
    // Nullness is compared first and then the text only. This way a number returned in whatever
    // type the engine picks still matches, for example 99 against the expected 99.
    void buscaValor()
    {
        QFETCH(QString, campo);
        QFETCH(QString, condicao);
        QFETCH(QVariant, chave);
        QFETCH(QVariant, expected);
        // The arguments are table, field or expression, key column, extra condition (empty for
        // none) and key value.
        const QVariant value = BuscaValor("MORVA_FIS.EMPRESA", campo, "CODIGO_EMPRESA", condicao, chave);
        QCOMPARE(value.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(value.toString(), expected.toString());
    }

    // EmpresaAtual must report whatever SetEmpresa last set. The test ends on company 1, the value
    // the other tests also leave behind.
    void empresaAtualFollowsSetEmpresa()
    {
        dataModule->SetEmpresa(98);
        QCOMPARE(EmpresaAtual(), QVariant(98));
        dataModule->SetEmpresa(1);
        QCOMPARE(EmpresaAtual(), QVariant(1));
    }

    // The demo connection's user is MORVA, and the helper returns it in that exact form.
    void usuarioAtual() { QCOMPARE(UsuarioAtual(), QString("MORVA")); }

    // Two calls on one sequence must differ by one. The first call wraps the name in blanks, so it
    // also shows that surrounding blanks are ignored.
    void proximaSequencia()
    {
        const double first = ProximaSequencia(" MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA ");
        QCOMPARE(ProximaSequencia("MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA"), first + 1);
    }

    // The message shows the name trimmed, " X" becoming "X". Text that cannot be a name still gets
    // the same "does not exist" wording.
    void proximaSequenciaFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing, blanks trimmed") << " X " << "Sequence X não existe!";
        QTest::newRow("not even a name") << "1 +" << "Sequence 1 + não existe!";
    }
    // The helper must throw db::Error. Returning normally reaches QFAIL, and the message is
    // compared exactly.
    void proximaSequenciaFailure()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        try {
            ProximaSequencia(name);
            QFAIL("no error");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The session's clock for the module database's handle is pinned to a leap day two seconds
    // before midnight, and DataServidor must return exactly that instant. Passing std::nullopt
    // then releases the pin so later tests see the real clock.
    void dataServidorReadsTheServerClock()
    {
        const QDateTime pinned(QDate(2024, 2, 29), QTime(23, 59, 58));
        db::Database& database = testhost::moduleDatabase();
        db::Session::defaultSession().pinClock(database.handle(), pinned);
        QCOMPARE(DataServidor(), pinned);
        db::Session::defaultSession().pinClock(database.handle(), std::nullopt);
    }

    // Only company 98's bitmap yields an image, of size 4×3. A null logo, bytes that do not decode
    // and a missing company each give a null image, written as an invalid QSize.
    void logotipoEmpresa_data()
    {
        QTest::addColumn<double>("empresa");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bitmap") << 98.0 << QSize(4, 3);
        QTest::newRow("null logo") << 99.0 << QSize();
        QTest::newRow("not a bitmap") << 97.0 << QSize();
        QTest::newRow("no such company") << 12345.0 << QSize();
    }
    // LogotipoEmpresa takes no argument and reads the current company, so the row's company is set
    // first and company 1 is restored at the end.
    void logotipoEmpresa()
    {
        QFETCH(double, empresa);
        QFETCH(QSize, size);
        dataModule->SetEmpresa(empresa);
        const QImage logo = LogotipoEmpresa();
        QCOMPARE(logo.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(logo.size(), size);
        dataModule->SetEmpresa(1);
    }

    // The connection's parameters are saved, the connection is closed and pointed at a file that
    // cannot exist, so the logo lookup has no database to reach. It must still return a null image
    // and not throw.
    void logotipoEmpresaSwallowsErrors()
    {
        // No connection at all: still nothing, and no exception.
        db::Database& database = testhost::moduleDatabase();
        const QStringList params = database.params();
        database.close();
        database.setParams({"SERVER NAME=/nonexistent/folder/none.db"});
        QVERIFY(LogotipoEmpresa().isNull());
        // The connection is closed again before the saved parameters go back, so the next use
        // opens with the real ones.
        database.close();
        database.setParams(params);
    }

    // Each action is a keyword that registroAlterado acts on. They cover a closed query, browsing,
    // inserting with nothing typed or with one field, and editing with no change, with the same
    // value written back, with a change, with a blob, and with the key set to 99.0 on row 99.
    void registroAlterado_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("expected");
        QTest::newRow("closed") << "closed" << false;
        QTest::newRow("browse") << "browse" << false;
        QTest::newRow("insert, all null") << "insert" << false;
        QTest::newRow("insert, one field typed") << "insert typed" << true;
        QTest::newRow("edit, unchanged") << "edit" << false;
        QTest::newRow("edit, same value written") << "edit same" << false;
        QTest::newRow("edit, changed") << "edit changed" << true;
        QTest::newRow("edit, logo written") << "edit blob" << true;
        QTest::newRow("edit, number as text unchanged") << "edit number" << false;
    }
    // Cached updates keep every change in the query, so nothing here is written to the table. The
    // prefix picks insert or edit, and the exact action picks the one field change.
    void registroAlterado()
    {
        QFETCH(QString, action);
        QFETCH(bool, expected);
        db::Query q;
        q.setDatabaseName(morva::sql::kDataBase);
        q.setCachedUpdates(true);
        q.setSqlText("select codigo_empresa, razao_social, nome_fantasia, logotipo "
                     "from MORVA_FIS.EMPRESA where codigo_empresa = 99");
        if (action != "closed")
            q.open();
        if (action.startsWith("insert"))
            q.insert();
        if (action.startsWith("edit"))
            q.edit();
        if (action == "insert typed")
            q.fieldByName("NOME_FANTASIA").setValue("x");
        // Writing a field's own value back must not count as a change. Likewise 99.0 into the
        // integer key on row 99, below, must not count either.
        if (action == "edit same")
            q.fieldByName("RAZAO_SOCIAL").setValue(q.fieldByName("RAZAO_SOCIAL").value());
        if (action == "edit changed")
            q.fieldByName("RAZAO_SOCIAL").setValue("Outra");
        if (action == "edit blob")
            q.fieldByName("LOGOTIPO").setValue(bitmap(1, 1));
        if (action == "edit number")
            q.fieldByName("CODIGO_EMPRESA").setValue(99.0);
        QCOMPARE(RegistroAlterado(&q), expected);
        // A pending insert or edit is cancelled, so the query is in Browse or closed when it goes
        // out of scope.
        if (q.active() && q.state() != db::DataSetState::Browse)
            q.cancel();
    }

    // A null query counts as not changed.
    void registroAlteradoWithoutQuery() { QVERIFY(!RegistroAlterado(nullptr)); }

    // Every occurrence is replaced, and the replacement is not searched again, so "aaa" with a→aa
    // gives six a's and not an endless loop. Matches are taken from the left without overlap, so
    // "aaaa" with aa→b gives "bb". Matching is case-sensitive. An empty search returns the text as
    // it was, and an empty replacement removes each match.
    void substituiTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("procura");
        QTest::addColumn<QString>("troca");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "a:b:c" << ":" << "::" << "a::b::c";
        QTest::newRow("replacement not rescanned") << "aaa" << "a" << "aa" << "aaaaaa";
        QTest::newRow("leftmost first") << "aaaa" << "aa" << "b" << "bb";
        QTest::newRow("case-sensitive") << "Aa" << "a" << "x" << "Ax";
        QTest::newRow("empty search") << "abc" << "" << "x" << "abc";
        QTest::newRow("not found") << "abc" << "z" << "x" << "abc";
        QTest::newRow("removal") << "*BDE*A*BDE*" << "*BDE*" << "" << "A";
    }
    void substituiTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, procura);
        QFETCH(QString, troca);
        QFETCH(QString, expected);
        QCOMPARE(SubstituiTexto(texto, procura, troca), expected);
    }

    // A null expected value means a VariantConversionError must be thrown. True and non-zero
    // numbers pick "sim". The texts "True" and "false" convert regardless of case, and numeric
    // text converts like a number. Other text and a null condition throw.
    void seEntao_data()
    {
        QTest::addColumn<QVariant>("condicao");
        QTest::addColumn<QVariant>("expected"); // null: conversion error
        QTest::newRow("true") << QVariant(true) << QVariant("sim");
        QTest::newRow("false") << QVariant(false) << QVariant("não");
        QTest::newRow("non-zero number") << QVariant(-2) << QVariant("sim");
        QTest::newRow("zero") << QVariant(0.0) << QVariant("não");
        QTest::newRow("text True") << QVariant("True") << QVariant("sim");
        QTest::newRow("text false") << QVariant("false") << QVariant("não");
        QTest::newRow("numeric text") << QVariant("1") << QVariant("sim");
        QTest::newRow("other text") << QVariant("talvez") << QVariant();
        QTest::newRow("null") << QVariant() << QVariant();
    }
    // If SeEntao returns when an error was expected, QVERIFY2 fails. In the catch block the error
    // must both be expected and name the Boolean target type.
    void seEntao()
    {
        QFETCH(QVariant, condicao);
        QFETCH(QVariant, expected);
        try {
            const QVariant result = SeEntao(condicao, "sim", "não");
            QVERIFY2(!expected.isNull(), "no conversion error");
            QCOMPARE(result, expected);
        } catch (const VariantConversionError& e) {
            QVERIFY2(expected.isNull(), e.what());
            QVERIFY(QString(e.what()).contains("into type (Boolean)"));
        }
    }
};

// QTEST_MAIN creates the application object the widgets and image code need, then runs every slot
// in order.
QTEST_MAIN(TestDbHelpers)
#include "test_db_helpers.moc"
