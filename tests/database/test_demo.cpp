// The schema and the demo-data generator.
#include "tests/support/support_lanes.h"
#include "support_store.h"

#include "database/demo/demo.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs one statement and turns each row into its fields joined by '|', each field written as the
// column's SQLite type code, a colon and the hex of its bytes. Asking for the blob of an INTEGER
// or FLOAT gives its text form, so the integer 7 becomes "1:37". A NULL gives no bytes and becomes
// "5:".
QStringList rows(sqlite3* db, const QString& sql)
{
    QStringList out;
    sqlite3_stmt* s = nullptr;
    // A statement that fails to prepare yields one "error: …" entry instead of rows, so a bad
    // query shows up in a comparison rather than stopping the test.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        return {QString("error: ") + sqlite3_errmsg(db)};
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList fields;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const auto* p = sqlite3_column_blob(s, i);
            fields << QString::number(sqlite3_column_type(s, i)) + ':'
                          + QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, i)).toHex();
        }
        out << fields.join('|');
    }
    // Reached only after a successful prepare; the error path above returns before a statement
    // exists.
    sqlite3_finalize(s);
    return out;
}

// Every row of every table but the role (its salt is random), in a fixed order.
QStringList dump(const QString& path)
{
    // Reads the file directly through SQLite, so the dump shows the stored rows and table names as
    // the file keeps them, without the engine in between.
    RawConnection c(path);
    QStringList out;
    for (const QString& table :
         rows(c.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                    "AND name <> 'morva__ora_role' ORDER BY name")) {
        // rows() hands back each name as "3:<hex>"; the text after the colon is decoded back to
        // the name. For example, "3:6475616c" gives dual.
        const QString name = QString::fromUtf8(QByteArray::fromHex(table.section(':', 1).toLatin1()));
        out << name;
        // ORDER BY 1, 2 gives a fixed order whatever the insertion order. A table with fewer than
        // two columns fails to prepare here and adds an "error:" line to the dump.
        out << rows(c.db, QString("SELECT * FROM %1 ORDER BY 1, 2").arg(name));
    }
    return out;
}

// Every row of every table of the suite but the role (its salt is random), read through the
// engine: the same text on either store for the same rows.
QStringList engineDump(const QString& target)
{
    // Goes through the engine with Oracle-style qualified names, so the same list of tables works
    // on the file and on the server.
    auto c = lanes::connect(target);
    QStringList out;
    // The tables are listed by hand in a fixed order. Both stores then produce the same sequence
    // of lines, and the role table is left out.
    for (const char* table : {"MORVA_FIS.EMPRESA", "MORVA_RH.FUNCIONARIO", "MORVA_VEN.TRANSPORTADORA",
                              "MORVA_VEN.PARAMETROS", "MORVA_VEN.PARAMETRO_EQUIPAMENTO", "MORVA_FRO.PROPRIETARIO",
                              "MORVA_FRO.EQUIPAMENTO", "MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA", "MORVA.USUARIO_DIREITO",
                              "MORVA.USUARIO_EMPRESA", "MORVA.ERRO_MENSAGEM"}) {
        out << table;
        auto s = c->prepare(QString("SELECT * FROM %1 ORDER BY 1, 2").arg(table));
        while (s->step()) {
            QStringList fields;
            for (int i = 0; i < s->columnCount(); ++i) {
                const QVariant v = s->value(i);
                // Byte arrays are written as hex; every other value goes through db::numberText.
                // The two stores can then be compared line by line as text.
                fields << (v.typeId() == QMetaType::QByteArray ? v.toByteArray().toHex() : db::numberText(v));
            }
            out << fields.join('|');
        }
    }
    // NEXTVAL advances the sequence, so each call to engineDump moves the key on by one. A second
    // dump of the same target would show a higher "next key".
    auto next = c->prepare("SELECT MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.NEXTVAL FROM dual");
    next->step();
    out << "next key " + db::numberText(next->value(0));
    return out;
}

// Counts rows of a table through the engine. The name is pasted into the SQL as given, so it must
// be an engine-side qualified name such as MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA.
qint64 count(const QString& target, const QString& table)
{
    auto c = lanes::connect(target);
    auto s = c->prepare("SELECT count(*) FROM " + table);
    s->step();
    return s->value(0).toLongLong();
}

} // namespace

// Checks the demo generator and the schema on the embedded file, plus the server where the
// postgres lane is available. It covers repeatability by seed, refusal and rollback of existing
// data, the schema-only path, length checks and the active-employee view.
class TestDemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds a demo file in the temporary directory with the given number of gaugings and seed.
    // Each call needs a new name, because createDemo refuses a file that already exists (see
    // refusesAnExistingFile).
    QString create(const QString& name, qint64 gaugings, quint32 seed)
    {
        const QString path = m_dir.filePath(name);
        morva::demo::Options options;
        options.gaugings = gaugings;
        options.seed = seed;
        morva::demo::createDemo(path, options);
        return path;
    }

