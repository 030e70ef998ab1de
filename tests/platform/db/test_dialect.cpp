// Translation of the module's Oracle SQL: schema objects, routines, blocks, outer joins,
// error messages and the cache.
#include "support_dialect.h"

#include "platform/db/types.h"

#include <QtTest>
#include <sqlite3.h>

using namespace db::dialect;
using testdialect::OracleDb;

namespace {

// Vehicles 1 (usual driver 100, an employee), 2 (usual driver 999, not an employee) and 3 (no
// usual driver); owners with and without a carrier of the same tax number.
const char* const kFleet =
    "CREATE TABLE morva_fro__equipamento(codigo_equipamento INTEGER PRIMARY KEY,"
    " numero_placa TEXT, ativo_inativo TEXT, codigo_proprietario INTEGER, data_baixa TEXT);"
    "CREATE TABLE morva_ven__parametro_equipamento(codigo_equipamento INTEGER, codigo_motorista INTEGER);"
    "CREATE TABLE morva_rh__funcionario(codigo_funcionario INTEGER PRIMARY KEY, nome TEXT);"
    "CREATE TABLE morva_fro__proprietario(codigo_proprietario INTEGER PRIMARY KEY, cnpj_cpf TEXT);"
    "CREATE TABLE morva_ven__transportadora(sequencial_transportadora INTEGER PRIMARY KEY,"
    " razao_social TEXT, cgc TEXT);"
    "INSERT INTO morva_fro__equipamento VALUES(1,'ABC-1234','A',10,NULL),(2,'XYZ9999','A',20,NULL),"
    " (3,'QQQ-0000','A',10,NULL),(4,'OLD-0001','I',20,'2020-01-01 00:00:00');"
    "INSERT INTO morva_ven__parametro_equipamento VALUES(1,100),(2,999);"
    "INSERT INTO morva_rh__funcionario VALUES(100,'JOAO');"
    "INSERT INTO morva_fro__proprietario VALUES(10,'11.111'),(20,'22.222');"
    "INSERT INTO morva_ven__transportadora VALUES(5,'Frio Sul','11.111');";

// Oracle-style outer joins from equipamento through parametro_equipamento to funcionario, kept to
// active vehicles. With kFleet, vehicles 1 to 3 are active and 4 is not, so three rows come back.
// Vehicle 3 has no parametro row and survives only because both joins carry (+). REPLACE turns
// 'ABC-1234' into 'ABC 1234', and ORDER BY 1 sorts on that replaced plate. The mixed-case schema
// MORVA_FRO must reach the same store table as the lower-case names.
const char* const kVehicleLookup =
    "SELECT DISTINCT        REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\",       "
    "SUBSTR(E.NUMERO_PLACA,1,30) \"Descrição\" FROM MORVA_FRO.equipamento e, "
    "morva_ven.parametro_equipamento p, morva_rh.funcionario f WHERE e.codigo_equipamento = "
    "p.codigo_equipamento (+)   AND p.codigo_motorista = f.codigo_funcionario (+)   AND "
    "e.ATIVO_INATIVO = 'A' ORDER BY 1";

// Binds every call to the SQLite backend. The shared_ptr it returns is what cache() compares by
// address, so two calls can yield the very same Translation object.
std::shared_ptr<const Translation> translate(const QString& sql)
{
    return db::dialect::translate(sql, sqliteBackend());
}

// Puts each translated statement on its own line, so a block that becomes several statements
// compares as one string; an empty vector gives an empty string.
QString joined(const std::vector<std::string>& statements)
{
    QStringList l;
    for (const std::string& s : statements)
        l << QString::fromStdString(s);
    return l.join('\n');
}

} // namespace

// Each xxx_data/xxx pair is a QtTest data-driven test. The _data slot declares columns and adds
// rows, then the matching slot runs once per row and reads the values with QFETCH. The names in
// QFETCH must match the column names exactly.
class TestDialect : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void translation_data();
    void translation();
    void nullOrder_data();
    void nullOrder();
    void outerJoins_data();
    void outerJoins();
    void untranslatable_data();
    void untranslatable();
    void storeFailures_data();
    void storeFailures();
    void errors_data();
    void errors();
    void quotedNames();
    void longChains();
    void cache();
    void secretStatements_data();
    void secretStatements();
    void optionalFilters_data();
    void optionalFilters();
    void optionalFiltersInChanges_data();
    void optionalFiltersInChanges();
    void optionalFilterPlans_data();
    void optionalFilterPlans();
    void optionalFilterUsesTheIndex();
};

// The store name is the schema and the object joined by a double underscore, both lower case. The
// Oracle name splits at that double underscore, which is why objects with single underscores
// survive the round trip: "morva" + "morva_session" gives "morva__morva_session", which maps back
// to "MORVA.MORVA_SESSION".
void TestDialect::names_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("oracle");
    QTest::newRow("upper") << "MORVA_FRO" << "equipamento" << "morva_fro__equipamento"
                           << "MORVA_FRO.EQUIPAMENTO";
    QTest::newRow("lower") << "morva" << "morva_session" << "morva__morva_session"
                           << "MORVA.MORVA_SESSION";
}

// Both directions are checked on the same row, so each row is a round trip from schema and object
// to the store name and on to the upper-case dotted name.
void TestDialect::names()
{
    QFETCH(QString, schema);
    QFETCH(QString, object);
    QFETCH(QString, store);
    QFETCH(QString, oracle);
    QCOMPARE(storeName(schema, object), store);
    QCOMPARE(oracleName(store), oracle);
}

