// The stores' failures in Oracle's words, without a store: SQLite's result codes and messages,
// and PostgreSQL's SQLSTATE with the fields that name the object.
#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/sqlite/sqlite_dialect.h"

#include <QtTest>
#include <sqlite3.h>

using db::dialect::StatementKind;

// Registers StatementKind as a Qt meta-type so it can be used as a QTest data column.
Q_DECLARE_METATYPE(StatementKind)

class TestStoreErrors : public QObject {
    Q_OBJECT
private slots:
    void sqlite_data();
    void sqlite();
    void postgres_data();
    void postgres();
};

// Each row gives a SQLite message and extended result code, the statement kind and text, and the
// Oracle-style message expected. The test also reads the numeric code back from the expected text.
void TestStoreErrors::sqlite_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    QTest::addColumn<StatementKind>("kind");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");

    // Insert and Delete rows pass a statement whose target supplies the schema and table. Rows of
    // kind Other pass an empty statement.
    const StatementKind insert = StatementKind::Insert, other = StatementKind::Other;
    // SQLite table names take the form schema__table here, and the expected messages turn
    // morva_fro__carro into MORVA_FRO.CARRO.
    const QString intoCarro = "INSERT INTO morva_fro__carro(codigo, placa) VALUES(?1, ?2)";
    // A busy file and a locked shared-cache table both give 54, whatever the message says.
    QTest::newRow("locked file") << "database is locked" << int(SQLITE_BUSY) << other << QString()
                                 << "ORA-00054: resource busy: the database is in use by another program";
    QTest::newRow("locked table") << "database table is locked" << int(SQLITE_LOCKED_SHAREDCACHE) << other
                                  << QString()
                                  << "ORA-00054: resource busy: the database is in use by another program";
    // Both corruption rows give 1578 and keep SQLite's own message after the Oracle text.
    QTest::newRow("corrupt") << "database disk image is malformed" << int(SQLITE_CORRUPT) << other << QString()
                             << "ORA-01578: data block corrupted: database disk image is malformed";
    QTest::newRow("not a database") << "file is not a database" << int(SQLITE_NOTADB) << other << QString()
                                    << "ORA-01578: data block corrupted: file is not a database";
    QTest::newRow("read-only") << "attempt to write a readonly database" << int(SQLITE_READONLY) << other
                               << QString() << "ORA-16000: database open for read-only access";
    QTest::newRow("full") << "database or disk is full" << int(SQLITE_FULL) << other << QString()
                          << "ORA-01653: unable to extend: the disk is full";
    // The extended write code is grouped with the other I/O errors, and SQLite's message is
    // appended.
    QTest::newRow("I/O") << "disk I/O error" << int(SQLITE_IOERR_WRITE) << other << QString()
                         << "ORA-01115: IO error reading or writing the database file: disk I/O error";
    QTest::newRow("cannot open") << "unable to open database file" << int(SQLITE_CANTOPEN) << other << QString()
                                 << "ORA-12154: TNS:could not resolve the connect identifier specified";
    // For a primary key, the table-qualified column in the message becomes SCHEMA.TABLE.COLUMN.
    QTest::newRow("primary key") << "UNIQUE constraint failed: morva_fro__carro.codigo"
                                 << int(SQLITE_CONSTRAINT_PRIMARYKEY) << insert << intoCarro
                                 << "ORA-00001: unique constraint (MORVA_FRO.CARRO.CODIGO) violated";
    // With several columns, the schema and table are written once and the columns are joined by
    // commas: morva_fro__carro.placa, morva_fro__carro.cor becomes MORVA_FRO.CARRO.PLACA,COR.
    QTest::newRow("unique columns") << "UNIQUE constraint failed: morva_fro__carro.placa, morva_fro__carro.cor"
                                    << int(SQLITE_CONSTRAINT_UNIQUE) << insert << intoCarro
                                    << "ORA-00001: unique constraint (MORVA_FRO.CARRO.PLACA,COR) violated";
    // A named index is split at its double underscore into schema and name: morva_fro__uk_placa
    // becomes MORVA_FRO.UK_PLACA.
    QTest::newRow("unique index") << "UNIQUE constraint failed: index 'morva_fro__uk_placa'"
                                  << int(SQLITE_CONSTRAINT_UNIQUE) << insert << intoCarro
                                  << "ORA-00001: unique constraint (MORVA_FRO.UK_PLACA) violated";
    // NOT NULL uses the quoted three-part form, with each part in capitals.
    QTest::newRow("not null") << "NOT NULL constraint failed: morva_fro__carro.placa"
                              << int(SQLITE_CONSTRAINT_NOTNULL) << insert << intoCarro
                              << "ORA-01400: cannot insert NULL into (\"MORVA_FRO\".\"CARRO\".\"PLACA\")";
    // A check named len_ followed by a column is reported as a length overflow on that column. The
    // schema and table are taken from the INSERT's target.
    QTest::newRow("length") << "CHECK constraint failed: len_placa" << int(SQLITE_CONSTRAINT_CHECK) << insert
                            << intoCarro << "ORA-12899: value too large for column \"MORVA_FRO\".\"CARRO\".\"PLACA\"";
    // Without a statement the table cannot be known, so only the column is quoted.
    QTest::newRow("length, table unknown") << "CHECK constraint failed: len_placa" << int(SQLITE_CONSTRAINT_CHECK)
                                           << other << QString() << "ORA-12899: value too large for column \"PLACA\"";
    // A check under any other name stays a check constraint, named under the statement's schema.
    QTest::newRow("check") << "CHECK constraint failed: ck_cor" << int(SQLITE_CONSTRAINT_CHECK) << insert << intoCarro
                           << "ORA-02290: check constraint (MORVA_FRO.CK_COR) violated";
    // SQLite's foreign key message names nothing, so the statement kind decides which side failed:
    // an insert means a missing parent.
    QTest::newRow("parent missing") << "FOREIGN KEY constraint failed" << int(SQLITE_CONSTRAINT_FOREIGNKEY)
                                    << insert << intoCarro
                                    << "ORA-02291: integrity constraint violated - parent key not found";
    // A delete means a child row still refers to the deleted one.
    QTest::newRow("child found") << "FOREIGN KEY constraint failed" << int(SQLITE_CONSTRAINT_FOREIGNKEY)
                                 << StatementKind::Delete << "DELETE FROM morva_fro__carro"
                                 << "ORA-02292: integrity constraint violated - child record found";
    // The table name is dropped from this message rather than rewritten.
    QTest::newRow("no table") << "no such table: morva_fro__nada" << int(SQLITE_ERROR) << other << QString()
                              << "ORA-00942: table or view does not exist";
    // Column names are upper-cased and quoted, and a dotted qualifier is quoted as its own part.
    QTest::newRow("no column") << "no such column: nada" << int(SQLITE_ERROR) << other << QString()
                               << "ORA-00904: \"NADA\": invalid identifier";
    QTest::newRow("no qualified column") << "no such column: d.nada" << int(SQLITE_ERROR) << other << QString()
                                         << "ORA-00904: \"D\".\"NADA\": invalid identifier";
    // A function name with two double-underscore separators splits into three quoted parts.
    QTest::newRow("no routine") << "no such function: morva__pkg_x__f" << int(SQLITE_ERROR) << other << QString()
                                << "ORA-00904: \"MORVA\".\"PKG_X\".\"F\": invalid identifier";
    QTest::newRow("argument count") << "wrong number of arguments to function nvl()" << int(SQLITE_ERROR) << other
                                    << QString() << "ORA-00909: invalid number of arguments";
    QTest::newRow("ambiguous") << "ambiguous column name: codigo" << int(SQLITE_ERROR) << other << QString()
                               << "ORA-00918: column ambiguously defined";
    QTest::newRow("type mismatch") << "datatype mismatch" << int(SQLITE_MISMATCH) << other << QString()
                                   << "ORA-01722: invalid number";
    // Three different SQLite parse failures give 900 with the same "syntax error" tail, dropping
    // the token SQLite quoted.
    QTest::newRow("syntax") << "near \"?1\": syntax error" << int(SQLITE_ERROR) << other << QString()
                            << "ORA-00900: invalid SQL statement: syntax error";
    QTest::newRow("bad token") << "unrecognized token: \"'x\"" << int(SQLITE_ERROR) << other << QString()
                               << "ORA-00900: invalid SQL statement: syntax error";
    QTest::newRow("cut short") << "incomplete input" << int(SQLITE_ERROR) << other << QString()
                               << "ORA-00900: invalid SQL statement: syntax error";
    // A message already in the ORA-NNNNN form passes through unchanged, and its code is read from
    // it, here 20001.
    QTest::newRow("raised in Oracle's form") << "ORA-20001: Empresa 7 não existe" << int(SQLITE_ERROR) << other
                                             << QString() << "ORA-20001: Empresa 7 não existe";
    // Any other message falls back to 900 and keeps its text, with schema__table names rewritten
    // in the dotted upper-case form.
    QTest::newRow("anything else, names as Oracle's")
        << "cannot start a transaction within a transaction on morva_fro__carro" << int(SQLITE_ERROR) << other
        << QString() << "ORA-00900: cannot start a transaction within a transaction on MORVA_FRO.CARRO";
}

