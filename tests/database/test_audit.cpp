// The gaugings' history on each store: what the database records at each insert, update and
// delete, that the engine's users cannot rewrite it, that tampering behind the engine's back is
// found, and that concurrent writers and rollbacks leave one valid chain.
#include "tests/support/support_lanes.h"
#include "tests/support/support_server.h"

#include "database/audit/trail.h"
#include "database/demo/demo.h"
#include "database/routines/server.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Counts history rows. Tests use it to show that refused writes and rolled-back saves leave the
// count unchanged.
qint64 count(db::StoreConnection& c)
{
    return lanes::scalar(c, "select count(*) from morva_fro.historico_afericao").toLongLong();
}

// Runs SQL on the file with plain sqlite3, as another program would: no engine, no routines.
void behindTheEngine(const QString& path, const QString& sql)
{
    // QCOMPARE and QVERIFY here only return from this helper, so the calling test goes on after a
    // failure in it.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const QString text = message ? QString::fromUtf8(message) : QString();
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

// Runs SQL as the address's login (the cluster's superuser) with plain libpq.
void onServerAsSuperuser(const QString& address, const QString& sql)
{
    // PQexec runs every semicolon-separated statement in one call and returns the last one's
    // result, so only that status is checked. The message is read before PQfinish frees the
    // connection.
    PGconn* c = PQconnectdb(address.toUtf8().constData());
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const QString message = QString::fromUtf8(PQerrorMessage(c));
    PQclear(r);
    PQfinish(c);
    QVERIFY2(ok, qPrintable(message));
}

// ?1 is the key; company 1, equipment 3 and temperature -18 are fixed. The note's double quotes
// check that the recorded JSON keeps them, and -18 is the value the tampering rows rewrite to -19.
const QString kInsert = "insert into morva_fro.equipamento_ctl_temperatura (id_equipamento_ctl_temperatura,"
                        " codigo_empresa, codigo_equipamento, temperatura_veiculo, observacao)"
                        " values (?1, 1, 3, -18, 'porta \"traseira\"')";

} // namespace

