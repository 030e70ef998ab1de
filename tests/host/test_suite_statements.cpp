// The module's SQL, as the screens and helpers send it, run through morva-host sql on a demo
// database (handcrafted gaugings only), each case on a fresh copy; on the server lane the demo
// database and its copies are databases of the test cluster.
#include "tests/support/support_lanes.h"
#include "tests/support/support_server.h"
#include "tests/support/base_suite.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Active vehicles reached through two chained outer joins, equipamento to parametro_equipamento to
// funcionario. REPLACE turns the hyphen of a plate into a blank, so ABC-1234 is listed as "ABC
// 1234". The cases wrap it in SELECT * FROM (...) and add WHERE and ORDER BY clauses under the
// marker comments.
const char* const kVehicleLookup =
    "SELECT DISTINCT        REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\",       "
    "SUBSTR(MORVA_FRO.DESCRICAO_EQUIPAMENTO(e.codigo_equipamento),1,30) \"Descrição\" "
    "FROM MORVA_FRO.equipamento e, morva_ven.parametro_equipamento p, morva_rh.funcionario f "
    "WHERE e.codigo_equipamento = p.codigo_equipamento (+)   AND p.codigo_motorista = f.codigo_funcionario (+)   "
    "AND e.ATIVO_INATIVO = 'A'";

// The owner is an inner join and the carrier an outer one on cnpj_cpf = cgc(+), so a vehicle whose
// owner is no carrier is still returned. Vehicles with a data_baixa are left out, and :veiculo is
// bound by a --param.
const char* const kVehicleCheck =
    "select e.codigo_equipamento,\n"
    "       substr(morva_fro.descricao_equipamento(e.codigo_equipamento),1,30) descricao_veiculo\n"
    "  from morva_fro.equipamento e, morva_fro.proprietario p, morva_ven.transportadora t\n"
    " where e.codigo_proprietario  = p.codigo_proprietario\n"
    "   and p.cnpj_cpf             = t.cgc(+)\n"
    "   and e.data_baixa           is null\n"
    "   and e.codigo_equipamento   = :veiculo";

// NVL turns a missing flag into 0, so a user with no rights row reads 0,0,0.
const char* const kRights = "SELECT NVL(morva.pkg_morva.get_NO_INSERT,0) NO_INSERT, NVL(morva.pkg_morva.get_NO_UPDATE,0) "
                            "NO_UPDATE, NVL(morva.pkg_morva.get_NO_DELETE,0) NO_DELETE from DUAL";

// to_char(code, '09') keeps a leading blank for the sign, so company 1 is shown as "( 01) ...".
// PERMISSAO_EMPRESA filters the rows by the current user, so the list depends on --user.
const char* const kCompanies =
    "select e.codigo_empresa,\n"
    "       '('||to_char(e.codigo_empresa,'09')||') '||e.razao_social razao_social,\n"
    "       p.valida_cnd_transportadora\n"
    "  from morva_fis.empresa e, morva_ven.parametros p\n"
    " where e.codigo_empresa = p.codigo_empresa\n"
    "   and MORVA.PERMISSAO_EMPRESA(e.CODIGO_EMPRESA)=1\n"
    " order by 2";

// Fifteen named placeholders, each bound by the --param of the same name from gaugingParams.
const char* const kInsert =
    "insert into morva_fro.equipamento_ctl_temperatura\n"
    "  (id_equipamento_ctl_temperatura, codigo_empresa, codigo_equipamento, tipo_equipamento, data_conferencia,\n"
    "   sequencial_transportadora, codigo_motorista, nome_motorista, odometro_horimetro, marca_equipamento_frio,\n"
    "   data_hora_finalizacao, temperatura_veiculo, temperatura_termometro, observacao, desvio)\n"
    "values\n"
    "  (:id_equipamento_ctl_temperatura, :codigo_empresa, :codigo_equipamento, :tipo_equipamento, :data_conferencia,\n"
    "   :sequencial_transportadora, :codigo_motorista, :nome_motorista, :odometro_horimetro, :marca_equipamento_frio,\n"
    "   :data_hora_finalizacao, :temperatura_veiculo, :temperatura_termometro, :observacao, :desvio)";

