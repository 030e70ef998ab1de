// The schema and the demo-data generator.
#include "support_store.h"

#include "database/demo/demo.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList rows(sqlite3* db, const QString& sql)
{
    QStringList out;
    sqlite3_stmt* s = nullptr;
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
    sqlite3_finalize(s);
    return out;
}

// Every row of every table but the role (its salt is random), in a fixed order.
QStringList dump(const QString& path)
{
    RawConnection c(path);
    QStringList out;
    for (const QString& table :
         rows(c.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                    "AND name <> 'morva__ora_role' ORDER BY name")) {
        const QString name = QString::fromUtf8(QByteArray::fromHex(table.section(':', 1).toLatin1()));
        out << name;
        out << rows(c.db, QString("SELECT * FROM %1 ORDER BY 1, 2").arg(name));
    }
    return out;
}

} // namespace

class TestDemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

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
    void initTestCase() { qputenv("MORVA_CONFIG", QFile::encodeName(m_dir.filePath("none.ini"))); }

    void sameSeedGivesSameRows()
    {
        const QStringList a = dump(create("a.db", 600, 7));
        const QStringList b = dump(create("b.db", 600, 7));
        QVERIFY(a.size() > 600);
        QVERIFY(a == b);
        QVERIFY(a != dump(create("c.db", 600, 8)));
    }

    void handcraftedGaugingsDoNotDependOnTheSize()
    {
        const QString sql = "SELECT * FROM morva_fro__equipamento_ctl_temperatura WHERE id_equipamento_ctl_temperatura <= %1 ORDER BY 1";
        const QString n = QString::number(morva::demo::scenarioGaugings());
        RawConnection small(create("small.db", 0, 1)), large(create("large.db", 3000, 5));
        QCOMPARE(rows(small.db, sql.arg(n)), rows(large.db, sql.arg(n)));
        QCOMPARE(small.scalar("SELECT count(*) FROM morva_fro__equipamento_ctl_temperatura"),
                 QVariant(morva::demo::scenarioGaugings()));
        QCOMPARE(large.scalar("SELECT count(*) FROM morva_fro__equipamento_ctl_temperatura"), QVariant(qint64(3000)));
        // New keys start above the demo's.
        QCOMPARE(large.scalar("SELECT next_value FROM ora_sequence WHERE name = 'morva_fro__sq_equipamento_ctl_temperatura'"),
                 QVariant(qint64(3001)));
        QCOMPARE(large.scalar("PRAGMA foreign_key_check"), QVariant());
    }

    void refusesAnExistingFile()
    {
        const QString path = m_dir.filePath("exists.db");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, morva::demo::createDemo(path, {}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, morva::demo::createSchema(path));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }

    void schemaOnlyHasNoData()
    {
        const QString path = m_dir.filePath("schema.db");
        morva::demo::createSchema(path);
        RawConnection c(path);
        QCOMPARE(c.scalar("SELECT count(*) FROM morva_fro__equipamento"), QVariant(qint64(0)));
        QCOMPARE(c.scalar("SELECT dummy FROM dual"), QVariant("X"));
        QCOMPARE(c.scalar("SELECT count(*) FROM morva__erro_mensagem"), QVariant(qint64(6)));
    }

    // Text columns carry the length check the adapter reports as ORA-12899.
    void everyTextColumnHasItsLengthCheck()
    {
        RawConnection c(create("checks.db", 0, 1));
        const QRegularExpression varchar("^VARCHAR2\\((\\d+)\\)$", QRegularExpression::CaseInsensitiveOption);
        int checked = 0;
        for (const QString& encoded : rows(c.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'morva%'")) {
            const QString table = QString::fromUtf8(QByteArray::fromHex(encoded.section(':', 1).toLatin1()));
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
                const QString check = QString("CONSTRAINT len_%1 CHECK (length(%1) <= %2)").arg(column, m.captured(1));
                QVERIFY2(ddl.contains(check), qPrintable(table + ": " + check));
                ++checked;
            }
            sqlite3_finalize(s);
        }
        QVERIFY(checked > 20);
    }

    void activeEmployeeViewHidesThoseWhoLeft()
    {
        RawConnection c(create("view.db", 0, 1));
        QCOMPARE(c.scalar("SELECT count(*) FROM morva_rh__v_funcionario_ativo WHERE codigo_funcionario IN (103, 106)"),
                 QVariant(qint64(0)));
        QCOMPARE(c.scalar("SELECT count(*) FROM morva_rh__v_funcionario_ativo"),
                 c.scalar("SELECT count(*) FROM morva_rh__funcionario WHERE situacao = 'A'"));
        QVERIFY(c.scalar("SELECT count(*) FROM morva_rh__funcionario WHERE situacao = 'D'").toLongLong() >= 2);
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "test_demo.moc"
