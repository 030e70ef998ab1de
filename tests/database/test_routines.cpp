// The server routines on a demo database, on each store, through the engine's connections: the
// same Oracle SQL, the same results and the same ORA texts.
#include "tests/support/support_lanes.h"

#include "database/demo/demo.h"
#include "database/routines/role.h"
#include "database/routines/server.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs each server routine on the demo file and, where the postgres lane is available, on the
// server, always through engine connections. Row-driven tests take a "lane" column and skip lanes
// that are not available.
class TestRoutines : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The demo file built once in initTestCase and shared by every test. Tests that change rows
    // either roll back or write the old value back.
    QString m_path;

    // "sqlite" maps to the shared demo file; any other lane maps to the server address.
    QString target(const QString& lane) const { return lane == "sqlite" ? m_path : lanes::serverAddress(); }

    // Opens a new engine connection each time, as MORVA unless another user is given. Tests that
    // need two sessions call it twice.
    std::unique_ptr<db::StoreConnection> connect(const QString& lane, const QString& user = "MORVA")
    {
        return lanes::connect(target(lane), user);
    }

    // Only the column is added here; each _data function then adds its own rows per lane.
    static void addLaneColumn() { QTest::addColumn<QString>("lane"); }

private slots:
    void initTestCase()
    {
        qputenv("MORVA_CONFIG", QFile::encodeName(m_dir.filePath("none.ini")));
        // The role tests expect exactly this role name and password, so both are set before the
        // demos are created.
        qputenv("MORVA_ROLE", "MORVA_USER");
        qputenv("MORVA_ROLE_PASSWORD", "s3gredo-do-teste");
        m_path = m_dir.filePath("demo.db");
        morva::demo::Options options;
        // No generated gaugings: only the handcrafted ones, which is all these tests need.
        options.gaugings = 0;
        morva::demo::createDemo(m_path, options);
        // The server copy is built only when a server answers; the server rows are skipped
        // otherwise.
        if (lanes::serverAvailable())
            morva::demo::createDemo(lanes::serverAddress(), options);
    }

    // A routine keeps its statement for the next call, not the file's snapshot: between two
    // calls another program's change is seen.
    void routineSeesTheNextChange()
    {
        // Two connections on the same file, standing for two programs.
        auto a = connect("sqlite"), b = connect("sqlite");
        const QString sql = "select morva_fro.descricao_equipamento(1) from dual";
        // The original brand is kept so it can be written back afterwards.
        const QVariant marca = lanes::scalar(*b, "select marca from morva_fro.equipamento where codigo_equipamento = 1");
        // Precondition: before the change, the description does not yet hold the new brand.
        QVERIFY(!lanes::scalar(*a, sql).toString().contains("Outra"));
        // No transaction is open on b, so the update is committed before a runs the routine again.
        lanes::scalar(*b, "update morva_fro.equipamento set marca = 'Outra' where codigo_equipamento = 1");
        const QString seen = lanes::scalar(*a, sql).toString();
        // Restored before the check, because a failed QVERIFY2 returns at once and would otherwise
        // leave the changed brand for later tests.
        lanes::scalar(*b, "update morva_fro.equipamento set marca = ?1 where codigo_equipamento = 1", {marca});
        QVERIFY2(seen.contains("Outra"), qPrintable(seen));
    }

    // "plate - brand model", with whatever of the three the vehicle has; nothing at all is null.
    void descricaoEquipamentoJoinsWhatItHas_data()
    {
        // One row per available lane, with only the lane column.
        lanes::addRows();
    }
    void descricaoEquipamentoJoinsWhatItHas()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        auto a = connect(lane);
        // A null pointer in the first three fields is bound as NULL. A null descricao means the
        // routine must return NULL.
        const struct {
            const char *placa, *marca, *modelo, *descricao;
        } cases[] = {
            {"ABC-1234", "Scania", "R 450", "ABC-1234 - Scania R 450"},
            {"ABC-1234", "Scania", nullptr, "ABC-1234 - Scania"},
            {"ABC-1234", nullptr, "R 450", "ABC-1234 - R 450"},
            {"ABC-1234", nullptr, nullptr, "ABC-1234"},
            {nullptr, "Scania", "R 450", "Scania R 450"},
            {nullptr, nullptr, "R 450", "R 450"},
            {"", "", "", nullptr},
            {nullptr, nullptr, nullptr, nullptr},
        };
        // Turns a null pointer into a null QVariant and any other text into a string.
        const auto value = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        for (const auto& c : cases) {
            // Each case is updated and read inside a transaction that is rolled back, so vehicle 1
            // returns to its demo values before the next case.
            a->begin();
            lanes::scalar(*a, "update morva_fro.equipamento set numero_placa = ?1, marca = ?2, modelo = ?3"
                              " where codigo_equipamento = 1",
                          {value(c.placa), value(c.marca), value(c.modelo)});
            // Read before the rollback, while the case's values are still in place.
            const QVariant seen = lanes::scalar(*a, "select morva_fro.descricao_equipamento(1) from dual");
            a->rollback();
            // Nullness is compared on its own, because a NULL and an empty string give the same
            // toString().
            QCOMPARE(seen.isNull(), c.descricao == nullptr);
            if (c.descricao)
                QCOMPARE(seen.toString(), QString::fromUtf8(c.descricao));
        }
        // The caller's names stay the caller's: an alias or a column named as in the vehicle's table.
        const QVariant one = lanes::scalar(*a, "select morva_fro.descricao_equipamento(1) from dual");
        // The function is called with an alias, with a bare column whose name matches the vehicle
        // table's own column, and inside count(distinct) over the whole table. Each must resolve
        // against the caller's query.
        for (const char* sql : {"select morva_fro.descricao_equipamento(e.codigo_equipamento) from morva_fro.equipamento e"
                                " where e.codigo_equipamento = 1",
                                "select morva_fro.descricao_equipamento(codigo_equipamento) from morva_fro.equipamento"
                                " where codigo_equipamento = 1",
                                "select count(distinct morva_fro.descricao_equipamento(e.codigo_equipamento))"
                                " - count(distinct e.codigo_equipamento) from morva_fro.equipamento e"})
            QCOMPARE(lanes::scalar(*a, QString::fromUtf8(sql)).toString(),
                     QString::fromUtf8(sql).contains("count(") ? QStringLiteral("0") : one.toString());
        // Both a NULL argument and a code with no vehicle give NULL rather than an error.
        QVERIFY(lanes::scalar(*a, "select morva_fro.descricao_equipamento(NULL) from dual").isNull());
        QVERIFY(lanes::scalar(*a, "select morva_fro.descricao_equipamento(-1) from dual").isNull());
    }

    void companyIsPerConnection_data()
    {
        lanes::addRows();
    }
    void companyIsPerConnection()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        auto a = connect(lane), b = connect(lane);
        const QString get = "SELECT MORVA.PKG_MORVA.GET_EMPRESA FROM dual";
        // A new connection starts with no company set.
        QVERIFY(lanes::scalar(*a, get).isNull());
        // The text '2' is stored as the number 2.
        lanes::scalar(*a, "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(?1); END;", {QString("2")});
        QCOMPARE(lanes::scalar(*a, get), QVariant(qint64(2)));
        // A setting made on one connection is not seen by another.
        QVERIFY(lanes::scalar(*b, get).isNull());
        // A non-integer value is kept as it is, here 3.5 as a float.
        lanes::scalar(*b, "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(3.5); END;");
        QCOMPARE(lanes::scalar(*b, get), QVariant(3.5));
        // b's setting did not change a's.
        QCOMPARE(lanes::scalar(*a, get), QVariant(qint64(2)));
        // A value that is not a number is refused with Oracle's invalid-number error.
        QVERIFY(lanes::error(*a, "BEGIN MORVA.PKG_MORVA.SET_EMPRESA('x'); END;").startsWith("ORA-01722"));
        // NULL clears the setting again.
        lanes::scalar(*a, "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(NULL); END;");
        QVERIFY(lanes::scalar(*a, get).isNull());
        // Package state: a rollback keeps what a block in the transaction set.
        a->begin();
        lanes::scalar(*a, "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(4); END;");
        a->rollback();
        // The value set inside the rolled-back transaction is still there: package state is not
        // transactional.
        QCOMPARE(lanes::scalar(*a, get), QVariant(qint64(4)));
    }

    // GET_NO_INSERT, GET_NO_UPDATE and GET_NO_DELETE return 1 when the right is refused. MORVA has
    // no row of rights, so nothing is refused. CONSULTA's row refuses insert and delete but grants
    // update, and its name matches in any letter case.
    void rights_data()
    {
        addLaneColumn();
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("function");
        QTest::addColumn<qint64>("expected");
        for (const QString& lane : lanes::names()) {
            const QByteArray l = lane.toLatin1();
            QTest::addRow("%s: no row: insert", l.data()) << lane << "MORVA" << "GET_NO_INSERT" << qint64(0);
            QTest::addRow("%s: no row: update", l.data()) << lane << "MORVA" << "GET_NO_UPDATE" << qint64(0);
            QTest::addRow("%s: no row: delete", l.data()) << lane << "MORVA" << "GET_NO_DELETE" << qint64(0);
            QTest::addRow("%s: row: insert refused", l.data()) << lane << "CONSULTA" << "GET_NO_INSERT" << qint64(1);
            QTest::addRow("%s: row: update granted", l.data()) << lane << "CONSULTA" << "GET_NO_UPDATE" << qint64(0);
            QTest::addRow("%s: row: delete refused", l.data()) << lane << "CONSULTA" << "GET_NO_DELETE" << qint64(1);
            QTest::addRow("%s: user name in small letters", l.data())
                << lane << "consulta" << "GET_NO_DELETE" << qint64(1);
        }
    }
    void rights()
    {
        QFETCH(QString, lane);
        QFETCH(QString, user);
        QFETCH(QString, function);
        QFETCH(qint64, expected);
        LANE_REQUIRE(lane);
        auto c = connect(lane, user);
        // The function name is pasted into the statement, so only names from the rows above reach
        // it.
        QCOMPARE(lanes::scalar(*c, "SELECT MORVA.PKG_MORVA." + function + " FROM dual"), QVariant(expected));
    }

    // MORVA may use companies 1 and 4, given as an integer, as text or as a float. CONSULTA may
    // use 3 but not 2. Company 9, the user NINGUEM and a NULL company all give 0.
    void permission_data()
    {
        addLaneColumn();
        QTest::addColumn<QString>("user");
        QTest::addColumn<QVariant>("company");
        QTest::addColumn<qint64>("expected");
        for (const QString& lane : lanes::names()) {
            const QByteArray l = lane.toLatin1();
            QTest::addRow("%s: demo user, company 4", l.data()) << lane << "MORVA" << QVariant(qint64(4)) << qint64(1);
            QTest::addRow("%s: company given as text", l.data()) << lane << "MORVA" << QVariant(QString("1")) << qint64(1);
            QTest::addRow("%s: company given as float", l.data()) << lane << "MORVA" << QVariant(1.0) << qint64(1);
            QTest::addRow("%s: unknown company", l.data()) << lane << "MORVA" << QVariant(qint64(9)) << qint64(0);
            QTest::addRow("%s: limited user, granted", l.data()) << lane << "CONSULTA" << QVariant(qint64(3)) << qint64(1);
            QTest::addRow("%s: limited user, refused", l.data()) << lane << "CONSULTA" << QVariant(qint64(2)) << qint64(0);
            QTest::addRow("%s: unknown user", l.data()) << lane << "NINGUEM" << QVariant(qint64(1)) << qint64(0);
            QTest::addRow("%s: null company", l.data()) << lane << "MORVA" << QVariant() << qint64(0);
        }
    }
    void permission()
    {
        QFETCH(QString, lane);
        QFETCH(QString, user);
        QFETCH(QVariant, company);
        QFETCH(qint64, expected);
        LANE_REQUIRE(lane);
        auto c = connect(lane, user);
        QCOMPARE(lanes::scalar(*c, "SELECT MORVA.PERMISSAO_EMPRESA(?1) FROM dual", {company}), QVariant(expected));
    }

    // Each known ORA code becomes its fixed message, even when the code appears inside longer
    // text. Other ORA codes and plain text come back unchanged, and NULL stays NULL. "ORA-000011"
    // has one digit too many, so it must not be taken for ORA-00001.
    void errorMessage_data()
    {
        addLaneColumn();
        QTest::addColumn<QVariant>("raw");
        QTest::addColumn<QVariant>("shown");
        for (const QString& lane : lanes::names()) {
            const QByteArray l = lane.toLatin1();
            QTest::addRow("%s: unique", l.data()) << lane << QVariant("ORA-00001: unique constraint (MORVA_FRO.PK) violated")
                                                  << QVariant("Registro já cadastrado.");
            QTest::addRow("%s: parent", l.data())
                << lane << QVariant("ORA-02291: integrity constraint violated - parent key not found")
                << QVariant("Registro relacionado não cadastrado. Verifique os códigos informados.");
            QTest::addRow("%s: child", l.data())
                << lane << QVariant("ORA-02292: integrity constraint violated - child record found")
                << QVariant("Registro não pode ser excluído, pois possui registros dependentes.");
            QTest::addRow("%s: not null", l.data()) << lane << QVariant("ORA-01400: cannot insert NULL into (\"X\".\"Y\".\"Z\")")
                                                    << QVariant("Campo obrigatório não informado.");
            QTest::addRow("%s: too large", l.data())
                << lane << QVariant("ORA-12899: value too large for column \"NOME\" (actual: 70, maximum: 60)")
                << QVariant("Valor informado excede o tamanho máximo permitido para o campo.");
            QTest::addRow("%s: check", l.data()) << lane << QVariant("ORA-02290: check constraint (CK_X) violated")
                                                 << QVariant("Valor informado não é permitido para o campo.");
            QTest::addRow("%s: connection lost", l.data())
                << lane << QVariant("ORA-03113: end-of-file on communication channel")
                << QVariant("A conexão com o banco de dados foi interrompida. A operação não foi gravada; tente novamente.");
            QTest::addRow("%s: server not answering", l.data())
                << lane << QVariant("ORA-12541: TNS:no listener (connection refused)")
                << QVariant("O servidor de banco de dados não responde. Tente novamente em instantes ou avise o suporte.");
            QTest::addRow("%s: login refused", l.data())
                << lane << QVariant("ORA-01017: invalid username/password; logon denied")
                << QVariant("Usuário ou senha inválidos.");
            QTest::addRow("%s: statement timeout", l.data())
                << lane << QVariant("ORA-01013: user requested cancel of current operation")
                << QVariant("A operação demorou demais e foi cancelada pelo servidor. Tente novamente.");
            QTest::addRow("%s: row locked", l.data())
                << lane << QVariant("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired")
                << QVariant("O registro está em uso por outro usuário. Tente novamente em instantes.");
            QTest::addRow("%s: disk full", l.data())
                << lane << QVariant("ORA-01653: unable to extend: the disk is full")
                << QVariant("Não há espaço em disco para gravar. A operação não foi gravada; libere espaço e tente novamente.");
            QTest::addRow("%s: read-only database", l.data())
                << lane << QVariant("ORA-16000: database open for read-only access")
                << QVariant("O banco de dados está somente para leitura. A operação não foi gravada.");
            QTest::addRow("%s: code inside a longer text", l.data())
                << lane << QVariant("Erro ao gravar:\nORA-00001: unique constraint") << QVariant("Registro já cadastrado.");
            QTest::addRow("%s: other ORA error as it came", l.data())
                << lane << QVariant("ORA-01476: divisor is equal to zero") << QVariant("ORA-01476: divisor is equal to zero");
            QTest::addRow("%s: plain text as it came", l.data())
                << lane << QVariant("Sequence X não existe!") << QVariant("Sequence X não existe!");
            QTest::addRow("%s: similar number is no match", l.data()) << lane << QVariant("ORA-000011: x") << QVariant("ORA-000011: x");
            QTest::addRow("%s: null", l.data()) << lane << QVariant() << QVariant();
        }
    }
    void errorMessage()
    {
        QFETCH(QString, lane);
        QFETCH(QVariant, raw);
        QFETCH(QVariant, shown);
        LANE_REQUIRE(lane);
        auto c = connect(lane);
        const QVariant result = lanes::scalar(*c, "SELECT MORVA.PKG_ERRO.MENSAGEM_ERRO(?1) FROM dual", {raw});
        // Nullness first, because a null result and an empty string give the same toString().
        QCOMPARE(result.isNull(), shown.isNull());
        if (!shown.isNull())
            QCOMPARE(result.toString(), shown.toString());
    }

    // The role name matches in any letter case, but the password is case-sensitive. An empty
    // password, a wrong one and one with a quote are all refused with ORA-01979, and an unknown
    // role gives ORA-01919.
    void role_data()
    {
        addLaneColumn();
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        for (const QString& lane : lanes::names()) {
            const QByteArray l = lane.toLatin1();
            QTest::addRow("%s: right password", l.data()) << lane << "MORVA_USER" << "s3gredo-do-teste" << "";
            QTest::addRow("%s: role in small letters", l.data()) << lane << "morva_user" << "s3gredo-do-teste" << "";
            QTest::addRow("%s: wrong password", l.data())
                << lane << "MORVA_USER" << "S3GREDO-DO-TESTE" << "ORA-01979: missing or invalid password for role 'MORVA_USER'";
            QTest::addRow("%s: empty password", l.data())
                << lane << "MORVA_USER" << "" << "ORA-01979: missing or invalid password for role 'MORVA_USER'";
            QTest::addRow("%s: quote in the password", l.data())
                << lane << "MORVA_USER" << "s3'gredo" << "ORA-01979: missing or invalid password for role 'MORVA_USER'";
            QTest::addRow("%s: unknown role", l.data())
                << lane << "OUTRO" << "s3gredo-do-teste" << "ORA-01919: role 'OUTRO' does not exist";
        }
    }
    void role()
    {
        QFETCH(QString, lane);
        QFETCH(QString, role);
        QFETCH(QString, password);
        QFETCH(QString, error);
        LANE_REQUIRE(lane);
        auto c = connect(lane);
        // The empty password goes through the MORVA.SET_ROLE block with bound values. The others
        // go through SET ROLE with the password inside double quotes, which is how the quote case
        // reaches the server.
        if (password.isEmpty())
            QCOMPARE(lanes::error(*c, "BEGIN MORVA.SET_ROLE(?1, ?2); END;", {role, password}), error);
        else
            QCOMPARE(lanes::error(*c, "SET ROLE " + role + " IDENTIFIED BY \"" + password + "\""), error);
        // On success the context lists the role in upper case, even when it was asked for in small
        // letters. On any error no role is enabled.
        QCOMPARE(c->context().enabledRoles, error.isEmpty() ? QStringList{"MORVA_USER"} : QStringList{});
    }

    // Reuses the one-column rows, one per available lane.
    void roleWithoutPassword_data() { companyIsPerConnection_data(); }
    void roleWithoutPassword()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        auto c = connect(lane);
        // SET ROLE without IDENTIFIED BY is refused with the same ORA-01979 as a wrong password.
        QCOMPARE(lanes::error(*c, "SET ROLE MORVA_USER"), QString("ORA-01979: missing or invalid password for role 'MORVA_USER'"));
    }

    void rolePasswordIsNotKeptInClear_data() { companyIsPerConnection_data(); }
    void rolePasswordIsNotKeptInClear()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        // The file is read as MORVA. On the server the table is read as TESTER, because an
        // ordinary login such as CONSULTA gets ORA-01031 there (see
        // roleHashesAreHiddenFromLogins).
        auto c = connect(lane, lane == "sqlite" ? "MORVA" : "TESTER");
        // The password text must not appear anywhere in the stored value.
        QCOMPARE(lanes::scalar(*c, "SELECT count(*) FROM MORVA.ORA_ROLE WHERE INSTR(password_hash, 's3gredo') > 0"),
                 QVariant(qint64(0)));
        const QString stored = lanes::scalar(*c, "SELECT password_hash FROM MORVA.ORA_ROLE").toString();
        // A slow, salted hash, not a fast digest an attacker can try billions of guesses on.
        if (lane == "sqlite") {
            // An argon2id string with its parameters in the prefix. It must accept the right
            // password and refuse one that differs by a single character.
            QVERIFY2(stored.startsWith("$argon2id$v=19$m=19456,t=2,p=1$"), qPrintable(stored));
            QVERIFY(morva::server::passwordMatches(stored, "s3gredo-do-teste"));
            QVERIFY(!morva::server::passwordMatches(stored, "s3gredo-do-test"));
        } else {
            // A bcrypt string with cost 10, which is always 60 characters long.
            QVERIFY2(stored.startsWith("$2a$10$") && stored.size() == 60, qPrintable(stored));
        }
    }

    // Ordinary logins of the server cannot read the hashes.
    void roleHashesAreHiddenFromLogins()
    {
        // Only the server has logins whose rights differ.
        LANE_REQUIRE(QString("postgres"));
        auto c = connect("postgres", "CONSULTA");
        QCOMPARE(lanes::error(*c, "SELECT password_hash FROM MORVA.ORA_ROLE"), QString("ORA-01031: insufficient privileges"));
        // An empty error means success: CONSULTA cannot read the hashes but can still enable the
        // role with its password.
        QCOMPARE(lanes::error(*c, "SET ROLE MORVA_USER IDENTIFIED BY \"s3gredo-do-teste\""), QString());
    }

    void rolePasswordHashIsSalted()
    {
        const QString a = morva::server::passwordHash("morva");
        // Hashing the same password twice gives different strings because each has its own salt,
        // yet each still verifies.
        QVERIFY(a != morva::server::passwordHash("morva"));
        QVERIFY(morva::server::passwordMatches(a, "morva"));
    }

    void roleStoredTheOldWayIsRefusedWithAHint_data() { companyIsPerConnection_data(); }
    void roleStoredTheOldWayIsRefusedWithAHint()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        auto c = connect(lane, lane == "sqlite" ? "MORVA" : "TESTER");
        // The hash is replaced inside a transaction and rolled back after the attempt, so the
        // shared demo keeps its real hash.
        c->begin();
        // A bare 64-character hex digest, in none of the $-prefixed formats checked above.
        lanes::scalar(*c, "UPDATE MORVA.ORA_ROLE SET password_hash = "
                   "'5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8'");
        const QString error = lanes::error(*c, "SET ROLE MORVA_USER IDENTIFIED BY \"s3gredo-do-teste\"");
        c->rollback();
        // The refusal must be ORA-01979 and tell the user to create the database again.
        QVERIFY2(error.startsWith("ORA-01979: ") && error.contains("create the database again"), qPrintable(error));
    }

    void nlsParameters_data() { companyIsPerConnection_data(); }
    void nlsParameters()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        auto c = connect(lane);
        // A new connection starts with '.' as the decimal character, so 1.5 is written as "1.5".
        QCOMPARE(c->context().decimalChar, QChar('.'));
        QCOMPARE(lanes::scalar(*c, "SELECT TO_CHAR(1.5) FROM dual"), QVariant("1.5"));
        // After SET_NLS_PARAMETERS the decimal is ',' and the group separator '.', both in the
        // client context and in TO_CHAR.
        lanes::scalar(*c, "BEGIN MORVA.SET_NLS_PARAMETERS; END;");
        QCOMPARE(c->context().decimalChar, QChar(','));
        QCOMPARE(c->context().groupChar, QChar('.'));
        QCOMPARE(lanes::scalar(*c, "SELECT TO_CHAR(1.5) FROM dual"), QVariant("1,5"));
        // The client's setting goes to the server again.
        c->context().decimalChar = '.';
        QCOMPARE(lanes::scalar(*c, "SELECT TO_CHAR(1.5) FROM dual"), QVariant("1.5"));
        // A rollback does not undo the session's settings.
        c->begin();
        lanes::scalar(*c, "BEGIN MORVA.SET_NLS_PARAMETERS; END;");
        // The rollback leaves the session settings in place, like package state.
        c->rollback();
        QCOMPARE(c->context().decimalChar, QChar(','));
        QCOMPARE(lanes::scalar(*c, "SELECT TO_CHAR(1.5) FROM dual"), QVariant("1,5"));
    }

    // Vehicles 1 to 3 come from the demo data; 2 gives a description longer than 30 characters.
    // The code may come as text, and an unknown code or NULL gives NULL.
    void vehicleDescription_data()
    {
        addLaneColumn();
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("description");
        for (const QString& lane : lanes::names()) {
            const QByteArray l = lane.toLatin1();
            QTest::addRow("%s: short", l.data()) << lane << QVariant(qint64(1)) << QVariant("ABC-1234 - Rodomax RX 440 6x2");
            QTest::addRow("%s: longer than 30", l.data())
                << lane << QVariant(qint64(2)) << QVariant("BRA2E19 - Vialonga VL 540 Cavalo Mecânico Extra Longo");
            QTest::addRow("%s: code as text", l.data())
                << lane << QVariant(QString("3")) << QVariant("DEF-5678 - Cargotrans CT 2651 LS 6x4");
            QTest::addRow("%s: unknown", l.data()) << lane << QVariant(qint64(99999)) << QVariant();
            QTest::addRow("%s: null", l.data()) << lane << QVariant() << QVariant();
        }
    }
    void vehicleDescription()
    {
        QFETCH(QString, lane);
        QFETCH(QVariant, code);
        QFETCH(QVariant, description);
        LANE_REQUIRE(lane);
        auto c = connect(lane);
        const QVariant result = lanes::scalar(*c, "SELECT MORVA_FRO.DESCRICAO_EQUIPAMENTO(?1) FROM dual", {code});
        QCOMPARE(result.isNull(), description.isNull());
        // A NULL result and an empty expected value both give "", so the nullness check above is
        // what tells them apart.
        QCOMPARE(result.toString(), description.toString());
        // The screens keep the first 30 characters.
        const QVariant cut = lanes::scalar(*c, "SELECT SUBSTR(MORVA_FRO.DESCRICAO_EQUIPAMENTO(?1), 1, 30) FROM dual", {code});
        QCOMPARE(cut.toString(), description.toString().left(30));
    }

    void sessionTableIsPrivate_data() { companyIsPerConnection_data(); }
    void sessionTableIsPrivate()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        {
            auto host = connect(lane), other = connect(lane);
            // A row written by host with a secret-looking value.
            lanes::scalar(*host, "INSERT INTO MORVA.MORVA_SESSION (name, c_value, n_value) VALUES ('*BDE*PASSWORD', 'senha-secreta-42', 1)");
            QCOMPARE(lanes::scalar(*host, "SELECT c_value FROM MORVA.MORVA_SESSION"), QVariant("senha-secreta-42"));
            // Another live connection sees none of host's rows.
            QCOMPARE(lanes::scalar(*other, "SELECT count(*) FROM MORVA.MORVA_SESSION"), QVariant(qint64(0)));
        }
        auto later = connect(lane);
        // After host is closed, a new connection still finds the table empty, so the rows did not
        // outlive their session.
        QCOMPARE(lanes::scalar(*later, "SELECT count(*) FROM MORVA.MORVA_SESSION"), QVariant(qint64(0)));
        if (lane == "sqlite") {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // On the file lane, the secret never reached the bytes of the main database file.
            QVERIFY(!file.readAll().contains("senha-secreta-42"));
        }
    }

    void accountingInconsistencies_data() { companyIsPerConnection_data(); }
    void accountingInconsistencies()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        auto failing = connect(lane), other = connect(lane);
        const QString count = "SELECT count(*) FROM MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO";
        const QString grava = "BEGIN MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;";
        // Two rows go into this session's table, with keys 10 and 11.
        for (const char* row : {"1, TO_DATE('2024-06-14', 'YYYY-MM-DD'), 10, 'NF', '123', 'Conta contábil inexistente'",
                                "1, TO_DATE('2024-06-13', 'YYYY-MM-DD'), 11, 'CT-e', '456', 'Centro de custo bloqueado'"})
            lanes::scalar(*failing, QString("INSERT INTO MORVA_FIS.INCONSISTENCIA_SESSAO (codigo_empresa, data, chave, especie, "
                                     "documento, descricao_erro) VALUES (%1)").arg(row));
        // grava_inconsistencia makes this session's rows visible in INCONSISTENCIA_CONTABILIZACAO:
        // two rows here.
        lanes::scalar(*failing, grava);
        QCOMPARE(lanes::scalar(*failing, count), QVariant(qint64(2)));
        QCOMPARE(lanes::scalar(*failing, "SELECT descricao_erro FROM MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE chave = 11"),
                 QVariant("Centro de custo bloqueado"));

        // Another session neither sees this one's report nor clears it with its own.
        lanes::scalar(*other, grava);
        // The other session's grava shows nothing of its own.
        QCOMPARE(lanes::scalar(*other, count), QVariant(qint64(0)));
        // The other session's delete does not remove failing's rows; the count below stays at 2.
        lanes::scalar(*other, "DELETE FROM MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
        QCOMPARE(lanes::scalar(*failing, count), QVariant(qint64(2)));

        // zera_inconsistencia clears this session's rows, so after the delete a new grava has
        // nothing left to show: 0.
        lanes::scalar(*failing, "BEGIN MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;");
        lanes::scalar(*failing, "DELETE FROM MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
        lanes::scalar(*failing, grava);
        QCOMPARE(lanes::scalar(*failing, count), QVariant(qint64(0)));
    }

    void sequence_data() { companyIsPerConnection_data(); }
    void sequence()
    {
        QFETCH(QString, lane);
        LANE_REQUIRE(lane);
        auto a = connect(lane), b = connect(lane);
        const QString next = "SELECT MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.NEXTVAL FROM dual";
        // The first key must lie above the handcrafted gaugings, whose keys the demo has already
        // used.
        const qint64 first = lanes::scalar(*a, next).toLongLong();
        QVERIFY(first > morva::demo::scenarioGaugings());
        // The sequence is shared: b's NEXTVAL comes right after a's.
        QCOMPARE(lanes::scalar(*b, next).toLongLong(), first + 1);
        // CURRVAL is per session: a still sees its own value even though b has advanced the
        // sequence since.
        QCOMPARE(lanes::scalar(*a, "SELECT MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.CURRVAL FROM dual").toLongLong(), first);
    }
};

QTEST_GUILESS_MAIN(TestRoutines)
#include "test_routines.moc"