// The names the database helper registers, and the statement forms SQLite needs.
void TestDialect::translation_data()
{
    // The kind column holds StatementKind as an int; translation() casts the result's kind the
    // same way before comparing.
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sqlite");
    const int select = int(StatementKind::Select), block = int(StatementKind::Block);
    // A package function called without arguments gains empty parentheses, and its dotted name
    // becomes a lower-case double-underscore name. An unquoted alias gains AS and is quoted in
    // upper case, as with "mensagem" becoming "MENSAGEM" in a later row.
    QTest::newRow("package function without arguments")
        << "select MORVA.PKG_MORVA.Get_Empresa EMPRESA from dual" << select
        << "SELECT morva__pkg_morva__get_empresa() AS \"EMPRESA\" FROM dual";
    QTest::newRow("rights inside nvl")
        << "SELECT NVL(morva.pkg_morva.get_NO_INSERT,0) NO_INSERT from DUAL" << select
        << "SELECT NVL(morva__pkg_morva__get_no_insert(), 0) AS \"NO_INSERT\" FROM DUAL";
    QTest::newRow("schema function with argument")
        << "select 1 from morva_fis.empresa e where MORVA.PERMISSAO_EMPRESA(e.CODIGO_EMPRESA)=1"
        << select << "SELECT 1 FROM morva_fis__empresa e WHERE morva__permissao_empresa(e.CODIGO_EMPRESA) = 1";
    QTest::newRow("package function with parameter")
        << "select morva.pkg_erro.mensagem_erro(?1) mensagem from dual" << select
        << "SELECT morva__pkg_erro__mensagem_erro(?1) AS \"MENSAGEM\" FROM dual";
    // The line break inside the statement collapses to a single space in the output.
    QTest::newRow("condition on a second line")
        << "SELECT LOGOTIPO FROM MORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = MORVA.PKG_MORVA.GET_EMPRESA"
        << select << "SELECT LOGOTIPO FROM morva_fis__empresa WHERE CODIGO_EMPRESA = morva__pkg_morva__get_empresa()";
    // Block and line comments are dropped entirely, including the trailing clause markers, leaving
    // only the bare SELECT.
    QTest::newRow("comments and clause markers")
        << "select a /* x */ from t\n/* Clausula WHERE */\n-- nothing\n/* Clausula ORDER BY */" << select
        << "SELECT a FROM t";
    // Oracle accepts DELETE without FROM; the translation inserts FROM and maps the table name to
    // its store form.
    QTest::newRow("delete without from")
        << "delete morva.morva_session where name like '*BDE*%'" << int(StatementKind::Delete)
        << "DELETE FROM morva__morva_session WHERE name like '*BDE*%'";
    // The empty string literal becomes NULL, because Oracle treats '' as null.
    QTest::newRow("insert") << "insert into morva_fro.t (a, b) values (?1, '')" << int(StatementKind::Insert)
                            << "INSERT INTO morva_fro__t (a, b) VALUES (?1, NULL)";
    // Arithmetic is rewritten as a call: a + 1 becomes ora_add(a, 1). This is one of the helper
    // names the preceding comment refers to.
    QTest::newRow("update") << "update morva_fro.t set a = a + 1 where b = ?2" << int(StatementKind::Update)
                            << "UPDATE morva_fro__t SET a = ora_add(a, 1) WHERE b = ?2";
    // Oracle's MINUS is rewritten as SQLite's EXCEPT.
    QTest::newRow("minus") << "select a from t minus select a from u" << select
                           << "SELECT a FROM t EXCEPT SELECT a FROM u";
    // A BEGIN ... END block holding only a procedure call becomes a SELECT of the matching
    // function, and the result's kind is Block.
    QTest::newRow("procedure call block")
        << "BEGIN MORVA.SET_NLS_PARAMETERS; END;" << block << "SELECT morva__set_nls_parameters()";
    QTest::newRow("procedure with argument")
        << "BEGIN MORVA.PKG_MORVA.SET_EMPRESA(?1); END;" << block
        << "SELECT morva__pkg_morva__set_empresa(?1)";
    // Each statement inside a block becomes its own output statement, in order. The expected text
    // joins them with a newline, as joined() does.
    QTest::newRow("calls and dml")
        << "BEGIN  MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE MORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"
        << block
        << "SELECT morva_fis__pkg_inconsistencia_contabil__zera_inconsistencia()\nDELETE FROM morva_fis__inconsistencia_contabilizacao";
    // The null; statement produces no output at all, so only the UPDATE remains, and keywords are
    // accepted in lower case.
    QTest::newRow("lower case block") << "begin\n  null;\n  update t set a = 1;\nend;" << block
                                      << "UPDATE t SET a = 1";
    // SET ROLE becomes a call with the role name in upper case and the password as a text literal.
    // The quote inside the password is doubled: Se'gredo becomes 'Se''gredo'.
    QTest::newRow("set role") << "SET ROLE morva_user IDENTIFIED BY \"Se'gredo\"" << block
                              << "SELECT morva__set_role('MORVA_USER', 'Se''gredo')";
    // A statement the translator does not rewrite keeps its text and gets the kind Other.
    QTest::newRow("other passes through") << "COMMIT" << int(StatementKind::Other) << "COMMIT";
    // Each ORDER BY key gets Oracle's null placement written out. Ascending keys get NULLS LAST
    // and descending keys get NULLS FIRST. An explicit NULLS FIRST or NULLS LAST is kept, and ASC
    // is dropped.
    QTest::newRow("order by gets Oracle's null order")
        << "select a from t order by a, b desc, c asc nulls first, d desc nulls last" << select
        << "SELECT a FROM t ORDER BY a NULLS LAST, b DESC NULLS FIRST, c NULLS FIRST, d DESC NULLS LAST";
}

// These rows run against a real store rather than comparing text. In the expected lists, a null
// value is written as <null>.
void TestDialect::nullOrder_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascending puts nulls last") << "select n from t order by n" << "1,2,<null>";
    QTest::newRow("ascending keyword") << "select n from t order by n asc" << "1,2,<null>";
    QTest::newRow("descending puts nulls first") << "select n from t order by n desc" << "<null>,2,1";
    QTest::newRow("nulls first kept") << "select n from t order by n nulls first" << "<null>,1,2";
    QTest::newRow("nulls last kept") << "select n from t order by n desc nulls last" << "2,1,<null>";
    QTest::newRow("by position") << "select n from t order by 1 desc" << "<null>,2,1";
    QTest::newRow("second key") << "select n from t order by k, n" << "1,2,<null>";
    // ORDER BY 1 after UNION ALL orders the whole compound, not just its last member.
    QTest::newRow("compound")
        << "select n from t where n = 1 union all select n from t where n is null order by 1" << "1,<null>";
    // A parenthesised SELECT followed by ORDER BY must still get the descending null placement.
    QTest::newRow("parenthesised member")
        << "(select n from t) order by 1 desc" << "<null>,2,1";
    // A sorted union in FROM: the server store sorts each branch too, and merges them.
    const QString u = "select x.n from (select n, k from t where n = 1 union all select n, k from t where n <> 1"
                      " or n is null) x";
    // The outer ORDER BY names the alias column x.n, and the expected list shows nulls first for a
    // descending key even through the union in FROM.
    QTest::newRow("union in from, descending") << u + " order by x.n desc" << "<null>,2,1";
    QTest::newRow("union in from, by name") << u + " order by n" << "1,2,<null>";
    // Every row has k = 0, so the first key ties throughout and the explicit NULLS FIRST on n
    // alone decides: <null>,1,2.
    QTest::newRow("union in from, nulls first") << u + " order by x.k, x.n nulls first" << "<null>,1,2";
}

