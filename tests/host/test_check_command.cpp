// morva-host check: SQLite's integrity and foreign-key checks of a database file, read-only.
#include "support_host.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <sqlite3.h>
#include <thread>

class TestCheckCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_demo;
    // Counter that gives each copy its own name: copy1.db, copy2.db and so on.
    int m_files = 0;

    HostResult host(const QStringList& args) const { return runHost(args, m_dir.filePath("none.ini")); }

    QString copyOfDemo()
    {
        const QString path = m_dir.filePath(QString("copy%1.db").arg(++m_files));
        // QFile::copy does not overwrite an existing file, so every call needs the fresh name made
        // above. Its result is not checked here.
        QFile::copy(m_demo, path);
        return path;
    }

    // Flips bytes of the page, without touching the page's header.
    static bool damagePage(const QString& path, qint64 page)
    {
        QFile f(path);
        // Pages are numbered from 1, and 4096-byte pages are assumed. For root page 3 the four
        // bytes start at 2 * 4096 + 4000 = 12192, past the page header at the page's start.
        if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * 4096 + 4000))
            return false;
        QByteArray bytes = f.read(4);
        // XOR with 0x55 changes every byte whatever its value, so the index content is surely
        // altered.
        for (char& b : bytes)
            b = char(b ^ 0x55);
        return f.seek((page - 1) * 4096 + 4000) && f.write(bytes) == 4;
    }

private slots:
    void initTestCase()
    {
        m_demo = m_dir.filePath("demo.db");
        // 40 gaugings, made through init-demo, give a sound file to copy.
        const HostResult r = host({"init-demo", "--database", m_demo, "--gaugings", "40"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
    }

    void check_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // part of stdout, %1 the file
        QTest::addColumn<QString>("err"); // part of stderr
        // An empty err is contained in any stderr, so these rows place no demand on stderr.
        QTest::newRow("sound") << "" << 0 << "%1: ok\n" << "";
        QTest::newRow("row without its parent") << "orphan" << 1
                                                << "of morva__usuario_empresa refers to a missing row of morva_fis__empresa\n"
                                                   "%1: 1 problem found\n"
                                                << "";
        QTest::newRow("index page damaged") << "index" << 1 << "missing from index morva_fro__ix_ctl_temperatura_equipamento"
                                            << "";
        QTest::newRow("not a database") << "text" << 1 << "" << "file is not a database";
        QTest::newRow("journal of a killed writer") << "journal" << 1 << "" << "left its journal";
    }
    void check()
    {
        QFETCH(QString, damage);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QString path = copyOfDemo();
        if (damage == "orphan") {
            // Company 99 has no row, so this is an orphan. Raw SQLite accepts the insert because
            // it does not enforce foreign keys unless a connection turns them on.
            QVERIFY(fileExec(path, "INSERT INTO morva__usuario_empresa (usuario, codigo_empresa) VALUES ('X', 99)"));
        } else if (damage == "index") {
            // The index's root page is looked up in sqlite_master, so the damage hits that index
            // and not table data.
            const QVariant root = fileScalar(path, "SELECT rootpage FROM sqlite_master "
                                                   "WHERE name = 'morva_fro__ix_ctl_temperatura_equipamento'");
            QVERIFY(damagePage(path, root.toLongLong()));
        } else if (damage == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 8192 'x' bytes replace the whole file, header included, so SQLite refuses it as not
            // a database.
            f.write(QByteArray(8192, 'x'));
        } else if (damage == "journal") {
            const QString image = m_dir.filePath("crashed.db");
            // false asks for the rollback-journal image, not the write-ahead log one. From here on
            // the checks run on the image with its hot journal.
            QVERIFY(copyCrashImage(path, image, false));
            path = image;
        }
        // The file's bytes are taken before the run, so the comparison below proves check wrote
        // nothing.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        const HostResult r = host({"check", "--database", path});
        QCOMPARE(r.status, status);
        // %1 is filled in only where the expected text has it. Other rows are matched as given.
        QVERIFY2(r.out.contains(out.contains("%1") ? out.arg(path) : out), qPrintable(r.out));
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        // Read-only: a pending journal stays for a program that may roll it back.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == before);
        // A journal must exist exactly in the journal row. Check neither rolls it back nor deletes
        // it, and no other row leaves one.
        QCOMPARE(QFile::exists(path + "-journal"), damage == "journal");
    }

    // A program writing to the file holds it a moment: check waits for it as the engine's
    // readers do, and never reports the lock as a problem of the file.
    void waitsForAWriter()
    {
        const QString path = copyOfDemo();
        sqlite3* writer = nullptr;
        // A second connection, outside morva-host, plays the program that holds the file.
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &writer), SQLITE_OK);
        // A rollback journal: the writer's lock keeps readers out while it holds it.
        QCOMPARE(sqlite3_exec(writer, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE;"
                                      " UPDATE morva_fis__empresa SET codigo_empresa = codigo_empresa",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // The exclusive transaction is committed about 800 ms later on another thread while host()
        // blocks on this one. Check must wait out the lock rather than fail, so a status of 0
        // shows it waited.
        std::thread commits([writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
        });
        const HostResult r = host({"check", "--database", path});
        // The thread is joined before the writer is closed, so the close never races the COMMIT.
        commits.join();
        sqlite3_close(writer);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(path + ": ok"), qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "test_check_command.moc"