void TestStoreErrors::sqlite()
{
    QFETCH(QString, message);
    QFETCH(int, code);
    QFETCH(StatementKind, kind);
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    // storeError is called directly with the row's values, so no database is opened for this test.
    const db::Error e = db::dialect::storeError(message, code, kind, statement);
    QCOMPARE(e.message(), expected);
    // The code is read from the expected text: mid(4, 5) takes the five digits after "ORA-", so
    // "ORA-00054: …" gives 54.
    QCOMPARE(e.oraCode(), expected.mid(4, 5).toInt());
}

void TestStoreErrors::postgres_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    // Column and constraint are empty strings where the failure does not name them.
    QTest::addColumn<QStringList>("where");   // schema, table, column, constraint
    QTest::addColumn<StatementKind>("kind");
    QTest::addColumn<QString>("expected");

    const StatementKind insert = StatementKind::Insert, other = StatementKind::Other;
    // nowhere stands for a server failure that carries no object fields.
    const QStringList nowhere = {"", "", "", ""};
    // The constraint's columns come from the detail's Key (…) list, with quotes removed and
    // letters upper-cased. Here codigo and the quoted Placa become CODIGO,PLACA under
    // MORVA_FRO.CARRO.
    QTest::newRow("unique, by its columns")
        << "23505" << "duplicate key value violates unique constraint \"carro_pkey\""
        << "Key (codigo, \"Placa\")=(1, ABC) already exists." << QStringList{"morva_fro", "carro", "", "carro_pkey"}
        << insert << "ORA-00001: unique constraint (MORVA_FRO.CARRO.CODIGO,PLACA) violated";
    // The public schema is left out of the name: table t with key a gives T.A.
    QTest::newRow("unique in public") << "23505" << "duplicate key" << "Key (a)=(1) already exists."
                                      << QStringList{"public", "t", "", "t_pkey"} << insert
                                      << "ORA-00001: unique constraint (T.A) violated";
    // With no detail and no table, the constraint name is used under the schema.
    QTest::newRow("unique, by its name") << "23505" << "duplicate key" << ""
                                         << QStringList{"morva_fro", "", "", "uk_placa"} << insert
                                         << "ORA-00001: unique constraint (MORVA_FRO.UK_PLACA) violated";
    // NOT NULL takes schema, table and column from the fields rather than from the message.
    QTest::newRow("not null") << "23502" << "null value in column \"placa\"" << ""
                              << QStringList{"morva_fro", "carro", "placa", ""} << insert
                              << "ORA-01400: cannot insert NULL into (\"MORVA_FRO\".\"CARRO\".\"PLACA\")";
    // For 23503, an insert gives 2291.
    QTest::newRow("parent missing") << "23503" << "insert or update on table \"viagem\" violates foreign key" << ""
                                    << nowhere << insert
                                    << "ORA-02291: integrity constraint violated - parent key not found";
    // A delete gives 2292.
    QTest::newRow("child found by a delete") << "23503" << "update or delete on table \"carro\" violates" << ""
                                             << nowhere << StatementKind::Delete
                                             << "ORA-02292: integrity constraint violated - child record found";
    // An update gives 2292 as well, and the detail naming the referring table adds nothing to the
    // message.
    QTest::newRow("child found by an update")
        << "23503" << "update or delete on table \"carro\" violates foreign key"
        << "Key (codigo)=(1) is still referenced from table \"viagem\"." << nowhere << StatementKind::Update
        << "ORA-02292: integrity constraint violated - child record found";
    // Checks in the ora schema are told apart by constraint name, giving numeric overflow for
    // ora_number_range and over-long text for ora_text_length instead of a check constraint.
    QTest::newRow("number past Oracle's") << "23514" << "value for domain ora.ora_number violates check" << ""
                                          << QStringList{"ora", "", "", "ora_number_range"} << other
                                          << "ORA-01426: numeric overflow";
    QTest::newRow("text past Oracle's") << "23514" << "value for domain ora.ora_text violates check" << ""
                                        << QStringList{"ora", "", "", "ora_text_length"} << other
                                        << "ORA-01489: result of string concatenation is too long";
    // Any other check names the constraint under the schema.
    QTest::newRow("check") << "23514" << "new row violates check constraint \"ck_cor\"" << ""
                           << QStringList{"morva_fro", "carro", "", "ck_cor"} << insert
                           << "ORA-02290: check constraint (MORVA_FRO.CK_COR) violated";
    // With no column fields the length message ends at "for column" and names no column.
    QTest::newRow("too long") << "22001" << "value too long for type character varying(10)" << "" << nowhere
                              << insert << "ORA-12899: value too large for column";
    QTest::newRow("precision") << "22003" << "numeric field overflow" << "" << nowhere << insert
                               << "ORA-01438: value larger than specified precision allowed for this column";
    QTest::newRow("division by zero") << "22012" << "division by zero" << "" << nowhere << other
                                      << "ORA-01476: divisor is equal to zero";
    // 22P02 is split by the type in the message: numeric gives 1722 and timestamp gives 1861.
    QTest::newRow("not a number") << "22P02" << "invalid input syntax for type numeric: \"x\"" << "" << nowhere
                                  << other << "ORA-01722: invalid number";
    QTest::newRow("not a date") << "22P02" << "invalid input syntax for type timestamp: \"x\"" << "" << nowhere
                                << other << "ORA-01861: literal does not match format string";
    // Date failures under 22018 and 22008 also give 1861.
    QTest::newRow("cast to a date") << "22018" << "invalid value for type date" << "" << nowhere << other
                                    << "ORA-01861: literal does not match format string";
    QTest::newRow("bad date") << "22008" << "date/time field value out of range" << "" << nowhere << other
                              << "ORA-01861: literal does not match format string";
    // The relation name in the message is not carried into the Oracle text.
    QTest::newRow("no table") << "42P01" << "relation \"morva_fro.nada\" does not exist" << "" << nowhere << other
                              << "ORA-00942: table or view does not exist";
    QTest::newRow("no column") << "42703" << "column \"nada\" does not exist" << "" << nowhere << other
                               << "ORA-00904: \"NADA\": invalid identifier";
    // A qualified column is split and quoted part by part, like the SQLite rows.
    QTest::newRow("no qualified column") << "42703" << "column d.nada does not exist" << "" << nowhere << other
                                         << "ORA-00904: \"D\".\"NADA\": invalid identifier";
    // ctid is reported as ROWID and keeps its qualifier.
    QTest::newRow("row's place is ROWID") << "42703" << "column t.ctid does not exist" << "" << nowhere << other
                                          << "ORA-00904: \"T\".\"ROWID\": invalid identifier";
    // A function name loses its argument list and its quotes and is upper-cased.
    QTest::newRow("no function") << "42883" << "function nada(integer) does not exist" << "" << nowhere << other
                                 << "ORA-00904: \"NADA\": invalid identifier";
    QTest::newRow("no quoted function") << "42883" << "function \"Nada\" does not exist" << "" << nowhere << other
                                        << "ORA-00904: \"NADA\": invalid identifier";
    // 42883 worded as a missing operator gives 932 instead of an identifier error, the same code
    // 42804 gives.
    QTest::newRow("no operator") << "42883" << "operator does not exist: text + integer" << "" << nowhere << other
                                 << "ORA-00932: inconsistent datatypes";
    QTest::newRow("ambiguous") << "42702" << "column reference \"codigo\" is ambiguous" << "" << nowhere << other
                               << "ORA-00918: column ambiguously defined";
    QTest::newRow("types") << "42804" << "argument of CASE/WHEN must be type boolean" << "" << nowhere << other
                           << "ORA-00932: inconsistent datatypes";
    QTest::newRow("privileges") << "42501" << "permission denied for table carro" << "" << nowhere << other
                                << "ORA-01031: insufficient privileges";
    QTest::newRow("deadlock") << "40P01" << "deadlock detected" << "" << nowhere << other
                              << "ORA-00060: deadlock detected while waiting for resource";
    QTest::newRow("serialization") << "40001" << "could not serialize access" << "" << nowhere << other
                                   << "ORA-08177: can't serialize access for this transaction";
    QTest::newRow("lock wait") << "55P03" << "canceling statement due to lock timeout" << "" << nowhere << other
                               << "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
    QTest::newRow("statement timeout") << "57014" << "canceling statement due to statement timeout" << ""
                                       << nowhere << other << "ORA-01013: user requested cancel of current operation";
    QTest::newRow("login") << "28P01" << "password authentication failed" << "" << nowhere << other
                           << "ORA-01017: invalid username/password; logon denied";
    // A closed connection and an administrator shutdown both give 3113.
    QTest::newRow("connection class") << "08006" << "server closed the connection unexpectedly" << "" << nowhere
                                      << other << "ORA-03113: end-of-file on communication channel";
    QTest::newRow("server shut down") << "57P01" << "terminating connection due to administrator command" << ""
                                      << nowhere << other << "ORA-03113: end-of-file on communication channel";
    QTest::newRow("disk full") << "53100" << "could not extend file" << "" << nowhere << other
                               << "ORA-01653: unable to extend: the disk is full";
    // P0001 with a message already in the ORA- form passes through unchanged.
    QTest::newRow("raised in Oracle's form") << "P0001" << "ORA-20001: Empresa 7 não existe" << "" << nowhere
                                             << other << "ORA-20001: Empresa 7 não existe";
    // Any other state gives 900 with the server's text kept, and the %1 and %2 in it must come
    // through unchanged.
    QTest::newRow("anything else in the server's words") << "XX000" << "unexpected 100%1 %2" << "" << nowhere
                                                        << other << "ORA-00900: unexpected 100%1 %2";
}

void TestStoreErrors::postgres()
{
    QFETCH(QString, state);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(QStringList, where);
    QFETCH(StatementKind, kind);
    QFETCH(QString, expected);
    // Only the fields the conversion reads are filled: sqlState, message, detail, and where split
    // into schema, table, column and constraint in that order.
    db::dialect::ServerFailure f;
    f.sqlState = state;
    f.message = message;
    f.detail = detail;
    f.schema = where[0];
    f.table = where[1];
    f.column = where[2];
    f.constraint = where[3];
    // postgresError is called directly with the filled failure, so no server is needed.
    const db::Error e = db::dialect::postgresError(f, kind);
    QCOMPARE(e.message(), expected);
    QCOMPARE(e.oraCode(), expected.mid(4, 5).toInt());
}

QTEST_GUILESS_MAIN(TestStoreErrors)
#include "test_store_errors.moc"