// A fresh OracleDb is built for each row, so no row sees another's data.
void TestDialect::nullOrder()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // The rows are inserted as 2, NULL, 1, an order that matches none of the expected results, so
    // a query that returned rows in insertion order could not pass by chance.
    OracleDb oracle("CREATE TABLE t(k INTEGER, n INTEGER); INSERT INTO t VALUES(0, 2),(0, NULL),(0, 1);");
    QCOMPARE(oracle.rows(sql).join(','), expected);
}

// Both the kind and the newline-joined statement text must match the row.
void TestDialect::translation()
{
    QFETCH(QString, oracle);
    QFETCH(int, kind);
    QFETCH(QString, sqlite);
    const auto tr = translate(oracle);
    QCOMPARE(int(tr->kind), kind);
    QCOMPARE(joined(tr->statements), sqlite);
}

// Each expected row lists its column values joined by '|', with a null written as <null>.
void TestDialect::outerJoins_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rows");
    // Vehicle 4 is inactive and drops out. The rows come back sorted by the replaced plate, so
    // 'QQQ 0000' sorts before 'XYZ9999'.
    QTest::newRow("vehicle lookup keeps vehicles without a usual driver")
        << kVehicleLookup << QStringList{"ABC 1234|ABC-1234", "QQQ 0000|QQQ-0000", "XYZ9999|XYZ9999"};
    // The data_baixa IS NULL condition removes vehicle 4, the only one with a data_baixa.
    const QString chain =
        " where e.codigo_equipamento = p.codigo_equipamento (+) and p.codigo_motorista = "
        "f.codigo_funcionario (+) and e.data_baixa is null order by 1";
    // Vehicle 2's driver 999 has no funcionario row, so its driver number stays and its name is
    // null. Vehicle 3 has no parametro row, so both of those columns are null.
    QTest::newRow("two-level chain")
        << "select e.codigo_equipamento, p.codigo_motorista, f.nome from morva_fro.equipamento e, "
           "morva_ven.parametro_equipamento p, morva_rh.funcionario f" + chain
        << QStringList{"1|100|JOAO", "2|999|<null>", "3|<null>|<null>"};
    // The same chain with the FROM list reversed gives the same rows. The preserved table is found
    // from the (+) markers, not from the order of the FROM list.
    QTest::newRow("chain listed backwards")
        << "select e.codigo_equipamento, f.nome from morva_rh.funcionario f, "
           "morva_ven.parametro_equipamento p, morva_fro.equipamento e" + chain
        << QStringList{"1|JOAO", "2|<null>", "3|<null>"};
    // The IS NULL test on p applies after the join, as a filter. Vehicles 1 and 2 have drivers, so
    // only vehicle 3, which has no parametro row, is left.
    QTest::newRow("filter on the optional table stays a filter")
        << "select e.codigo_equipamento from morva_fro.equipamento e, morva_ven.parametro_equipamento p "
           "where e.codigo_equipamento = p.codigo_equipamento(+) and p.codigo_motorista is null "
           "and e.ativo_inativo = 'A'"
        << QStringList{"3"};
    // The owner is an inner join, and the carrier is outer-joined on the tax number. Owner 10
    // ('11.111') matches 'Frio Sul' and owner 20 matches no carrier. Vehicles 1 and 3 belong to
    // owner 10 and vehicle 2 to owner 20.
    QTest::newRow("owner and carrier")
        << "select e.codigo_equipamento, t.razao_social from morva_fro.equipamento e, "
           "morva_fro.proprietario p, morva_ven.transportadora t where e.codigo_proprietario  = "
           "p.codigo_proprietario and p.cnpj_cpf             = t.cgc(+) and e.data_baixa is null "
           "order by 1"
        << QStringList{"1|Frio Sul", "2|<null>", "3|Frio Sul"};
    // The optional table p is joined to e even though o is listed between them in FROM.
    QTest::newRow("joined to a table listed two before it")
        << "select e.codigo_equipamento, o.cnpj_cpf, p.codigo_motorista from morva_fro.equipamento e, "
           "morva_fro.proprietario o, morva_ven.parametro_equipamento p where e.codigo_proprietario = "
           "o.codigo_proprietario and e.codigo_equipamento = p.codigo_equipamento(+) and e.data_baixa is null "
           "order by 1"
        << QStringList{"1|11.111|100", "2|22.222|999", "3|11.111|<null>"};
    // Each branch of the union is translated on its own. outerJoins() turns ?1 into 0, so ?1 = 0
    // holds. The join from e to p is inner, which drops vehicle 3, and UNION ALL keeps vehicles 1
    // and 2 twice each.
    QTest::newRow("each branch of a union")
        << "select x.* from (select e.codigo_equipamento c, f.nome from morva_fro.equipamento e, "
           "morva_ven.parametro_equipamento p, morva_rh.funcionario f where e.codigo_equipamento = "
           "p.codigo_equipamento and p.codigo_motorista = f.codigo_funcionario(+) and ?1 = 0 union all "
           "select e.codigo_equipamento, f.nome from morva_fro.equipamento e, "
           "morva_ven.parametro_equipamento p, morva_rh.funcionario f where e.codigo_equipamento = "
           "p.codigo_equipamento and p.codigo_motorista = f.codigo_funcionario(+) and ?1 = 0) x order by 1"
        << QStringList{"1|JOAO", "1|JOAO", "2|<null>", "2|<null>"};
    // The (+) on a comparison with a constant makes it part of the join. Vehicle 2's parametro row
    // (driver 999) fails it, so the row stays with a null driver instead of being dropped.
    QTest::newRow("constant condition joins too")
        << "select e.codigo_equipamento, p.codigo_motorista from morva_fro.equipamento e, "
           "morva_ven.parametro_equipamento p where e.codigo_equipamento = p.codigo_equipamento(+) "
           "and p.codigo_motorista(+) = 100 and e.codigo_equipamento < 3 order by 1"
        << QStringList{"1|100", "2|<null>"};
}

