// The server routines on a demo database, through raw SQLite connections.
#include "support_store.h"

#include "database/routines/server.h"

#include "database/demo/demo.h"
#include "database/routines/role.h"
#include "platform/config/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestRoutines : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase()
    {
        qputenv("MORVA_CONFIG", QFile::encodeName(m_dir.filePath("none.ini")));
        qputenv("MORVA_ROLE", "MORVA_USER");
        qputenv("MORVA_ROLE_PASSWORD", "s3gredo-do-teste");
        m_path = m_dir.filePath("demo.db");
        morva::demo::Options options;
        options.gaugings = 0;
        morva::demo::createDemo(m_path, options);
    }

    void companyIsPerConnection()
    {
        RawConnection a(m_path), b(m_path);
        QVERIFY(a.scalar("SELECT morva__pkg_morva__get_empresa()").isNull());
        a.scalar("SELECT morva__pkg_morva__set_empresa(?1)", {QString("2")});
        QCOMPARE(a.scalar("SELECT morva__pkg_morva__get_empresa()"), QVariant(qint64(2)));
        QVERIFY(b.scalar("SELECT morva__pkg_morva__get_empresa()").isNull());
        b.scalar("SELECT morva__pkg_morva__set_empresa(3.5)");
        QCOMPARE(b.scalar("SELECT morva__pkg_morva__get_empresa()"), QVariant(3.5));
        QCOMPARE(a.ctx.state<morva::server::SessionState>().company, std::optional<double>(2));
        QVERIFY(a.error("SELECT morva__pkg_morva__set_empresa('x')").startsWith("ORA-01722"));
    }

    void rights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("function");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("no row: insert") << "MORVA" << "get_no_insert" << qint64(0);
        QTest::newRow("no row: update") << "MORVA" << "get_no_update" << qint64(0);
        QTest::newRow("no row: delete") << "MORVA" << "get_no_delete" << qint64(0);
        QTest::newRow("row: insert refused") << "CONSULTA" << "get_no_insert" << qint64(1);
        QTest::newRow("row: update granted") << "CONSULTA" << "get_no_update" << qint64(0);
        QTest::newRow("row: delete refused") << "CONSULTA" << "get_no_delete" << qint64(1);
        QTest::newRow("user name in small letters") << "consulta" << "get_no_delete" << qint64(1);
    }
    void rights()
    {
        QFETCH(QString, user);
        QFETCH(QString, function);
        QFETCH(qint64, expected);
        RawConnection c(m_path, user);
        QCOMPARE(c.scalar("SELECT morva__pkg_morva__" + function + "()"), QVariant(expected));
    }

    void permission_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QVariant>("company");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("demo user, company 4") << "MORVA" << QVariant(qint64(4)) << qint64(1);
        QTest::newRow("company given as text") << "MORVA" << QVariant(QString("1")) << qint64(1);
        QTest::newRow("company given as float") << "MORVA" << QVariant(1.0) << qint64(1);
        QTest::newRow("unknown company") << "MORVA" << QVariant(qint64(9)) << qint64(0);
        QTest::newRow("limited user, granted") << "CONSULTA" << QVariant(qint64(3)) << qint64(1);
        QTest::newRow("limited user, refused") << "CONSULTA" << QVariant(qint64(2)) << qint64(0);
        QTest::newRow("unknown user") << "NINGUEM" << QVariant(qint64(1)) << qint64(0);
        QTest::newRow("null company") << "MORVA" << QVariant() << qint64(0);
    }
    void permission()
    {
        QFETCH(QString, user);
        QFETCH(QVariant, company);
        QFETCH(qint64, expected);
        RawConnection c(m_path, user);
        QCOMPARE(c.scalar("SELECT morva__permissao_empresa(?1)", {company}), QVariant(expected));
    }

    void errorMessage_data()
    {
        QTest::addColumn<QVariant>("raw");
        QTest::addColumn<QVariant>("shown");
        QTest::newRow("unique") << QVariant("ORA-00001: unique constraint (MORVA_FRO.PK) violated")
                                << QVariant("Registro já cadastrado.");
        QTest::newRow("parent") << QVariant("ORA-02291: integrity constraint violated - parent key not found")
                                << QVariant("Registro relacionado não cadastrado. Verifique os códigos informados.");
        QTest::newRow("child") << QVariant("ORA-02292: integrity constraint violated - child record found")
                               << QVariant("Registro não pode ser excluído, pois possui registros dependentes.");
        QTest::newRow("not null") << QVariant("ORA-01400: cannot insert NULL into (\"X\".\"Y\".\"Z\")")
                                  << QVariant("Campo obrigatório não informado.");
        QTest::newRow("too large") << QVariant("ORA-12899: value too large for column \"NOME\" (actual: 70, maximum: 60)")
                                   << QVariant("Valor informado excede o tamanho máximo permitido para o campo.");
        QTest::newRow("check") << QVariant("ORA-02290: check constraint (CK_X) violated")
                               << QVariant("Valor informado não é permitido para o campo.");
        QTest::newRow("code inside a longer text") << QVariant("Erro ao gravar:\nORA-00001: unique constraint")
                                                   << QVariant("Registro já cadastrado.");
        QTest::newRow("other ORA error as it came") << QVariant("ORA-01476: divisor is equal to zero")
                                                    << QVariant("ORA-01476: divisor is equal to zero");
        QTest::newRow("plain text as it came") << QVariant("Sequence X não existe!") << QVariant("Sequence X não existe!");
        QTest::newRow("similar number is no match") << QVariant("ORA-000011: x") << QVariant("ORA-000011: x");
        QTest::newRow("null") << QVariant() << QVariant();
    }
    void errorMessage()
    {
        QFETCH(QVariant, raw);
        QFETCH(QVariant, shown);
        RawConnection c(m_path);
        const QVariant result = c.scalar("SELECT morva__pkg_erro__mensagem_erro(?1)", {raw});
        QCOMPARE(result.isNull(), shown.isNull());
        if (!shown.isNull())
            QCOMPARE(result.toString(), shown.toString());
    }

    void role_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("right password") << "MORVA_USER" << "s3gredo-do-teste" << "";
        QTest::newRow("role in small letters") << "morva_user" << "s3gredo-do-teste" << "";
        QTest::newRow("wrong password")
            << "MORVA_USER" << "S3GREDO-DO-TESTE" << "ORA-01979: missing or invalid password for role 'MORVA_USER'";
        QTest::newRow("empty password") << "MORVA_USER" << ""
                                        << "ORA-01979: missing or invalid password for role 'MORVA_USER'";
        QTest::newRow("unknown role") << "OUTRO" << "s3gredo-do-teste" << "ORA-01919: role 'OUTRO' does not exist";
    }
    void role()
    {
        QFETCH(QString, role);
        QFETCH(QString, password);
        QFETCH(QString, error);
        RawConnection c(m_path);
        QCOMPARE(c.error("SELECT morva__set_role(?1, ?2)", {role, password}), error);
        QCOMPARE(c.ctx.enabledRoles, error.isEmpty() ? QStringList{"MORVA_USER"} : QStringList{});
    }

    void rolePasswordIsNotKeptInClear()
    {
        RawConnection c(m_path);
        QCOMPARE(c.scalar("SELECT count(*) FROM morva__ora_role WHERE instr(password_hash, 's3gredo') > 0"),
                 QVariant(qint64(0)));
        const QString stored = c.scalar("SELECT password_hash FROM morva__ora_role").toString();
        // A slow, memory-hard hash, not a fast digest an attacker can try billions of guesses on.
        QVERIFY2(stored.startsWith("$argon2id$v=19$m=19456,t=2,p=1$"), qPrintable(stored));
        QVERIFY(morva::server::passwordMatches(stored, "s3gredo-do-teste"));
        QVERIFY(!morva::server::passwordMatches(stored, "s3gredo-do-test"));
    }

    void rolePasswordHashIsSalted()
    {
        const QString a = morva::server::passwordHash("morva");
        QVERIFY(a != morva::server::passwordHash("morva"));
        QVERIFY(morva::server::passwordMatches(a, "morva"));
    }

    void roleStoredTheOldWayIsRefusedWithAHint()
    {
        const QString path = m_dir.filePath("old-role.db");
        QVERIFY(QFile::copy(m_path, path));
        RawConnection c(path);
        c.exec("UPDATE morva__ora_role SET password_hash = "
               "'5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8'");
        const QString error = c.error("SELECT morva__set_role('MORVA_USER', 's3gredo-do-teste')");
        QVERIFY2(error.startsWith("ORA-01979: ") && error.contains("create the database again"), qPrintable(error));
    }

    void nlsParameters()
    {
        RawConnection c(m_path);
        QCOMPARE(c.ctx.decimalChar, QChar('.'));
        QVERIFY(c.scalar("SELECT morva__set_nls_parameters()").isNull());
        QCOMPARE(c.ctx.decimalChar, QChar(','));
        QCOMPARE(c.ctx.groupChar, QChar('.'));
    }

    void vehicleDescription_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("description");
        QTest::newRow("short") << QVariant(qint64(1)) << QVariant("ABC-1234 - Rodomax RX 440 6x2");
        QTest::newRow("longer than 30")
            << QVariant(qint64(2)) << QVariant("BRA2E19 - Vialonga VL 540 Cavalo Mecânico Extra Longo");
        QTest::newRow("code as text") << QVariant(QString("3")) << QVariant("DEF-5678 - Cargotrans CT 2651 LS 6x4");
        QTest::newRow("unknown") << QVariant(qint64(99999)) << QVariant();
        QTest::newRow("null") << QVariant() << QVariant();
    }
    void vehicleDescription()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, description);
        RawConnection c(m_path);
        const QVariant result = c.scalar("SELECT morva_fro__descricao_equipamento(?1)", {code});
        QCOMPARE(result.isNull(), description.isNull());
        QCOMPARE(result.toString(), description.toString());
    }

    void sessionTableIsPrivateAndNeverInTheFile()
    {
        {
            RawConnection host(m_path), other(m_path);
            host.exec("INSERT INTO morva__morva_session (name, c_value, n_value) VALUES ('*BDE*PASSWORD', 'senha-secreta-42', 1)");
            QCOMPARE(host.scalar("SELECT c_value FROM morva__morva_session"), QVariant("senha-secreta-42"));
            QCOMPARE(other.scalar("SELECT count(*) FROM morva__morva_session"), QVariant(qint64(0)));
            QCOMPARE(host.scalar("SELECT count(*) FROM main.sqlite_master WHERE name = 'morva__morva_session'"),
                     QVariant(qint64(0)));
        }
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("senha-secreta-42"));
        QVERIFY(!QFile::exists(m_path + "-journal") || !QFile(m_path + "-journal").size());
    }

    void accountingInconsistencies()
    {
        RawConnection failing(m_path), other(m_path);
        failing.exec("INSERT INTO morva_fis__inconsistencia_sessao (codigo_empresa, data, chave, especie, documento, descricao_erro) "
                     "VALUES (1, '2024-06-14 00:00:00', 10, 'NF', '123', 'Conta contábil inexistente'),"
                     "       (1, '2024-06-13 00:00:00', 11, 'CT-e', '456', 'Centro de custo bloqueado')");
        failing.scalar("SELECT morva_fis__pkg_inconsistencia_contabil__grava_inconsistencia()");
        QCOMPARE(failing.scalar("SELECT count(*) FROM morva_fis__inconsistencia_contabilizacao"), QVariant(qint64(2)));
        QCOMPARE(failing.scalar("SELECT descricao_erro FROM morva_fis__inconsistencia_contabilizacao WHERE chave = 11"),
                 QVariant("Centro de custo bloqueado"));

        // Another session neither sees this one's report nor clears it with its own.
        other.scalar("SELECT morva_fis__pkg_inconsistencia_contabil__grava_inconsistencia()");
        QCOMPARE(other.scalar("SELECT count(*) FROM morva_fis__inconsistencia_contabilizacao"), QVariant(qint64(0)));
        other.exec("DELETE FROM morva_fis__inconsistencia_contabilizacao");
        QCOMPARE(failing.scalar("SELECT count(*) FROM morva_fis__inconsistencia_contabilizacao"), QVariant(qint64(2)));

        failing.scalar("SELECT morva_fis__pkg_inconsistencia_contabil__zera_inconsistencia()");
        failing.exec("DELETE FROM morva_fis__inconsistencia_contabilizacao");
        failing.scalar("SELECT morva_fis__pkg_inconsistencia_contabil__grava_inconsistencia()");
        QCOMPARE(failing.scalar("SELECT count(*) FROM morva_fis__inconsistencia_contabilizacao"), QVariant(qint64(0)));
    }
};

QTEST_GUILESS_MAIN(TestRoutines)
#include "test_routines.moc"