class TestAudit : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers each fresh database, so every data row gets its own file or server database.
    int m_files = 0;

    // A new demo database of the lane with a few gaugings and an empty history.
    QString freshDatabase(const QString& lane)
    {
        morva::demo::Options options;
        // With no demo gaugings, the tests' own writes are the first entries, which is why
        // sequences are expected to start at 1.
        options.gaugings = 0;
        if (lane == QLatin1String("sqlite")) {
            const QString path = m_dir.filePath(QString("audit-%1.db").arg(++m_files));
            morva::demo::createDemo(path, options);
            return path;
        }
        // On the server each test gets a new database. The demo and the tests both use the address
        // extended with user=tester.
        const QString address = testserver::createDatabase(QString("_audit%1").arg(++m_files));
        morva::demo::createDemo(address + " user=tester", options);
        return address + " user=tester";
    }

    // A database component of the engine on the target, as the command line opens one.
    static std::unique_ptr<db::Database> engine(const QString& target)
    {
        // The engine finds this component by the name Audit_Base, which verify, history and Query
        // take through databaseName(). The unique_ptr keeps it open until the caller's local goes
        // out of scope.
        auto database = std::make_unique<db::Database>();
        database->setDatabaseName(QStringLiteral("Audit_Base"));
        database->setDriverName(QStringLiteral("ORACLE"));
        database->setLoginPrompt(false);
        database->setParams({"SERVER NAME=" + target, "USER NAME=MORVA", "PASSWORD="});
        database->open();
        return database;
    }

    static morva::audit::Verdict verify(const QString& target, const std::optional<morva::audit::Anchor>& anchor = {})
    {
        // database stays alive through the call because only its name is passed to verify.
        const auto database = engine(target);
        return morva::audit::verify(database->databaseName(), anchor);
    }

    // Statements that change entry 2 and write every hash from it on again, the last link's
    // too: what someone who may rewrite the history and knows the hash would do.
    static QString rewrittenChain(const QString& target)
    {
        // Walks the history in sequence order and recomputes each hash. Entry 1 is left as stored.
        // Entry 2 gets -19 but keeps its stored link to entry 1. From entry 3 on, each entry's
        // previous hash is the one just recomputed.
        const auto database = engine(target);
        db::Query q;
        q.setDatabaseName(database->databaseName());
        q.setSqlText("select sequencia, momento, usuario_banco, usuario, programa, abertura, operacao,"
                     " id_equipamento_ctl_temperatura, antes, depois, hash_anterior"
                     " from morva_fro.historico_afericao order by sequencia");
        q.open();
        // A NULL column stays a null QString instead of going through asString.
        const auto text = [&](int i) { return q.field(i).isNull() ? QString() : q.field(i).asString(); };
        // Doubles single quotes for a SQL literal; for example, it's becomes 'it''s'.
        const auto literal = [](const QString& v) { return "'" + QString(v).replace("'", "''") + "'"; };
        QString sql, previous;
        for (; !q.eof(); q.next()) {
            morva::audit::Entry e {q.field(0).asInteger(), text(1), text(2), text(3), text(4), text(5), text(6),
                                   q.field(7).asInteger(), text(8), text(9), text(10), QString()};
            // This is the same change as the "changed" tampering row.
            if (e.sequencia == 2)
                e.depois.replace("-18", "-19");
            if (e.sequencia > 2)
                e.hashAnterior = previous;
            previous = morva::audit::entryHash(e);
            if (e.sequencia >= 2)
                sql += QString("update morva_fro__historico_afericao set depois = %1, hash_anterior = %2, hash = %3"
                               " where sequencia = %4;")
                           .arg(literal(e.depois), literal(e.hashAnterior), literal(previous))
                           .arg(e.sequencia);
        }
        // The link table holds the last hash, so updating it as well leaves the chain's end
        // consistent with the rewritten entries.
        return sql + "update morva_fro__historico_afericao_elo set hash = " + literal(previous) + ";";
    }

    static QList<morva::audit::Entry> history(const QString& target, qint64 id)
    {
        const auto database = engine(target);
        return morva::audit::history(database->databaseName(), id);
    }