// The literal ?1 is replaced by 0 in the text before running, so any row can use ?1 without
// binding it.
void TestDialect::outerJoins()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);
    OracleDb db(kFleet);
    QCOMPARE(db.rows(QString(sql).replace("?1", "0")), rows);
}

// The error column is only a prefix: untranslatable() checks that the message starts with it.
void TestDialect::untranslatable_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    // A shared start naming two tables, so each row adds only its own WHERE condition.
    const QString from = "select 1 from morva_fro.equipamento e, morva_ven.parametro_equipamento p where ";
    // A (+) condition inside an OR is rejected with ORA-01719.
    QTest::newRow("inside or") << from + "e.codigo_equipamento = p.codigo_equipamento(+) or 1 = 1"
                               << "ORA-01719";
    // Statements of the embedded store's own language are no Oracle: VACUUM INTO would write a
    // file anywhere, ATTACH would open one.
    QTest::newRow("pragma") << "PRAGMA writable_schema = 1" << "ORA-00900";
    QTest::newRow("attach") << "attach database '/tmp/x.db' as x" << "ORA-00900";
    QTest::newRow("detach") << "DETACH x" << "ORA-00900";
    QTest::newRow("vacuum") << "VACUUM" << "ORA-00900";
    QTest::newRow("vacuum into") << "vacuum into '/tmp/copy.db'" << "ORA-00900";
    QTest::newRow("reindex") << "REINDEX" << "ORA-00900";
    QTest::newRow("virtual table") << "create virtual table v using fts5(a)" << "ORA-00900";
    QTest::newRow("inside nested or")
        << from + "(e.codigo_equipamento = p.codigo_equipamento(+) or 1 = 1)" << "ORA-01719";
    // Marking both sides of one comparison with (+) gives ORA-01468.
    QTest::newRow("both sides") << from + "e.codigo_equipamento(+) = p.codigo_equipamento(+)"
                                << "ORA-01468";
    // Outer-joining a column to a sub-query gives ORA-01799.
    QTest::newRow("to a sub-query")
        << from + "p.codigo_equipamento(+) = (select max(codigo_equipamento) from morva_fro.equipamento)"
        << "ORA-01799";
    // A (+) column inside an IN list counts as the OR case, ORA-01719.
    QTest::newRow("in a list") << from + "p.codigo_equipamento(+) in (1, 2)" << "ORA-01719";
    // e is outer-joined to p and p to e, which closes a cycle, so the result is ORA-01416.
    QTest::newRow("each to the other")
        << from + "e.codigo_equipamento = p.codigo_equipamento(+) and p.codigo_motorista = e.codigo_proprietario(+)"
        << "ORA-01416";
    // An unqualified column gives (+) no table to attach to, so the statement is rejected as
    // invalid.
    QTest::newRow("unqualified column") << from + "e.codigo_equipamento = codigo_motorista(+)"
                                        << "ORA-00900";
    // Mixing an ANSI JOIN with a (+) condition in the same query gives ORA-25156.
    QTest::newRow("with ANSI joins")
        << "select 1 from morva_fro.equipamento e join morva_ven.parametro_equipamento p on 1 = 1, "
           "morva_rh.funcionario f where p.codigo_motorista = f.codigo_funcionario(+)"
        << "ORA-25156";
    // (+) is accepted only in conditions, so using it in the select list is invalid.
    QTest::newRow("in the select list") << "select e.codigo_equipamento(+) from morva_fro.equipamento e"
                                        << "ORA-00900";
    // CONNECT BY is not translated and is rejected as an invalid statement.
    QTest::newRow("hierarchical query") << "select 1 from dual connect by level < 3" << "ORA-00900";
    // Nesting deep enough to run the stack out ends in an error well before that.
    QTest::newRow("6,100 nested parentheses")
        << "select " + QString("(").repeated(6100) + "1" + QString(")").repeated(6100) + " from dual"
        << "ORA-00900: invalid SQL statement: nested more than";
    // Calls, parentheses and sub-queries are each nested past the depth limit. The expected text
    // stops before any number, so the exact limit is not fixed here.
    QTest::newRow("7,400 nested calls")
        << "select " + QString("abs(").repeated(7400) + "1" + QString(")").repeated(7400) + " from dual"
        << "ORA-00900: invalid SQL statement: nested more than";
    QTest::newRow("1,200 nested sub-queries")
        << QString("select (").repeated(1200) + "select 1 from dual" + QString(") from dual").repeated(1200)
        << "ORA-00900: invalid SQL statement: nested more than";
    // Parentheses around a (+) condition must hit the same limit while the outer join is being
    // analysed.
    QTest::newRow("nested outer-join conditions")
        << from + QString("(").repeated(6100) + "e.codigo_equipamento = p.codigo_equipamento(+)" +
               QString(")").repeated(6100)
        << "ORA-00900: invalid SQL statement: nested more than";
    // 1e400 is beyond the range of a double, so the literal raises ORA-01426 during translation.
    QTest::newRow("number past the range") << "select 1e400 from dual" << "ORA-01426: numeric overflow";
    // A clause keyword with nothing after it is no condition at all to Oracle, but an error.
    QTest::newRow("where alone") << "select 1 from dual where" << "ORA-00936: missing expression";
    QTest::newRow("where and a comment") << "select 1 from dual where /* nada */" << "ORA-00936: missing expression";
    QTest::newRow("group by alone") << "select 1 from dual group by" << "ORA-00936: missing expression";
    QTest::newRow("having alone") << "select count(*) from dual group by 1 having" << "ORA-00936: missing expression";
    QTest::newRow("order by alone") << "select 1 from dual order by" << "ORA-00936: missing expression";
    QTest::newRow("where alone in a sub-query")
        << "select * from (select 1 x from dual where) order by 1" << "ORA-00936: missing expression";
}