// Finds the row by :old_id_equipamento_ctl_temperatura and sets every column except
// data_hora_finalizacao, so that column keeps the value the insert gave it.
const char* const kUpdate =
    "update morva_fro.equipamento_ctl_temperatura set\n"
    "  id_equipamento_ctl_temperatura = :id_equipamento_ctl_temperatura, codigo_empresa = :codigo_empresa,\n"
    "  codigo_equipamento = :codigo_equipamento, tipo_equipamento = :tipo_equipamento,\n"
    "  data_conferencia = :data_conferencia, sequencial_transportadora = :sequencial_transportadora,\n"
    "  codigo_motorista = :codigo_motorista, nome_motorista = :nome_motorista,\n"
    "  odometro_horimetro = :odometro_horimetro, marca_equipamento_frio = :marca_equipamento_frio,\n"
    "  temperatura_veiculo = :temperatura_veiculo, temperatura_termometro = :temperatura_termometro,\n"
    "  observacao = :observacao, desvio = :desvio\n"
    "where id_equipamento_ctl_temperatura = :old_id_equipamento_ctl_temperatura";

// 32 is the first value the sequence gives on the template (see the sequence case), so this reads
// back only the row the case itself writes.
const char* const kReadBack =
    "select id_equipamento_ctl_temperatura, codigo_empresa, codigo_equipamento, tipo_equipamento, data_conferencia, "
    "sequencial_transportadora, codigo_motorista, nome_motorista, odometro_horimetro, marca_equipamento_frio, "
    "data_hora_finalizacao, temperatura_veiculo, temperatura_termometro, observacao, desvio "
    "from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura >= 32";

// One --param for each placeholder of kInsert and kUpdate, plus old_id = 32 for the update and
// delete. The empty codigo_motorista comes back as an empty field. The case passes with status 0,
// so a name that only some of the statements use (old_id is used by neither the insert nor the
// read-back) is accepted.
QStringList gaugingParams(const QString& id, const QString& temperature)
{
    return {"--param", "id_equipamento_ctl_temperatura=" + id, "--param", "codigo_empresa=1",
            "--param", "codigo_equipamento=3", "--param", "tipo_equipamento=2",
            "--param", "data_conferencia=2024-06-14 00:00:00", "--param", "sequencial_transportadora=4",
            "--param", "codigo_motorista=", "--param", "nome_motorista=Carlos Eduardo Peçanha",
            "--param", "odometro_horimetro=123.456", "--param", "marca_equipamento_frio=Friotec FT-300",
            "--param", "data_hora_finalizacao=2024-06-14 09:30:00", "--param", "temperatura_veiculo=" + temperature,
            "--param", "temperatura_termometro=-13.5", "--param", "observacao=Sem avarias",
            "--param", "desvio=0.5", "--param", "old_id_equipamento_ctl_temperatura=32"};
}

} // namespace