private slots:
    void initTestCase()
    {
        // Points the configuration at a path in the temporary directory that nothing here creates.
        qputenv("MORVA_CONFIG", QFile::encodeName(m_dir.filePath("none.ini")));
        // Routines must be registered before engine() opens any Database.
        morva::server::registerWithEngine();
        // ANA writes the gaugings and MORVA is the login engine() uses; logins are only needed on
        // the server lane.
        if (lanes::serverAvailable()) {
            lanes::ensureLogin("ANA");
            lanes::ensureLogin("MORVA");
        }
    }

    void eachWriteLeavesItsEntry_data()
    {
        lanes::addRows();
    }
    void eachWriteLeavesItsEntry()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        const QString target = freshDatabase(lane);
        auto c = lanes::connect(target, "ANA");
        // The program name is set once and stays for all three writes. The opening is set only
        // around the update and cleared before the delete, so only entry 2 carries it.
        lanes::scalar(*c, "BEGIN MORVA.PKG_AUDITORIA.SET_PROGRAMA(?1); END;", {QString("teste")});
        lanes::scalar(*c, kInsert, {901});
        lanes::scalar(*c, "BEGIN MORVA.PKG_AUDITORIA.SET_ABERTURA(?1); END;", {QString("abertura-1")});
        lanes::scalar(*c, "update morva_fro.equipamento_ctl_temperatura set temperatura_veiculo = -17.5"
                   " where id_equipamento_ctl_temperatura = 901");
        lanes::scalar(*c, "BEGIN MORVA.PKG_AUDITORIA.SET_ABERTURA(NULL); END;");
        lanes::scalar(*c, "delete from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = 901");
        // Closes ANA's connection before the engine opens the same database to read the history.
        c.reset();

        const QList<morva::audit::Entry> entries = history(target, 901);
        QCOMPARE(entries.size(), 3);
        const QStringList operations {"I", "U", "D"};
        for (int i = 0; i < 3; ++i) {
            const morva::audit::Entry& e = entries[i];
            QCOMPARE(e.operacao, operations[i]);
            QCOMPARE(e.sequencia, qint64(i + 1));
            QCOMPARE(e.usuario, QString("ANA"));
            QCOMPARE(e.usuarioBanco.toUpper(), QString("ANA"));
            QCOMPARE(e.programa, QString("teste"));
            QCOMPARE(e.abertura, i == 1 ? QString("abertura-1") : QString());
            QVERIFY2(QDateTime::fromString(e.momento, Qt::ISODateWithMs).isValid(), qPrintable(e.momento));
        }
        // An insert has no before image and a delete has no after image.
        QVERIFY(entries[0].antes.isNull());
        QVERIFY(entries[2].depois.isNull());
        // The whole row, every column, before and after.
        const QJsonObject inserted = QJsonDocument::fromJson(entries[0].depois.toUtf8()).object();
        // All 15 columns are recorded, not only the five the insert names.
        QCOMPARE(inserted.size(), 15);
        QCOMPARE(inserted.value("observacao").toString(), QString("porta \"traseira\""));
        const QList<morva::audit::Change> changed = morva::audit::changes(entries[1]);
        // Only the temperature differs between before and after: -18 becomes -17.5.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0].field, QString("temperatura_veiculo"));
        QCOMPARE(changed[0].before, QString("-18"));
        QCOMPARE(changed[0].after, QString("-17.5"));
        // A delete shows every field that had a value: key, company, vehicle, type, temperature, note.
        QCOMPARE(morva::audit::changes(entries[2]).size(), 6);

        const morva::audit::Verdict verdict = verify(target);
        QCOMPARE(verdict.entries, qint64(3));
        QVERIFY2(!verdict.broken, qPrintable(verdict.reason));
    }

    void historyIsReadOnlyThroughTheEngine_data()
    {
        lanes::addRows();
    }
    void historyIsReadOnlyThroughTheEngine()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        const QString target = freshDatabase(lane);
        auto c = lanes::connect(target, "ANA");
        lanes::scalar(*c, kInsert, {902});
        // Updating the history, deleting from it and deleting its link must each be refused with
        // ORA-01031.
        for (const QString& sql : {QString("update morva_fro.historico_afericao set usuario = 'OUTRO'"),
                                   QString("delete from morva_fro.historico_afericao"),
                                   QString("delete from morva_fro.historico_afericao_elo")})
            QVERIFY2(lanes::error(*c, sql).startsWith("ORA-01031"), qPrintable(sql + ": " + lanes::error(*c, sql)));
        // One entry, from the insert, shows that none of the refused statements removed anything.
        QCOMPARE(count(*c), qint64(1));
        c.reset();
        QVERIFY(!verify(target).broken);
    }

    void rolledBackSaveLeavesNoEntry_data()
    {
        lanes::addRows();
    }
    void rolledBackSaveLeavesNoEntry()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        const QString target = freshDatabase(lane);
        auto c = lanes::connect(target, "ANA");
        lanes::scalar(*c, kInsert, {903});
        // The update's history entry is rolled back together with the update. The delete then
        // writes entry 2, so verify sees 2 entries with no gap.
        c->begin();
        lanes::scalar(*c, "update morva_fro.equipamento_ctl_temperatura set temperatura_veiculo = 4"
                   " where id_equipamento_ctl_temperatura = 903");
        c->rollback();
        QCOMPARE(count(*c), qint64(1));
        // The chain goes on from the entry before the rolled-back one.
        lanes::scalar(*c, "delete from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = 903");
        c.reset();
        const morva::audit::Verdict verdict = verify(target);
        QCOMPARE(verdict.entries, qint64(2));
        QVERIFY2(!verdict.broken, qPrintable(verdict.reason));
    }

    // Each way of tampering, done with the store's own tools (plain sqlite3 with the guards
    // dropped; the server's superuser), is found at the entry it touched.
    void tamperingIsFound_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QString>("tampering");
        // Each row's expected break is the sequence verify should report. The "changed" row breaks
        // at 2 because its own hash no longer matches. Deleting entry 2 is found at 3, whose
        // previous hash points to the missing entry.
        QTest::addColumn<qint64>("brokenAt"); // 0: the chain holds
        for (const QString& lane : lanes::names()) {
            QTest::newRow(qPrintable(lane + " changed")) << lane
                << "update morva_fro__historico_afericao set depois = replace(depois, '-18', '-19') where sequencia = 2"
                << qint64(2);
            QTest::newRow(qPrintable(lane + " deleted")) << lane
                << "delete from morva_fro__historico_afericao where sequencia = 2" << qint64(3);
            // -2 is a parking value, so the two rows never hold the same sequence mid-swap; the
            // break is found at 2.
            QTest::newRow(qPrintable(lane + " swapped")) << lane
                << "update morva_fro__historico_afericao set sequencia = -2 where sequencia = 2;"
                   "update morva_fro__historico_afericao set sequencia = 2 where sequencia = 3;"
                   "update morva_fro__historico_afericao set sequencia = 3 where sequencia = -2"
                << qint64(2);
            // Archived: the first entries removed, the rest still a chain.
            QTest::newRow(qPrintable(lane + " first archived")) << lane
                << "delete from morva_fro__historico_afericao where sequencia <= 2" << qint64(0);
            // With entry 4 gone while the link table still holds its hash, the break is reported
            // at 4.
            QTest::newRow(qPrintable(lane + " last removed")) << lane
                << "delete from morva_fro__historico_afericao where sequencia = 4" << qint64(4);
        }
    }
    void tamperingIsFound()
    {
        QFETCH(QString, lane);
        QFETCH(QString, tampering);
        QFETCH(qint64, brokenAt);
        LANE_REQUIRE(lane);
        const QString target = freshDatabase(lane);
        {
            auto c = lanes::connect(target, "ANA");
            // Keys 904 to 907 produce history entries 1 to 4.
            for (int id = 904; id < 908; ++id)
                lanes::scalar(*c, kInsert, {id});
        }
        QVERIFY(!verify(target).broken);
        if (lane == QLatin1String("sqlite")) {
            // Drops both triggers that block updating and deleting history rows, then tampers in
            // the same batch. The server lane needs no drop, since the superuser is not bound by
            // those rules.
            behindTheEngine(target, "DROP TRIGGER morva_fro__historico_afericao_sem_alteracao;"
                                    "DROP TRIGGER morva_fro__historico_afericao_sem_exclusao;" + tampering);
        } else {
            QString sql = tampering;
            // SQLite names the history table morva_fro__…, while on the server it lives in the
            // morva_fro schema.
            onServerAsSuperuser(target, sql.replace("morva_fro__", "morva_fro."));
        }
        const morva::audit::Verdict verdict = verify(target);
        if (brokenAt == 0) {
            QVERIFY2(!verdict.broken, qPrintable(verdict.reason));
            // After archiving entries 1 and 2, the first entry verify reports is 3.
            QCOMPARE(verdict.first, qint64(3));
            return;
        }
        QVERIFY(verdict.broken);
        QCOMPARE(*verdict.broken, brokenAt);
        QVERIFY(!verdict.reason.isEmpty());
    }

    // The hash has no key, so a chain written again whole from a changed entry on passes the
    // check; an anchor taken before (the check's last line, kept elsewhere) tells it apart.
    void rewrittenChainIsFoundByAnAnchor_data()
    {
        QTest::addColumn<QString>("lane");
        for (const QString& lane : lanes::names())
            QTest::newRow(qPrintable(lane)) << lane;
    }
    void rewrittenChainIsFoundByAnAnchor()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        const QString target = freshDatabase(lane);
        {
            auto c = lanes::connect(target, "ANA");
            for (int id = 904; id < 908; ++id)
                lanes::scalar(*c, kInsert, {id});
        }
        const morva::audit::Verdict taken = verify(target);
        QVERIFY(!taken.broken);
        // Four inserts give four entries, so the anchor taken here is entry 4.
        QCOMPARE(taken.last.sequencia, qint64(4));
        QVERIFY(!verify(target, taken.last).broken);
        // Key 904's insert was the first write, so its first entry is sequence 1 and serves as an
        // anchor before the change.
        const morva::audit::Anchor first {1, history(target, 904).value(0).hash};

        const QString sql = rewrittenChain(target);
        if (lane == QLatin1String("sqlite"))
            behindTheEngine(target, "DROP TRIGGER morva_fro__historico_afericao_sem_alteracao;" + sql);
        else
            onServerAsSuperuser(target, QString(sql).replace("morva_fro__", "morva_fro."));

        const morva::audit::Verdict alone = verify(target);
        QVERIFY2(!alone.broken, "a chain written again whole holds on its own");
        QVERIFY(alone.last.hash != taken.last.hash);
        const morva::audit::Verdict anchored = verify(target, taken.last);
        QVERIFY(anchored.broken);
        // Entry 4's recomputed hash differs from the one anchored, so the break is found there.
        QCOMPARE(*anchored.broken, qint64(4));
        QVERIFY2(anchored.reason.contains("not the one anchored"), qPrintable(anchored.reason));
        // An anchor before the changed entry cannot see it: anchor the last entry.
        QVERIFY(!verify(target, first).broken);
        // An anchor past the chain's end: entries were removed from the end with the last link.
        const morva::audit::Verdict past = verify(target, morva::audit::Anchor {9, taken.last.hash});
        QVERIFY(past.broken);
        QCOMPARE(*past.broken, qint64(5));
    }

    // Four hosts saving at once: every save has its entry and the chain is one.
    void concurrentWritersKeepOneChain_data()
    {
        lanes::addRows();
    }
    void concurrentWritersKeepOneChain()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        const QString target = freshDatabase(lane);
        constexpr int kHosts = 4, kSaves = 25;
        {
            // Keys 910 to 913 each get one insert entry before the hosts start, making 4 entries.
            auto c = lanes::connect(target, "ANA");
            for (int h = 0; h < kHosts; ++h)
                lanes::scalar(*c, kInsert, {910 + h});
        }
        std::vector<std::unique_ptr<QProcess>> hosts;
        for (int h = 0; h < kHosts; ++h) {
            QStringList args {"sql", "--database", target};
            for (int i = 0; i < kSaves; ++i)
                args << QString("update morva_fro.equipamento_ctl_temperatura set temperatura_veiculo = %1"
                                " where id_equipamento_ctl_temperatura = %2").arg(i % 20 - 10).arg(910 + h);
            auto p = std::make_unique<QProcess>();
            // MORVA_BIN_DIR locates the morva-host binary. Each host only updates its own row, so
            // the processes compete only for the shared history chain.
            p->start(QDir(qEnvironmentVariable("MORVA_BIN_DIR")).filePath("morva-host"), args);
            hosts.push_back(std::move(p));
        }
        for (auto& p : hosts) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        const morva::audit::Verdict verdict = verify(target);
        // 4 inserts plus 4 × 25 updates make 104 entries.
        QCOMPARE(verdict.entries, qint64(kHosts + kHosts * kSaves));
        QVERIFY2(!verdict.broken, qPrintable(verdict.reason));
        for (int h = 0; h < kHosts; ++h) {
            const QList<morva::audit::Entry> entries = history(target, 910 + h);
            // Each row has one insert and 25 updates, and the last update is the host's, so its
            // program name is the one morva-host sets.
            QCOMPARE(entries.size(), kSaves + 1);
            QCOMPARE(entries.last().programa, QString("morva-host sql"));
        }
    }
};

QTEST_GUILESS_MAIN(TestAudit)
#include "test_audit.moc"