// Any return from translate() fails the test. A db::Error must start with the row's prefix, and
// the full message is printed if it does not. Any other exception type escapes and fails the row.
void TestDialect::untranslatable()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);
    try {
        translate(sql);
        QFAIL("translated");
    } catch (const db::Error& e) {
        QVERIFY2(e.message().startsWith(error), qPrintable(e.message()));
    }
}

// The data comes from errors(): carro holds code 1 ('ABC', 'A'), and viagem row 1 points to carro
// 1. Unlike untranslatable_data, these messages are compared whole.
void TestDialect::errors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    // Code 1 already exists. The primary-key constraint is named by the upper-case schema, table
    // and column.
    QTest::newRow("unique") << "insert into morva_fro.carro (codigo, placa) values (1, 'B')"
                            << "ORA-00001: unique constraint (MORVA_FRO.CARRO.CODIGO) violated";
    // '' translates to NULL, which then hits NOT NULL on placa.
    QTest::newRow("not null") << "insert into morva_fro.carro (codigo, placa) values (2, '')"
                              << "ORA-01400: cannot insert NULL into (\"MORVA_FRO\".\"CARRO\".\"PLACA\")";
    // The 11-character plate exceeds VARCHAR2(10). It is reported as ORA-12899, not as a violation
    // of the len_placa CHECK constraint.
    QTest::newRow("too long") << "insert into morva_fro.carro (codigo, placa) values (2, 'ABCDEFGHIJK')"
                              << "ORA-12899: value too large for column \"MORVA_FRO\".\"CARRO\".\"PLACA\"";
    // 'Z' is not in ('A', 'B'). The constraint ck_cor is reported in upper case, with the table's
    // schema in front.
    QTest::newRow("check") << "update morva_fro.carro set cor = 'Z'"
                           << "ORA-02290: check constraint (MORVA_FRO.CK_COR) violated";
    // No carro has code 9, so the new viagem row has no parent.
    QTest::newRow("parent missing") << "insert into morva_fro.viagem (id, codigo) values (2, 9)"
                                    << "ORA-02291: integrity constraint violated - parent key not found";
    // carro 1 is still referenced by viagem 1, so it cannot be deleted.
    QTest::newRow("child found") << "delete morva_fro.carro where codigo = 1"
                                 << "ORA-02292: integrity constraint violated - child record found";
    // Oracle tells the two sides of a foreign key apart for an update too.
    QTest::newRow("child found by an update of the key") << "update morva_fro.carro set codigo = 7 where codigo = 1"
                                                         << "ORA-02292: integrity constraint violated - child record found";
    // Changing viagem's code to 9 points it at a carro that does not exist.
    QTest::newRow("parent missing by an update") << "update morva_fro.viagem set codigo = 9"
                                                 << "ORA-02291: integrity constraint violated - parent key not found";
    QTest::newRow("no table") << "select * from morva_fro.nada" << "ORA-00942: table or view does not exist";
    // An unknown column is named in upper case, in double quotes.
    QTest::newRow("no column") << "select nada from dual" << "ORA-00904: \"NADA\": invalid identifier";
    // A qualified column reports its qualifier as well: "D"."NADA".
    QTest::newRow("qualified column") << "select d.nada from dual d"
                                      << "ORA-00904: \"D\".\"NADA\": invalid identifier";
    // A double-quoted name must fail as an identifier rather than be read as a text value.
    QTest::newRow("quoted name is not a string") << "select \"Nada\" from dual"
                                                 << "ORA-00904: \"NADA\": invalid identifier";
    // An unknown routine is reported with its full dotted name, split into quoted parts.
    QTest::newRow("no routine") << "select morva.pkg_x.f(1) from dual"
                                << "ORA-00904: \"MORVA\".\"PKG_X\".\"F\": invalid identifier";
}

// Maps SQLite result codes to Oracle error numbers. The extended codes BUSY_SNAPSHOT and
// IOERR_WRITE are expected to map like their primary codes, and any code not listed falls to 900.
void TestDialect::storeFailures_data()
{
    QTest::addColumn<int>("sqliteCode");
    QTest::addColumn<int>("oraCode");
    QTest::newRow("busy") << int(SQLITE_BUSY) << 54;
    QTest::newRow("busy snapshot") << int(SQLITE_BUSY_SNAPSHOT) << 54;
    QTest::newRow("locked") << int(SQLITE_LOCKED) << 54;
    QTest::newRow("corrupt") << int(SQLITE_CORRUPT) << 1578;
    QTest::newRow("not a database") << int(SQLITE_NOTADB) << 1578;
    QTest::newRow("read-only") << int(SQLITE_READONLY) << 16000;
    QTest::newRow("disk full") << int(SQLITE_FULL) << 1653;
    QTest::newRow("I/O error") << int(SQLITE_IOERR_WRITE) << 1115;
    QTest::newRow("cannot open") << int(SQLITE_CANTOPEN) << 12154;
    QTest::newRow("anything else") << int(SQLITE_MISUSE) << 900;
}

// The message passed in is SQLite's own text for the code. Both the numeric code and the message
// prefix are checked.
void TestDialect::storeFailures()
{
    QFETCH(int, sqliteCode);
    QFETCH(int, oraCode);
    const db::Error e = storeError(QString::fromUtf8(sqlite3_errstr(sqliteCode)), sqliteCode,
                                   StatementKind::Other);
    QCOMPARE(e.oraCode(), oraCode);
    // The number is zero-padded to five digits in base 10, so 54 gives "ORA-00054:".
    QVERIFY2(e.message().startsWith(QString("ORA-%1:").arg(oraCode, 5, 10, QChar('0'))),
             qPrintable(e.message()));
}