// Each data row runs on its own fresh copy of the template. On the file lane the copy is a copied
// file; on the server lane it is a new cluster database made from "modelo", dropped as soon as the
// run ends.
class TestSuiteStatements : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // On the file lane, the path of template.db; on the server lane, the template's address with "
    // user=tester" appended.
    QString m_template;
    // Counts the copies made. statement() rebuilds the name "case<m_copies>" to drop the copy it
    // just made, so copy() must run exactly once for each case, before that.
    int m_copies = 0;

    // MORVA_ROLE, MORVA_ROLE_PASSWORD and MORVA_USER_NAME are removed, so the caller's own role or
    // user never reaches the child.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MORVA_CONFIG", m_dir.filePath("none.ini")); // every setting at its default
        for (const char* name : {"MORVA_ROLE", "MORVA_ROLE_PASSWORD", "MORVA_USER_NAME"})
            env.remove(name);
        return env;
    }

    struct Result {
        int status;
        QString out, err;
    };
    // The same child-process run as in the other host tests: a run past 60 s yields status -1 and
    // "timed out".
    Result host(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(qEnvironmentVariable("MORVA_BIN_DIR") + "/morva-host", args);
        if (!p.waitForFinished(60000))
            return {-1, {}, "timed out"};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // A fresh copy of the demo database.
    QString copy()
    {
        // Names run case1, case2, ..., so no two cases of one run share a copy.
        const QString name = QString("case%1").arg(++m_copies);
        // The server lane returns whatever testserver::createDatabase gives for a database made
        // from "modelo".
        if (teste::noServidor())
            return testserver::createDatabase(name, "modelo");
        const QString path = m_dir.filePath(name + ".db");
        // An empty string tells statement() that the copy failed.
        return QFile::copy(m_template, path) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        // The server lane needs the test cluster and the logins MORVA and CONSULTA, because
        // several cases run as CONSULTA.
        if (teste::noServidor()) {
            testserver::requireCluster();
            m_template = testserver::createDatabase("modelo") + " user=tester";
            for (const char* user : {"MORVA", "CONSULTA"})
                lanes::ensureLogin(user);
        } else {
            m_template = m_dir.filePath("template.db");
        }
        // Zero generated gaugings, so the template holds only the handcrafted ones; every copy
        // starts from this state.
        const Result r = host({"init-demo", "--database", m_template, "--gaugings", "0"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
    }

    // Each row gives the arguments placed after "sql --database <copy>" and a text that must
    // appear somewhere in standard output. Because the check is containment, several expectations
    // are only a leading part or a fragment of the output.
    void statement_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");

        // Session hand-off (the host's rows, then the module reading and deleting them).
        QTest::newRow("hand-off rows read in order, then deleted")
            << QStringList{"insert into morva.morva_session (name, c_value, n_value) values ('*BDE*USER NAME', 'MORVA', 2)",
                           "insert into morva.morva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)",
                           "insert into morva.morva_session (name, c_value, n_value) values ('OUTRO', 'x', 0)",
                           "select * from morva.morva_session where name like '*BDE*%' order by n_value",
                           "delete morva.morva_session where name like '*BDE*%'",
                           "select count(*) n from morva.morva_session"}
            << "1 rows\n\n1 rows\n\n1 rows\n\nNAME,C_VALUE,N_VALUE\n*BDE*LANGUAGE,3,1\n*BDE*USER NAME,MORVA,2\n\n"
               "2 rows\n\nN\n1\n";
        // '*' is a plain character for LIKE, so only names that begin with the exact text *BDE*
        // match. 'XBDE*A' has it only from its second character, and the count is 0.
        QTest::newRow("like: the asterisk is no wildcard")
            << QStringList{"insert into morva.morva_session (name, c_value, n_value) values ('XBDE*A', '1', 1)",
                           "select count(*) n from morva.morva_session where name like '*BDE*%'"}
            << "N\n0\n";
        // One run keeps its session: the company set by the PL/SQL block is what Get_Empresa
        // returns in a later statement.
        QTest::newRow("after-connect statements")
            << QStringList{"SET ROLE MORVA_USER IDENTIFIED BY morva", "BEGIN MORVA.SET_NLS_PARAMETERS; END;",
                           "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:empresa); END;", "--param", "empresa=3",
                           "select MORVA.PKG_MORVA.Get_Empresa EMPRESA from dual", "select 1.5 || ' Cº' t from dual"}
            << "EMPRESA\n3\n\nT\n\"1,5 Cº\"\n"; // the session's decimal comma, so the field is quoted

        // Helper routines.
        QTest::newRow("company name")
            << QStringList{"select RAZAO_SOCIAL NOME from MORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa", "--param", "empresa=2"}
            << "NOME\nLaticínios Conceição & Araújo S.A.\n";
        // The logo column prints as hexadecimal digits, and only its first digits are expected.
        QTest::newRow("company logo of the current company")
            << QStringList{"BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:empresa); END;", "--param", "empresa=1",
                           "SELECT LOGOTIPO FROM MORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = MORVA.PKG_MORVA.GET_EMPRESA"}
            << "LOGOTIPO\n424d"; // a bitmap
        // --user sets the name that the SQL function user returns.
        QTest::newRow("current user") << QStringList{"--user", "CONSULTA", "select user \"USER\" from dual"}
                                      << "USER\nCONSULTA\n";
        // The column has no alias, so its header is the expression itself; it holds commas, which
        // is why it is quoted and why the expected text begins at the end of that header line.
        QTest::newRow("key look-up of a plate")
            << QStringList{"SELECT SUBSTR(MORVA_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO),1,30) FROM MORVA_FRO.EQUIPAMENTO "
                           "WHERE NUMERO_PLACA = :1", "--param", "1=BRA2E19"}
            << "\nBRA2E19 - Vialonga VL 540 Cava\n";
        // The trailing blank is kept in the bound value, so no plate matches. The later select
        // shows that the run goes on after an empty result.
        QTest::newRow("key look-up: blanks are part of the plate")
            << QStringList{"SELECT SUBSTR(MORVA_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO),1,30) FROM MORVA_FRO.EQUIPAMENTO "
                           "WHERE NUMERO_PLACA = :1", "--param", "1=ABC-1234 ", "select 'fim' f from dual"}
            << ",1,30)\"\n\nF\nfim\n"; // header only, no row
        // The extra condition on its own line still applies; employee 104's name starts with J.
        QTest::newRow("key look-up with an extra condition")
            << QStringList{"SELECT NOME FROM MORVA_RH.V_FUNCIONARIO_ATIVO WHERE CODIGO_FUNCIONARIO = :1\nAND (NOME LIKE 'J%')",
                           "--param", "1=104"}
            << "NOME\nJoão Batista Araújo\n";
        // Employee 103 is not in the active-employee view, so only the header comes back.
        QTest::newRow("active driver check: employee who left")
            << QStringList{"SELECT NOME FROM MORVA_RH.V_FUNCIONARIO_ATIVO WHERE CODIGO_FUNCIONARIO = :1", "--param", "1=103"}
            << "NOME\n";
        QTest::newRow("carrier check")
            << QStringList{"SELECT RAZAO_SOCIAL FROM MORVA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :1",
                           "--param", "1=2"}
            << "RAZAO_SOCIAL\nExpresso Gaúcho de Cargas Ltda.\n";
        QTest::newRow("current company") << QStringList{"BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:empresa); END;", "--param",
                                                        "empresa=4", "select MORVA.PKG_MORVA.Get_Empresa EMPRESA from dual"}
                                         << "EMPRESA\n4\n";
        // Two statements, each with its own result block. The second differs only by an extra
        // blank, and the sequence moves on from 32 to 33.
        QTest::newRow("next sequence value, above the demo keys")
            << QStringList{"SELECT MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.NEXTVAL SEQUENCIAL FROM DUAL",
                           "SELECT  MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.NEXTVAL SEQUENCIAL FROM DUAL"}
            << "SEQUENCIAL\n32\n\nSEQUENCIAL\n33\n";
        // SYSDATE is the --now time, and the quoted alias keeps its mixed case, Data.
        QTest::newRow("server clock") << QStringList{"--now", "2024-06-14 10:20:30", "SELECT SYSDATE \"Data\" FROM DUAL"}
                                      << "Data\n2024-06-14 10:20:30\n";

        // Browse form and criteria filter.
        QTest::newRow("rights, user without a row") << QStringList{kRights} << "NO_INSERT,NO_UPDATE,NO_DELETE\n0,0,0\n";
        // The user given in lower case still gets the limited user's rights row.
        QTest::newRow("rights, limited user") << QStringList{"--user", "consulta", kRights}
                                              << "NO_INSERT,NO_UPDATE,NO_DELETE\n1,0,1\n";
        // Blank rpad columns from dual, with a condition that is never true: only the header comes
        // back.
        QTest::newRow("in-memory criteria rows")
            << QStringList{"select  rpad(' ',2) conector, \n           rpad(' ',30) campo,\n           rpad(' ',15) operador,\n"
                           "           rpad(' ',40) valor1,\n           rpad(' ',40) valor2\n    from dual\nwhere 1 = 0"}
            << "CONECTOR,CAMPO,OPERADOR,VALOR1,VALOR2\n";
        // The trial run adds AND 1 = 0, so the wrapped lookup is run and its columns named without
        // fetching any row.
        QTest::newRow("filter trial run")
            << QStringList{QString("SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\nWHERE \n\"Placa\" = 'ABC 1234'\nAND 1 = 0")
                               .arg(kVehicleLookup)}
            << "Placa,Descrição\n";

        // Lookup dialogs: the vehicle lookup keeps vehicles without a usual driver (8 and 10).
        QTest::newRow("vehicle lookup, two chained outer joins")
            << QStringList{QString("SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"Placa\"")
                               .arg(kVehicleLookup)}
            << "Placa,Descrição\nABC 1234,ABC-1234 - Rodomax RX 440 6x2\n";
        // The header is followed directly by STU 4567, so MNO 7890 and PQR1S23, which would sort
        // before it, are not returned.
        QTest::newRow("vehicle lookup keeps vehicles without a usual driver")
            << QStringList{QString("SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\nWHERE \"Placa\" IN ('STU 4567', 'YZA2B34', "
                                   "'MNO 7890', 'PQR1S23')\n/* Clausula ORDER BY */\nORDER BY \"Placa\"").arg(kVehicleLookup)}
            << "Placa,Descrição\nSTU 4567,STU-4567 - Cargotrans CT 1933 \nYZA2B34,YZA2B34 - Vialonga VL 540 Cava\n";
        // UPPER also raises accented letters, so 'ANTÔNIO' matches both names, listed here by
        // code, 101 and then 108.
        QTest::newRow("word search, capitals, containing")
            << QStringList{"SELECT * FROM (\nSELECT FUN.CODIGO_FUNCIONARIO \"Código\", FUN.NOME \"Nome\" FROM "
                           "MORVA_RH.V_FUNCIONARIO_ATIVO FUN ORDER BY NOME\n)\n/* Clausula WHERE */\n"
                           "WHERE UPPER(\"Nome\") LIKE '%ANTÔNIO%'\n/* Clausula ORDER BY */\nORDER BY \"Código\""}
            << "Código,Nome\n101,José Antônio da Silva\n108,Antônio Cícero Magalhães\n";
        // SUBSTR cuts descriptions at 30 characters. "DEF-5678 - Cargotrans CT 2651 " has exactly
        // 30, which keeps its trailing blank. DECODE shows any situation other than 'D' as
        // Bloqueado.
        QTest::newRow("vehicle lookup of the detail screen")
            << QStringList{"select /*PRG#9113*/ e.codigo_equipamento \"Código\",\n"
                           "       substr(morva_fro.descricao_equipamento(e.codigo_equipamento),1,30) \"Descrição\",\n"
                           "       e.numero_placa \"Placa\",\n"
                           "       decode(e.situacao_bloqueio, 'D', 'Desbloqueado', 'Bloqueado') \"Situação\"\n"
                           "  from morva_fro.equipamento e\n where e.data_baixa is null\n order by e.codigo_equipamento"}
            << "Código,Descrição,Placa,Situação\n1,ABC-1234 - Rodomax RX 440 6x2,ABC-1234,Desbloqueado\n"
               "2,BRA2E19 - Vialonga VL 540 Cava,BRA2E19,Desbloqueado\n3,DEF-5678 - Cargotrans CT 2651 ,DEF-5678,Desbloqueado\n"
               "4,GHI9J01 - Tração Forte TF 1719,GHI9J01,Desbloqueado\n5,JKL-3456 - Estradeiro E 24.280,JKL-3456,Bloqueado\n"
               "7,PQR1S23"; // 6 is retired
        // Sorting the title descending puts code 1 first; the expected text stops after its name.
        QTest::newRow("carrier lookup, descending title sort")
            << QStringList{"SELECT T.SEQUENCIAL_TRANSPORTADORA \"Código\", T.RAZAO_SOCIAL \"Razão Social\", T.CGC \"CNPJ\" "
                           "FROM MORVA_VEN.TRANSPORTADORA T where T.SEQUENCIAL_TRANSPORTADORA < 4 "
                           "order by \"Razão Social\" DESC /* ORDER DESC */"}
            << "Código,Razão Social,CNPJ\n1,Transportadora Rápido Paulista Ltda.,";

        // Error dialog.
        QTest::newRow("message translation")
            << QStringList{"select morva.pkg_erro.mensagem_erro(:1) mensagem from dual", "--param",
                           "1=ORA-02292: integrity constraint (MORVA_FRO.FK) violated - child record found"}
            << "MENSAGEM\n\"Registro não pode ser excluído, pois possui registros dependentes.\"\n";
        // grava_inconsistencia copies the session's recorded rows into
        // inconsistencia_contabilizacao, and the listing orders them by date, so the 13th comes
        // before the 14th. The clearing block then reports 2 rows. The second grava_inconsistencia
        // reports 0 rows and the count stays 0, so the rows from the first recording are not
        // recorded again.
        QTest::newRow("accounting inconsistencies recorded, listed and cleared")
            << QStringList{"insert into morva_fis.inconsistencia_sessao (codigo_empresa, data, chave, especie, documento, "
                           "descricao_erro) values (1, to_date('14-06-2024', 'DD-MM-YYYY'), 7, 'NF-e', '1234', 'Conta inexistente')",
                           "insert into morva_fis.inconsistencia_sessao (codigo_empresa, data, chave, especie, documento, "
                           "descricao_erro) values (1, to_date('13-06-2024', 'DD-MM-YYYY'), 8, 'CT-e', '99', 'Período fechado')",
                           "BEGIN  MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
                           "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                           "  from morva_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie\n ",
                           "BEGIN  MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                           "DELETE MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
                           "select count(*) n from morva_fis.inconsistencia_contabilizacao",
                           "BEGIN  MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
                           "select count(*) n from morva_fis.inconsistencia_contabilizacao"}
            << "CODIGO_EMPRESA,DATA,CHAVE,ESPECIE,DOCUMENTO,DESCRICAO_ERRO,DESCRICAO\n"
               "1,2024-06-13 00:00:00,8,CT-e,99,Período fechado,Período fechado\n"
               "1,2024-06-14 00:00:00,7,NF-e,1234,Conta inexistente,Conta inexistente\n\n"
               "2 rows\n\nN\n0\n\n0 rows\n\nN\n0\n";

        // Gauging screens.
        QTest::newRow("company parameters (swapped limits)")
            << QStringList{"select p.temperatura_resfriado_ini, p.temperatura_resfriado_fim,\n"
                           "       p.temperatura_congelado_mi_ini, p.temperatura_congelado_mi_fim,\n"
                           "       p.temperatura_congelado_me_ini, p.temperatura_congelado_me_fim\n"
                           "  from morva_ven.parametros p\n where p.codigo_empresa = :codigo_empresa",
                           "--param", "codigo_empresa=2"}
            << "\n7,0,-12,-25,-15,-20\n";
        // The demo user is allowed all four companies, each listed by its padded code.
        QTest::newRow("company list of the demo user") << QStringList{kCompanies}
            << "CODIGO_EMPRESA,RAZAO_SOCIAL,VALIDA_CND_TRANSPORTADORA\n1,( 01) Frigorífico São Jorge Ltda.,S\n"
               "2,( 02) Laticínios Conceição & Araújo S.A.,N\n3,( 03) Cooperativa Agrícola Vale do Paraná,N\n"
               "4,( 04) Distribuidora de Pescados Maré Alta Ltda.,S\n";
        // CONSULTA is allowed only companies 1 and 3.
        QTest::newRow("company list of a limited user") << QStringList{"--user", "CONSULTA", kCompanies}
            << "CODIGO_EMPRESA,RAZAO_SOCIAL,VALIDA_CND_TRANSPORTADORA\n1,( 01) Frigorífico São Jorge Ltda.,S\n"
               "3,( 03) Cooperativa Agrícola Vale do Paraná,N\n";
        // The owner of vehicle 1 matches a carrier.
        QTest::newRow("vehicle check: owner is a carrier")
            << QStringList{kVehicleCheck, "--param", "veiculo=1"} << "CODIGO_EQUIPAMENTO,DESCRICAO_VEICULO\n1,ABC-1234 - Rodomax RX 440 6x2\n";
        // Vehicle 8's owner matches no carrier, and the outer join still returns it.
        QTest::newRow("vehicle check: owner is no carrier")
            << QStringList{kVehicleCheck, "--param", "veiculo=8"} << "CODIGO_EQUIPAMENTO,DESCRICAO_VEICULO\n8,STU-4567 - Cargotrans CT 1933 \n";
        // Vehicle 6 is retired, so its block is only the header; the select of 'fim' after it
        // shows the empty block is still followed by the separating empty line.
        QTest::newRow("vehicle check: retired vehicle")
            << QStringList{kVehicleCheck, "--param", "veiculo=6", "select 'fim' f from dual"}
            << "CODIGO_EQUIPAMENTO,DESCRICAO_VEICULO\n\nF\nfim\n";
        // The update binds the same values the insert gave, so one read-back row is shown once.
        // The expected text covers the insert's count, the first read-back and the update's count.
        QTest::newRow("insert, update and delete of a gauging")
            << (QStringList{kInsert, kReadBack, kUpdate, kReadBack,
                            " delete morva_fro.equipamento_ctl_temperatura\nwhere id_equipamento_ctl_temperatura = "
                            ":old_id_equipamento_ctl_temperatura", kReadBack}
                << gaugingParams("32", "-13"))
            << "1 rows\n\n"
               "ID_EQUIPAMENTO_CTL_TEMPERATURA,CODIGO_EMPRESA,CODIGO_EQUIPAMENTO,TIPO_EQUIPAMENTO,DATA_CONFERENCIA,"
               "SEQUENCIAL_TRANSPORTADORA,CODIGO_MOTORISTA,NOME_MOTORISTA,ODOMETRO_HORIMETRO,MARCA_EQUIPAMENTO_FRIO,"
               "DATA_HORA_FINALIZACAO,TEMPERATURA_VEICULO,TEMPERATURA_TERMOMETRO,OBSERVACAO,DESVIO\n"
               "32,1,3,2,2024-06-14 00:00:00,4,,Carlos Eduardo Peçanha,123.456,Friotec FT-300,2024-06-14 09:30:00,-13,-13.5,"
               "Sem avarias,0.5\n\n"
               "1 rows\n\n";
    }

    void statement()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        // A fresh copy for this case only, so a row's writes never reach another row's database.
        const QString database = copy();
        QVERIFY(!database.isEmpty());
        const Result r = host(QStringList{"sql", "--database", database} + args);
        // Dropped before the checks, because a failing QVERIFY returns from the function at once
        // and would leave the server copy behind.
        if (teste::noServidor())
            testserver::dropDatabase(QString("case%1").arg(m_copies));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Containment, not equality: see the note on statement_data.
        QVERIFY2(r.out.contains(expected), qPrintable("output:\n" + r.out));
    }
};

QTEST_GUILESS_MAIN(TestSuiteStatements)
#include "test_suite_statements.moc"