private slots:
    // Points the configuration at a path inside the temporary directory where no file is ever
    // written. The runs then don't depend on any configuration outside the test.
    void initTestCase() { qputenv("MORVA_CONFIG", QFile::encodeName(m_dir.filePath("none.ini"))); }

    void sameSeedGivesSameRows()
    {
        // Two files built with seed 7 and 600 gaugings must dump to identical lines. The role
        // table is excluded from the dump because its salt differs on each run.
        const QStringList a = dump(create("a.db", 600, 7));
        const QStringList b = dump(create("b.db", 600, 7));
        // More than 600 lines means the gaugings really are in the dump, not just the table names.
        QVERIFY(a.size() > 600);
        QVERIFY(a == b);
        // A different seed must change at least one row, or the seed would not be used.
        QVERIFY(a != dump(create("c.db", 600, 8)));
    }

    void sameSeedGivesSameRowsOnBothStores()
    {
        // Needs the server lane; the server copy is replaced first so it holds exactly this seed's
        // data.
        LANE_REQUIRE(QString("postgres"));
        morva::demo::Options options;
        options.gaugings = 600;
        options.seed = 7;
        morva::demo::createDemo(lanes::serverAddress(), options, morva::demo::Existing::Replace);
        const QStringList file = engineDump(create("both.db", 600, 7));
        QVERIFY(file.size() > 600);
        // 600 gaugings take keys 1 to 600, so the first NEXTVAL after the demo is 601.
        QVERIFY(file.contains("next key 601"));
        const QStringList server = engineDump(lanes::serverAddress());
        // Sizes first, then line by line, so a mismatch names the first differing row instead of
        // two whole lists.
        QCOMPARE(server.size(), file.size());
        for (qsizetype i = 0; i < file.size(); ++i)
            QCOMPARE(server[i], file[i]);
    }

    // Refuse keeps the schemas that are there, Replace makes them anew, and a run that fails
    // half-way leaves the database as it was.
    void existingSchemasOnTheServer()
    {
        LANE_REQUIRE(QString("postgres"));
        const QString server = lanes::serverAddress();
        morva::demo::Options options;
        options.gaugings = 100;
        // Starts from a known state of 100 gaugings, which every later count in this test checks
        // against.
        morva::demo::createDemo(server, options, morva::demo::Existing::Replace);
        try {
            // Without Existing::Replace, createSchema must throw on a server that already holds
            // the suite's schemas.
            morva::demo::createSchema(server);
            QFAIL("the existing schemas were not refused");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString(e.what()), QString("the database already holds the suite's schemas (morva, morva_fis, "
                                                "morva_fro, morva_rh, morva_ven)"));
        }
        // The refused call left the existing rows untouched.
        QCOMPARE(count(server, "MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA"), qint64(100));

        // The demo user's name does not fit its column: the run fails after most of the rows.
        qputenv("MORVA_USER_NAME", QByteArray(31, 'X'));
        // Replace is asked for, but the over-long user name makes the run throw late, after most
        // rows were written.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, morva::demo::createDemo(server, options, morva::demo::Existing::Replace));
        // Cleared at once, so later runs in this process use the default user name again.
        qunsetenv("MORVA_USER_NAME");
        // Still 100 rows: the failed Replace left the old data in place rather than a half-built
        // copy.
        QCOMPARE(count(server, "MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA"), qint64(100));

        // Stopped while the gaugings stream into their COPY: the same.
        morva::demo::Options stopped = options;
        // 5000 gaugings, with the progress callback throwing once 4000 have been written, stops
        // the run in the middle of the gauging stream.
        stopped.gaugings = 5000;
        stopped.progress = [](qint64 written, qint64) {
            if (written >= 4000)
                throw std::runtime_error("stopped");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, morva::demo::createDemo(server, stopped, morva::demo::Existing::Replace));
        // The interrupted run also left the previous 100 rows as they were.
        QCOMPARE(count(server, "MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA"), qint64(100));

        // Replace with createSchema alone empties the demo data but keeps the rows the schema
        // itself carries.
        morva::demo::createSchema(server, morva::demo::Existing::Replace);
        QCOMPARE(count(server, "MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA"), qint64(0));
        // The 14 error-message rows belong to the schema, so they survive a schema-only rebuild
        // (as schemaOnlyHasNoData also shows).
        QCOMPARE(count(server, "MORVA.ERRO_MENSAGEM"), qint64(14));
    }

    void handcraftedGaugingsDoNotDependOnTheSize()
    {
        // Selects only the handcrafted gaugings, whose keys run from 1 to scenarioGaugings().
        const QString sql = "SELECT * FROM morva_fro__equipamento_ctl_temperatura WHERE id_equipamento_ctl_temperatura <= %1 ORDER BY 1";
        const QString n = QString::number(morva::demo::scenarioGaugings());
        // The two files differ in both size (0 against 3000) and seed (1 against 5), so equal rows
        // below show that the handcrafted gaugings depend on neither.
        RawConnection small(create("small.db", 0, 1)), large(create("large.db", 3000, 5));
        QCOMPARE(rows(small.db, sql.arg(n)), rows(large.db, sql.arg(n)));
        // Asking for 0 gaugings still writes the handcrafted ones, so the small file holds exactly
        // scenarioGaugings() rows.
        QCOMPARE(small.scalar("SELECT count(*) FROM morva_fro__equipamento_ctl_temperatura"),
                 QVariant(morva::demo::scenarioGaugings()));
        // The requested count is the total: 3000 gaugings in all, the handcrafted ones among them.
        QCOMPARE(large.scalar("SELECT count(*) FROM morva_fro__equipamento_ctl_temperatura"), QVariant(qint64(3000)));
        // New keys start above the demo's.
        QCOMPARE(large.scalar("SELECT next_value FROM ora_sequence WHERE name = 'morva_fro__sq_equipamento_ctl_temperatura'"),
                 QVariant(qint64(3001)));
        QCOMPARE(large.scalar("PRAGMA foreign_key_check"), QVariant());
    }

    void refusesAnExistingFile()
    {
        // A file with known content stands in the way of both generators.
        const QString path = m_dir.filePath("exists.db");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        // Both entry points must throw, and the check below shows neither truncated nor wrote the
        // file.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, morva::demo::createDemo(path, {}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, morva::demo::createSchema(path));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }

    void schemaOnlyHasNoData()
    {
        const QString path = m_dir.filePath("schema.db");
        // Schema only: the tables exist and are empty, apart from the fixed rows checked below.
        morva::demo::createSchema(path);
        RawConnection c(path);
        QCOMPARE(c.scalar("SELECT count(*) FROM morva_fro__equipamento"), QVariant(qint64(0)));
        // The one-row dual table is created with the schema, holding 'X' in its dummy column.
        QCOMPARE(c.scalar("SELECT dummy FROM dual"), QVariant("X"));
        // The error-message table is filled even without demo data.
        QCOMPARE(c.scalar("SELECT count(*) FROM morva__erro_mensagem"), QVariant(qint64(14)));
    }

    // Text columns carry the length check the adapter reports as ORA-12899.
    void everyTextColumnHasItsLengthCheck()
    {
        RawConnection c(create("checks.db", 0, 1));
        // Matches declared types like VARCHAR2(60) in any letter case and captures the length.
        const QRegularExpression varchar("^VARCHAR2\\((\\d+)\\)$", QRegularExpression::CaseInsensitiveOption);
        int checked = 0;
        // Only the suite's tables are checked; their names come back hex-encoded from rows(), as
        // in dump().
        for (const QString& encoded : rows(c.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'morva%'")) {
            const QString table = QString::fromUtf8(QByteArray::fromHex(encoded.section(':', 1).toLatin1()));
            // Every suite table is named in lower case with "__" between the schema and the table
            // name.
            QVERIFY2(table == table.toLower() && table.contains("__"), qPrintable(table));
            const QString ddl = c.scalar("SELECT sql FROM sqlite_master WHERE name = ?1", {table}).toString();
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(c.db, QString("PRAGMA table_info(%1)").arg(table).toUtf8().constData(), -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
                const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
                const auto m = varchar.match(type);
                if (!m.hasMatch())
                    continue;
                // The DDL must contain this text exactly. For a column nome declared VARCHAR2(60)
                // that is "CONSTRAINT len_nome CHECK (length(nome) <= 60)".
                const QString check = QString("CONSTRAINT len_%1 CHECK (length(%1) <= %2)").arg(column, m.captured(1));
                QVERIFY2(ddl.contains(check), qPrintable(table + ": " + check));
                ++checked;
            }
            sqlite3_finalize(s);
        }
        // Guards against the loop passing without checking anything, for example if no type
        // matched the pattern.
        QVERIFY(checked > 20);
    }

    void activeEmployeeViewHidesThoseWhoLeft()
    {
        RawConnection c(create("view.db", 0, 1));
        // Employees 103 and 106 are in the demo data but must not appear in the active view.
        QCOMPARE(c.scalar("SELECT count(*) FROM morva_rh__v_funcionario_ativo WHERE codigo_funcionario IN (103, 106)"),
                 QVariant(qint64(0)));
        // The view holds exactly the employees whose situacao is 'A'.
        QCOMPARE(c.scalar("SELECT count(*) FROM morva_rh__v_funcionario_ativo"),
                 c.scalar("SELECT count(*) FROM morva_rh__funcionario WHERE situacao = 'A'"));
        // At least two 'D' rows exist, so the view really has something to hide.
        QVERIFY(c.scalar("SELECT count(*) FROM morva_rh__funcionario WHERE situacao = 'D'").toLongLong() >= 2);
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "test_demo.moc"