void TestDialect::errors()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    // The plate has both a VARCHAR2(10) length and a CHECK on its length. Because a new database
    // is built for every row, the DELETE and UPDATE rows cannot affect one another.
    OracleDb db("CREATE TABLE morva_fro__carro(codigo INTEGER PRIMARY KEY,"
                " placa VARCHAR2(10) NOT NULL CONSTRAINT len_placa CHECK (length(placa) <= 10),"
                " cor TEXT CONSTRAINT ck_cor CHECK (cor IN ('A', 'B')));"
                "CREATE TABLE morva_fro__viagem(id INTEGER PRIMARY KEY,"
                " codigo INTEGER REFERENCES morva_fro__carro(codigo));"
                "INSERT INTO morva_fro__carro VALUES(1, 'ABC', 'A');"
                "INSERT INTO morva_fro__viagem VALUES(1, 1);");
    try {
        db.rows(sql);
        QFAIL("no error");
    } catch (const db::Error& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestDialect::quotedNames()
{
    // Aliases written in double quotes are recorded exactly, with case and accented letters kept.
    const auto tr = translate("SELECT 1 \"Código\", e.x \"Descrição\" FROM t e");
    QCOMPARE(tr->quotedNames, (QSet<QString>{"Código", "Descrição"}));
    // Built with no setup script. The query that follows expects a DUAL whose DUMMY column holds
    // 'X', reached here through quoted names.
    OracleDb db;
    QCOMPARE(db.rows("select 1 \"Código\" from \"DUAL\" d where d.\"DUMMY\" = 'X'"), QStringList{"1"});
}

// Long flat chains cost neither stack nor quadratic time (the CTest timeout is the backstop).
void TestDialect::longChains()
{
    // The sum "1" is followed by 39,999 operators: +1 for each odd k (20,000 of them) and -1 for
    // each even k (19,999). Operators associate to the left, so the last one, k = 39,999, which is
    // odd, is outermost. That gives the text ora_add(ora_sub(ora_add(...
    const int terms = 40000;
    QString sum = "1";
    for (int k = 1; k < terms; ++k)
        sum += k % 2 ? "+1" : "-1";
    const QString text = joined(translate("select " + sum + " from dual")->statements);
    QCOMPARE(text.count("ora_add("), terms / 2);
    QCOMPARE(text.count("ora_sub("), terms / 2 - 1);
    QVERIFY(text.startsWith("SELECT ora_add(ora_sub(ora_add("));
    // 100,000 unary minus signs do not trip the nesting limit that 6,100 parentheses reach, so the
    // signs must not count toward the depth. The expected count is 99,999 ora_sub(0, ... calls.
    const QString signs = joined(translate("select " + QString("- ").repeated(100000) + "1 from dual")->statements);
    QCOMPARE(signs.count("ora_sub(0, "), 99999);
}

void TestDialect::cache()
{
    const QString sql = "select nvl(a, 0) from cached_t";
    // The second translation of the same text returns the very object from the first, which shows
    // it came from the cache.
    QCOMPARE(translate(sql).get(), translate(sql).get());
    // A role statement carries a password and is never kept.
    const QString role = "SET ROLE r IDENTIFIED BY p";
    // Each translation of a role statement is a new object, so no cached copy holds the password.
    QVERIFY(translate(role).get() != translate(role).get());
}

// The translation marks a role statement, whose password the stores must keep nowhere.
void TestDialect::secretStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("secret");
    // Only a statement that is itself SET ROLE is marked, with or without a password and in either
    // case. The same words inside a string argument or a text literal do not count.
    QTest::newRow("role with a password") << "SET ROLE r IDENTIFIED BY p" << true;
    QTest::newRow("role in lower case") << "set role r identified by \"P w\"" << true;
    QTest::newRow("role alone") << "SET ROLE r" << true;
    QTest::newRow("block") << "BEGIN morva.pkg_x.p('SET ROLE'); END;" << false;
    QTest::newRow("query") << "select 'SET ROLE r IDENTIFIED BY p' from dual" << false;
    QTest::newRow("passed through") << "CREATE TABLE t(a NUMBER)" << false;
}

// Reads carriesSecret from a fresh translation of each row.
void TestDialect::secretStatements()
{
    QFETCH(QString, sql);
    QFETCH(bool, secret);
    QCOMPARE(translate(sql)->carriesSecret, secret);
}


namespace {

// Plates with a null among them, the second column a number with nulls of its own; u joins
// vehicle 1 only.
const char* const kPlates =
    "CREATE TABLE t(id NUMBER, placa VARCHAR2(10), n NUMBER);"
    "CREATE INDEX t_placa ON t(placa);"
    "CREATE TABLE u(id NUMBER, x VARCHAR2(10));"
    "INSERT INTO t VALUES(1, 'ABC', 1), (2, 'XYZ', 2), (3, NULL, NULL), (4, 'ABC', NULL);"
    "INSERT INTO u VALUES(1, 'a');";

} // namespace

// Each optional filter with its bind null and with a value, against Oracle's answer: a null
// bind keeps the rows where COL = COL is true (not a null COL) for DECODE and NVL, and every
// row for ?1 IS NULL OR.
void TestDialect::optionalFilters_data()
{
    // The rows of kPlates are: 1 ABC 1, 2 XYZ 2, 3 with a null plate and null n, and 4 ABC with a
    // null n. The ids column lists the expected ids in ascending order.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QString>("ids");
    const QVariant null;
    const QString decode = "placa = decode(?1, null, placa, ?1)";
    // With a null bind, placa = placa holds for 1, 2 and 4. Row 3's null plate makes it unknown,
    // so row 3 is left out.
    QTest::newRow("decode, null") << decode << QVariantList{null} << "1,2,4";
    // An empty text bind behaves like null, just as '' does in the statement text.
    QTest::newRow("decode, empty text is null") << decode << QVariantList{QString("")} << "1,2,4";
    QTest::newRow("decode, a plate") << decode << QVariantList{QString("ABC")} << "1,4";
    QTest::newRow("decode, no such plate") << decode << QVariantList{QString("QQQ")} << "";
    QTest::newRow("decode swapped, null") << "decode(?1, null, placa, ?1) = placa" << QVariantList{null} << "1,2,4";
    QTest::newRow("decode swapped, a plate") << "decode(?1, null, placa, ?1) = placa" << QVariantList{QString("XYZ")} << "2";
    QTest::newRow("decode qualified, a plate")
        << "t.placa = decode(?1, null, t.placa, ?1)" << QVariantList{QString("XYZ")} << "2";
    const QString nvl = "placa = nvl(?1, placa)";
    QTest::newRow("nvl, null") << nvl << QVariantList{null} << "1,2,4";
    QTest::newRow("nvl, a plate") << nvl << QVariantList{QString("XYZ")} << "2";
    QTest::newRow("nvl swapped, null") << "nvl(?1, placa) = placa" << QVariantList{null} << "1,2,4";
    // n = n holds only where n is not null, which is rows 1 and 2.
    QTest::newRow("nvl on a number, null") << "n = nvl(?1, n)" << QVariantList{null} << "1,2";
    QTest::newRow("nvl on a number, a value") << "n = nvl(?1, n)" << QVariantList{2} << "2";
    const QString orNull = "(?1 is null or placa = ?1)";
    QTest::newRow("is null or, null keeps a null plate") << orNull << QVariantList{null} << "1,2,3,4";
    QTest::newRow("is null or, a plate") << orNull << QVariantList{QString("ABC")} << "1,4";
    QTest::newRow("is null or swapped, null") << "(placa = ?1 or ?1 is null)" << QVariantList{null} << "1,2,3,4";
    QTest::newRow("is null or, marker first") << "(?1 is null or ?1 = placa)" << QVariantList{QString("XYZ")} << "2";
    QTest::newRow("is null or, whole condition") << "?1 is null or placa = ?1" << QVariantList{null} << "1,2,3,4";
    // A null bind keeps every row, and id < 4 then drops row 4.
    QTest::newRow("is null or on a number") << "(?1 is null or n = ?1) and id < 4" << QVariantList{null} << "1,2,3";
    // Two filters: one plan per null-ness of each.
    const QString both = "placa = decode(?1, null, placa, ?1) and (?2 is null or n = ?2)";
    // The decode drops row 3, the null plate, and the null second bind keeps everything else,
    // leaving 1, 2 and 4.
    QTest::newRow("two, both null") << both << QVariantList{null, null} << "1,2,4";
    // n = 2 picks row 2 alone, and its plate is not null, so the first filter keeps it.
    QTest::newRow("two, second only") << both << QVariantList{null, 2} << "2";
    QTest::newRow("two, first only") << both << QVariantList{QString("ABC"), null} << "1,4";
    // The plate ABC matches rows 1 and 4, and n = 1 leaves only row 1.
    QTest::newRow("two, both") << both << QVariantList{QString("ABC"), 1} << "1";
    // Not optional filters as a whole: left as written, with Oracle's three-valued answer. Under
    // NOT, COL = COL is unknown for a null COL and the row stays out.
    QTest::newRow("under not, null") << "not (" + decode + ")" << QVariantList{null} << "";
    // Rows 1 and 4 match ABC and are excluded by NOT. Row 3's comparison is unknown, so only row 2
    // remains.
    QTest::newRow("under not, a plate") << "not (" + decode + ")" << QVariantList{QString("ABC")} << "2";
    QTest::newRow("an expression, not a column")
        << "upper(placa) = nvl(?1, upper(placa))" << QVariantList{null} << "1,2,4";
    // n = id holds for rows 1 and 2. Rows 3 and 4 have a null n, so the comparison is unknown for
    // them.
    QTest::newRow("another column inside") << "n = nvl(?1, id)" << QVariantList{null} << "1,2";
    // XYZ matches row 2, and the other side of the OR adds row 3.
    QTest::newRow("in an or with another condition")
        << "(" + decode + " or id = 3)" << QVariantList{QString("XYZ")} << "2,3";
    // The outer-joined block and a sub-query are planned too.
    QTest::newRow("beside an outer join, a plate")
        << "t.id = u.id (+) and " + decode << QVariantList{QString("ABC")} << "1,4";
    QTest::newRow("beside an outer join, null") << "t.id = u.id (+) and " + orNull << QVariantList{null} << "1,2,3,4";
    QTest::newRow("in a sub-query")
        << "t.id in (select t2.id from t t2 where t2.placa = nvl(?1, t2.placa))" << QVariantList{null} << "1,2,4";
}

// Runs each condition twice against the same data, first as planned and then wrapped so that it is
// no optional filter. Both forms must give the same Oracle answer.
void TestDialect::optionalFilters()
{
    QFETCH(QString, condition);
    QFETCH(QVariantList, binds);
    QFETCH(QString, ids);
    OracleDb oracle(kPlates);
    // The from list adds u only when the condition mentions u, so outer-join rows have both
    // tables.
    const QString select = QString("select t.id from %1 where ").arg(condition.contains("u.") ? "t, u" : "t");
    QCOMPARE(oracle.rows(select + condition + " order by t.id", binds).join(','), ids);
    // The same condition as no optional filter, written as it stands: (+) stays outside the OR.
    const QString join = "t.id = u.id (+) and ";
    // When the condition starts with the join, the (+) part stays outside the OR, because a (+)
    // inside an OR is rejected with ORA-01719. For example, "t.id = u.id (+) and X" becomes "t.id
    // = u.id (+) and ((X) or 1 = 0)".
    const QString unplanned = condition.startsWith(join) ? join + "((" + condition.mid(join.size()) + ") or 1 = 0)"
                                                         : "(" + condition + ") or 1 = 0";
    QCOMPARE(oracle.rows(select + unplanned + " order by t.id", binds).join(','), ids);
}

// UPDATE and DELETE plan their WHERE the same way.
void TestDialect::optionalFiltersInChanges_data()
{
    // The left column lists every row as id:plate after the change, ordered by id.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QString>("left");
    const QVariant null;
    const QString update = "update t set placa = 'Z' where placa = decode(?1, null, placa, ?1)";
    // A null bind matches only the non-null plates, so rows 1, 2 and 4 become Z and the null plate
    // is untouched.
    QTest::newRow("update, null leaves the null plate") << update << QVariantList{null} << "1:Z,2:Z,3:<null>,4:Z";
    QTest::newRow("update, a plate") << update << QVariantList{QString("ABC")} << "1:Z,2:XYZ,3:<null>,4:Z";
    const QString remove = "delete t where (placa = ?1 or ?1 is null) and id > 1";
    // A null bind matches every row, and id > 1 limits the delete to rows 2, 3 and 4, leaving row
    // 1.
    QTest::newRow("delete, null") << remove << QVariantList{null} << "1:ABC";
    // ABC with id > 1 deletes only row 4.
    QTest::newRow("delete, a plate") << remove << QVariantList{QString("ABC")} << "1:ABC,2:XYZ,3:<null>";
}

void TestDialect::optionalFiltersInChanges()
{
    QFETCH(QString, change);
    QFETCH(QVariantList, binds);
    QFETCH(QString, left);
    OracleDb oracle(kPlates);
    oracle.rows(change, binds);
    // nvl turns the null plate into '<null>', so row 3 shows as 3:<null>.
    QCOMPARE(oracle.rows("select id || ':' || nvl(placa, '<null>') from t order by id").join(','), left);
}

// What each plan writes, and what is no optional filter.
void TestDialect::optionalFilterPlans_data()
{
    // markers lists the bind numbers taken as optional filters, in order of use. withValues is the
    // plan when every marked bind has a value, and withNulls the plan when every one is null. A
    // null QString means the plan must equal the text as written.
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("markers");
    QTest::addColumn<QString>("withValues");
    QTest::addColumn<QString>("withNulls");
    // With a value, the decode becomes a plain placa = ?1. With a null, it becomes placa IS NOT
    // NULL. ?2 is not optional and stays as written, and each conjunct is put in parentheses.
    QTest::newRow("decode")
        << "select id from t where placa = decode(?1, null, placa, ?1) and id > ?2" << "1"
        << "SELECT id FROM t WHERE (placa = ?1) AND (id > ?2)" << "SELECT id FROM t WHERE (placa IS NOT NULL) AND (id > ?2)";
    QTest::newRow("nvl") << "select id from t e where e.placa = nvl(?3, e.placa)" << "3"
                         << "SELECT id FROM t e WHERE (e.placa = ?3)" << "SELECT id FROM t e WHERE (e.placa IS NOT NULL)";
    // With a null bind the whole IS NULL OR condition is dropped. As it was the only condition,
    // the WHERE goes too.
    QTest::newRow("is null or, dropped")
        << "select id from t where (?1 is null or placa = ?1)" << "1"
        << "SELECT id FROM t WHERE (placa = ?1)" << "SELECT id FROM t";
    // The markers are listed as 2,1 because ?2 is used first. With both null, the IS NULL OR part
    // is dropped and only the IS NOT NULL from nvl is left.
    QTest::newRow("two, in order of use")
        << "select id from t where (?2 is null or n = ?2) and placa = nvl(?1, placa)" << "2,1"
        << "SELECT id FROM t WHERE (n = ?2) AND (placa = ?1)" << "SELECT id FROM t WHERE (placa IS NOT NULL)";
    QTest::newRow("update") << "update t set n = 0 where placa = decode(?1, null, placa, ?1)" << "1"
                            << "UPDATE t SET n = 0 WHERE (placa = ?1)" << "UPDATE t SET n = 0 WHERE (placa IS NOT NULL)";
    // With a null bind, the DELETE loses its whole WHERE and removes every row.
    QTest::newRow("delete") << "delete t where (placa = ?1 or ?1 is null)" << "1"
                            << "DELETE FROM t WHERE (placa = ?1)" << "DELETE FROM t";
    // The forms that follow give no markers, and both plans must equal the text as written.
    QTest::newRow("under not") << "select id from t where not (placa = nvl(?1, placa))" << "" << QString() << QString();
    const QString otherMarker = "select id from t where placa = decode(?1, null, placa, ?2)";
    // The decode's last argument is ?2 rather than the ?1 it tests, so it is not recognised as an
    // optional filter.
    QTest::newRow("two markers in one decode") << otherMarker << "" << QString() << QString();
    QTest::newRow("plain comparison") << "select id from t where placa = ?1" << "" << QString() << QString();
    QTest::newRow("a call, not a column")
        << "select id from t where upper(placa) = nvl(?1, upper(placa))" << "" << QString() << QString();
    // An optional filter nested inside another optional form is not recognised.
    QTest::newRow("is null or with a decode")
        << "select id from t where (?1 is null or placa = decode(?1, null, placa, ?1))" << "" << QString() << QString();
}

// Masks 0 and ~0u have every bit clear or every bit set. Whatever bit each marker uses, 0 treats
// every marked bind as having a value, and ~0u treats every one as null.
void TestDialect::optionalFilterPlans()
{
    QFETCH(QString, oracle);
    QFETCH(QString, markers);
    QFETCH(QString, withValues);
    QFETCH(QString, withNulls);
    const auto asWritten = translate(oracle);
    QStringList found;
    for (int m : asWritten->optionalMarkers)
        found << QString::number(m);
    QCOMPARE(found.join(','), markers);
    const QString unplanned = joined(asWritten->statements);
    // Plans the original Oracle text afresh for the given null mask and joins its statements.
    const auto planned = [&](NullMask mask) {
        return joined(translatePlanned(oracle, sqliteBackend(), mask)->statements);
    };
    QCOMPARE(planned(0), withValues.isNull() ? unplanned : withValues);
    QCOMPARE(planned(~0u), withNulls.isNull() ? unplanned : withNulls);
}

// The plan for a plate reads the plate's index; the text as written reads the whole table.
void TestDialect::optionalFilterUsesTheIndex()
{
    // The t_placa index on placa is part of kPlates, and the outer join to u is there too.
    OracleDb oracle(kPlates);
    const QString sql = "select t.id from t, u where t.id = u.id (+) and t.placa = decode(?1, null, t.placa, ?1)";
    // Returns the detail text of each EXPLAIN QUERY PLAN step (column 3), joined by "; ". If the
    // prepare fails, it returns SQLite's error message instead, so the QVERIFY2 below prints it.
    const auto plan = [&](const std::string& text) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(oracle.handle(), ("EXPLAIN QUERY PLAN " + text).c_str(), -1, &s, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(oracle.handle()));
        QStringList steps;
        while (sqlite3_step(s) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
        // Releases the prepared statement before the plan text is returned.
        sqlite3_finalize(s);
        return steps.join("; ");
    };
    // With mask 0, the decode becomes t.placa = ?1, an equality that the index can serve.
    const QString withPlate = plan(translatePlanned(sql, sqliteBackend(), 0)->statements.front());
    QVERIFY2(withPlate.contains("SEARCH t USING INDEX t_placa (placa=?)"), qPrintable(withPlate));
    // The text as written keeps the decode around the column, and that plan scans the whole table.
    const QString asWritten = plan(translate(sql)->statements.front());
    QVERIFY2(asWritten.contains("SCAN t"), qPrintable(asWritten));
}

// Creates a QCoreApplication with no GUI and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDialect)
#include "test_dialect.moc"
