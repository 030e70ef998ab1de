// The suite's schema on each store: every table the module works with takes a row made of only
// the columns the module names, and the server's schema is the embedded store's (tables,
// columns with their Oracle types, keys, checks, defaults, indexes, sequences, seed rows).
#include "tests/support/support_lanes.h"
#include "support_store.h"

#include "database/demo/demo.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <libpq-fe.h>

namespace {

// Runs a statement on the embedded store and returns each result row as its fields joined by '|'.
// A statement that fails to prepare gives one "error: ..." line, which fails a comparison instead
// of matching an empty list. NULL columns come out as empty fields, because sqlite3_column_text
// gives a null pointer for them.
QStringList sqliteRows(sqlite3* db, const QString& sql)
{
    QStringList out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        return {QString("error: ") + sqlite3_errmsg(db)};
    // Stepping stops at the first result other than SQLITE_ROW, so a step error ends the list with
    // the rows read so far.
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList fields;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        out << fields.join('|');
    }
    sqlite3_finalize(s);
    return out;
}

// Gives the same line format as sqliteRows, over a libpq connection that is opened and closed on
// each call. A result that is not a row set adds one "error: ..." line. PQgetvalue gives an empty
// string for NULL, so NULLs look the same on both stores.
QStringList serverRows(const QString& address, const QString& sql)
{
    PGconn* c = PQconnectdb(address.toUtf8().constData());
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    QStringList out;
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        out << "error: " + QString::fromUtf8(PQerrorMessage(c));
    for (int row = 0; row < PQntuples(r); ++row) {
        QStringList fields;
        for (int i = 0; i < PQnfields(r); ++i)
            fields << QString::fromUtf8(PQgetvalue(r, row, i));
        out << fields.join('|');
    }
    PQclear(r);
    PQfinish(c);
    return out;
}

// Takes the list by value and sorts the copy, so both schema lists come out in the same stable
// order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// morva_fro__equipamento is morva_fro.equipamento.
QString dotted(const QString& fileName)
{
    return QString(fileName).replace("__", ".");
}

// An Oracle type as the embedded store's DDL writes it, from the server's catalog.
QString oracleType(const QString& type, const QString& length, const QString& precision, const QString& scale)
{
    // With no declared precision this gives a bare NUMBER. A scale of "0" drops the scale:
    // precision 10, scale 0 gives NUMBER(10), and precision 12, scale 2 gives NUMBER(12,2).
    if (type == "numeric") {
        if (precision.isEmpty())
            return "NUMBER";
        return scale == "0" ? QString("NUMBER(%1)").arg(precision) : QString("NUMBER(%1,%2)").arg(precision, scale);
    }
    if (type == "character varying")
        return QString("VARCHAR2(%1)").arg(length);
    // Both "timestamp without time zone" and "timestamp with time zone" start with "timestamp", so
    // both map to DATE.
    if (type.startsWith("timestamp"))
        return "DATE";
    if (type == "bytea")
        return "BLOB";
    if (type == "text")
        return "CLOB";
    if (type == "bigint")
        return "INTEGER";
    // Any type not listed above passes through in the server's own spelling.
    return type;
}

// A default without the server's casts: 'D'::character varying is 'D'.
QString plainDefault(QString d)
{
    // Removes every "::" followed by lowercase letters and spaces, so 0::numeric becomes 0 and
    // nextval('x'::regclass) becomes nextval('x').
    d.remove(QRegularExpression("::[a-z ]+"));
    return d;
}

// This literal SQL list is spliced into the IN clause of every server catalog query. The embedded
// side picks its tables by the 'morva%' name prefix instead.
const char* const kSuiteSchemas = "('morva', 'morva_fis', 'morva_ven', 'morva_rh', 'morva_fro')";

} // namespace

// Builds the suite schema once in a temporary file, and on the server too when it is reachable.
// Each test then reads the stores' catalogs, or inserts and selects through the lanes.
class TestSchema : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the embedded store's file inside m_dir. It is set in initTestCase, and every helper
    // below reads it.
    QString m_path;

    // The "sqlite" lane connects to the file. Any other lane name connects to the server address.
    QString target(const QString& lane) const { return lane == "sqlite" ? m_path : lanes::serverAddress(); }

    // Tables and views of the file, as schema.table.
    QStringList fileTables(const QString& type)
    {
        RawConnection c(m_path);
        QStringList out;
        // The type is spliced into the SQL as text, and callers pass "table" or "view". SQLite's
        // own tables don't match the 'morva%' prefix.
        for (const QString& name : sqliteRows(c.db, "SELECT name FROM sqlite_master WHERE type = '" + type
                                                        + "' AND name LIKE 'morva%' ORDER BY name"))
            out << dotted(name);
        return out;
    }

    // Every part of the schema on each store, as lines to compare.
    QStringList fileSchema()
    {
        RawConnection c(m_path);
        QStringList out;
        // Tables come first, then views. Each name is turned back into its file name by swapping
        // the dot for "__".
        for (const QString& table : fileTables("table") + fileTables("view")) {
            const QString name = QString(table).replace('.', "__");
            // Each line reads "column schema.table name|TYPE|notnull|default", the same shape
            // serverSchema builds. The type is upper-cased, notnull is 1 or 0, and a missing
            // default is empty.
            for (const QString& col : sqliteRows(c.db, "SELECT name, upper(type), \"notnull\", coalesce(dflt_value, '') "
                                                       "FROM pragma_table_info('" + name + "')"))
                out << "column " + table + " " + col;
            // The pk value is the column's 1-based place in the key, so the columns come out in
            // key order. They are joined with ", " to match "PRIMARY KEY (a, b)" once serverSchema
            // drops its first 12 characters.
            const QStringList pk = sqliteRows(c.db, "SELECT name FROM pragma_table_info('" + name + "') WHERE pk > 0 ORDER BY pk");
            if (!pk.isEmpty())
                out << "primary key " + table + " (" + pk.join(", ") + ")";
            for (const QString& fk : sqliteRows(c.db, "SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list('" + name + "')")) {
                const QStringList p = fk.split('|');
                out << "foreign key " + table + " (" + p[0] + ") " + dotted(p[1]) + " (" + p[2] + ")";
            }
            // Check constraints appear only in the CREATE statement text, so they are found with a
            // regex. Only named ones, written "CONSTRAINT name CHECK", make a line, and each is
            // compared by name only.
            const QString sql = sqliteRows(c.db, "SELECT sql FROM sqlite_master WHERE name = '" + name + "'").value(0);
            auto checks = QRegularExpression("CONSTRAINT (\\w+) CHECK").globalMatch(sql);
            while (checks.hasNext())
                out << "check " + table + " " + checks.next().captured(1);
        }
        // "sql IS NOT NULL" leaves out the indexes SQLite creates itself for key constraints.
        // section("__", 1) keeps everything after the first "__": morva_fro__ix_a gives ix_a.
        for (const QString& index : sqliteRows(c.db, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")) {
            const QStringList p = index.split('|');
            const QStringList columns = sqliteRows(c.db, "SELECT name FROM pragma_index_info('" + p[0] + "') ORDER BY seqno");
            out << "index " + dotted(p[1]) + " " + p[0].section("__", 1) + " (" + columns.join(", ") + ")";
        }
        // Sequences are the rows of the file's ora_sequence table, named with "__" like tables.
        for (const QString& sequence : sqliteRows(c.db, "SELECT name FROM ora_sequence"))
            out << "sequence " + dotted(sequence);
        return sorted(out);
    }

    // Builds the same line shapes from information_schema and pg_catalog, so the two lists compare
    // line by line.
    QStringList serverSchema()
    {
        const QString a = lanes::serverAddress();
        const QString schemas = kSuiteSchemas;
        QStringList out;
        for (const QString& col : serverRows(a, "SELECT table_schema || '.' || table_name, column_name, data_type, "
                                                "coalesce(character_maximum_length::text, ''), coalesce(numeric_precision::text, ''), "
                                                "coalesce(numeric_scale::text, ''), is_nullable, coalesce(column_default, '') "
                                                "FROM information_schema.columns WHERE table_schema IN " + schemas)) {
            const QStringList p = col.split('|');
            // A column declared as bare numeric has atttypmod -1. Its precision is then dropped,
            // so oracleType writes NUMBER. This costs one extra catalog query per numeric column.
            const bool numberWithoutPrecision = p[2] == "numeric"
                && serverRows(a, "SELECT atttypmod FROM pg_attribute WHERE attrelid = '" + p[0] + "'::regclass AND attname = '" + p[1] + "'").value(0) == "-1";
            out << "column " + p[0] + " " + p[1] + "|" + oracleType(p[2], p[3], numberWithoutPrecision ? QString() : p[4], p[5]) + "|"
                       + (p[6] == "NO" ? "1" : "0") + "|" + plainDefault(p[7]);
        }
        for (const QString& con : serverRows(a, "SELECT conrelid::regclass::text, contype, conname, pg_get_constraintdef(oid) "
                                                "FROM pg_constraint WHERE connamespace::regnamespace::text IN " + schemas)) {
            const QStringList p = con.split('|');
            // Only primary (p), foreign (f) and check (c) constraints make lines; other kinds are
            // skipped. "PRIMARY KEY " and "FOREIGN KEY " are both 12 characters, which mid(12)
            // drops.
            if (p[1] == "p")
                out << "primary key " + p[0] + " " + p[3].mid(12);
            else if (p[1] == "f")
                out << "foreign key " + p[0] + " " + p[3].mid(12).replace(" REFERENCES ", " ").replace("(", " (").simplified();
            else if (p[1] == "c")
                out << "check " + p[0] + " " + p[2];
        }
        for (const QString& index : serverRows(a, "SELECT schemaname || '.' || tablename, indexname, indexdef FROM pg_indexes "
                                                  "WHERE schemaname IN " + schemas + " AND indexname NOT LIKE '%pkey'")) {
            const QStringList p = index.split('|');
            // Keeps the text after the last '(' up to the next ')': "CREATE INDEX ix ON s.t USING
            // btree (a, b)" gives "a, b".
            out << "index " + p[0] + " " + p[1] + " (" + p[2].section('(', -1).section(')', 0, 0) + ")";
        }
        for (const QString& sequence : serverRows(a, "SELECT schemaname || '.' || sequencename FROM pg_sequences WHERE schemaname IN " + schemas))
            out << "sequence " + sequence;
        return sorted(out);
    }

private slots:
    // The schema goes on the server only when it is reachable. Tests needing the server are
    // skipped by LANE_REQUIRE otherwise.
    void initTestCase()
    {
        m_path = m_dir.filePath("schema.db");
        morva::demo::createSchema(m_path);
        if (lanes::serverAvailable())
            morva::demo::createSchema(lanes::serverAddress());
    }

    // Rows go in in order, parents before the rows that refer to them.
    void rowOfNamedColumns_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        // Gives one row per table for each lane. The rows run in order on the same store, so each
        // insert sees the rows before it.
        for (const QString& lane : lanes::names()) {
            const QByteArray l = lane.toLatin1();
            QTest::addRow("%s: company", l.data()) << lane << "MORVA_FIS.EMPRESA" << "codigo_empresa, razao_social" << "1, 'Frio Sul'";
            QTest::addRow("%s: employee", l.data()) << lane << "MORVA_RH.FUNCIONARIO" << "codigo_funcionario, nome" << "100, 'JOAO'";
            QTest::addRow("%s: owner", l.data()) << lane << "MORVA_FRO.PROPRIETARIO" << "codigo_proprietario, cnpj_cpf" << "10, '11.111'";
            // The owner key 10 here is the owner row's key. Later rows reuse company 1, vehicle 1,
            // carrier 5 and employee 100 from earlier rows.
            QTest::addRow("%s: vehicle", l.data())
                << lane << "MORVA_FRO.EQUIPAMENTO"
                << "codigo_equipamento, numero_placa, situacao_bloqueio, data_baixa, ativo_inativo, codigo_proprietario"
                << "1, 'ABC-1234', 'D', NULL, 'A', 10";
            QTest::addRow("%s: carrier", l.data()) << lane << "MORVA_VEN.TRANSPORTADORA" << "sequencial_transportadora, razao_social, cgc"
                                                   << "5, 'Frio Sul', '11.111'";
            QTest::addRow("%s: usual driver", l.data()) << lane << "MORVA_VEN.PARAMETRO_EQUIPAMENTO"
                                                        << "codigo_equipamento, codigo_motorista" << "1, 100";
            QTest::addRow("%s: company parameters", l.data())
                << lane << "MORVA_VEN.PARAMETROS"
                << "codigo_empresa, temperatura_resfriado_ini, temperatura_resfriado_fim, "
                   "temperatura_congelado_mi_ini, temperatura_congelado_mi_fim, temperatura_congelado_me_ini, "
                   "temperatura_congelado_me_fim, quantidade_dias_inspecao, valida_cnd_transportadora"
                << "1, 0, 7, -25, -12, -20, -15, 30, 'N'";
            // The key comes from a sequence's NEXTVAL and the dates from TO_DATE, both written in
            // Oracle form, which every lane must accept.
            QTest::addRow("%s: gauging", l.data())
                << lane << "MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA"
                << "id_equipamento_ctl_temperatura, codigo_empresa, codigo_equipamento, tipo_equipamento, "
                   "data_conferencia, sequencial_transportadora, codigo_motorista, nome_motorista, "
                   "odometro_horimetro, marca_equipamento_frio, data_hora_finalizacao, temperatura_veiculo, "
                   "temperatura_termometro, observacao, desvio"
                << "MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.NEXTVAL, 1, 1, 1, TO_DATE('2024-06-14', 'YYYY-MM-DD'), 5, 100, "
                   "'JOAO', '1234', 'Thermo', TO_DATE('2024-06-14 10:00:00', 'YYYY-MM-DD HH24:MI:SS'), -18, -18.5, 'ok', 0.5";
            QTest::addRow("%s: hand-off", l.data()) << lane << "MORVA.MORVA_SESSION" << "name, c_value, n_value" << "'*BDE*LANGUAGE', '1', 1";
        }
    }

    void rowOfNamedColumns()
    {
        QFETCH(QString, lane);
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        LANE_REQUIRE(lane);
        // The embedded lane connects as MORVA and server lanes as TESTER. Each row must insert
        // exactly one row.
        auto c = lanes::connect(target(lane), lane == "sqlite" ? "MORVA" : "TESTER");
        auto s = c->prepare(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, values));
        s->step();
        QCOMPARE(s->rowsAffected(), qint64(1));
    }

    // Tables, columns, keys, checks, defaults, indexes and sequences, from each store's catalog.
    void serverSchemaIsTheFileSchema()
    {
        LANE_REQUIRE(QString("postgres"));
        const QStringList file = fileSchema(), server = serverSchema();
        // This guards the containment checks below: an empty or near-empty file schema would pass
        // them.
        QVERIFY(file.size() > 100);
        // Containment is checked both ways instead of with QCOMPARE, so each failure names the
        // line found on only one side.
        for (const QString& line : file)
            QVERIFY2(server.contains(line), qPrintable("only in the file: " + line));
        for (const QString& line : server)
            QVERIFY2(file.contains(line), qPrintable("only on the server: " + line));
    }

    // Fields as the engine reports them to the screens: names, types and sizes.
    void fieldsAreTheSameThroughTheEngine()
    {
        LANE_REQUIRE(QString("postgres"));
        auto file = lanes::connect(m_path), server = lanes::connect(lanes::serverAddress());
        for (const QString& table : fileTables("table") + fileTables("view")) {
            auto fields = [&](db::StoreConnection& c) {
                // "WHERE 1 = 0" returns no rows, only the column metadata that is compared.
                auto s = c.prepare("SELECT * FROM " + table.toUpper() + " WHERE 1 = 0");
                QStringList out;
                for (int i = 0; i < s->columnCount(); ++i)
                    out << QString("%1 %2 %3").arg(s->column(i).name, db::fieldTypeName(s->column(i).type)).arg(s->column(i).size);
                return out;
            };
            // Comparing table by table stops at the first table whose fields differ.
            QCOMPARE(fields(*server), fields(*file));
        }
    }

    void seedRowsAreTheSame()
    {
        LANE_REQUIRE(QString("postgres"));
        auto rows = [](const QString& target) {
            auto c = lanes::connect(target);
            auto s = c->prepare("SELECT ordem, padrao, mensagem FROM MORVA.ERRO_MENSAGEM ORDER BY ordem");
            QStringList out;
            while (s->step())
                out << db::numberText(s->value(0)) + '|' + s->value(1).toString() + '|' + s->value(2).toString();
            return out;
        };
        const QStringList file = rows(m_path);
        // The file holds exactly 14 seed rows, and the server must give the same rows in the same
        // order.
        QCOMPARE(file.size(), 14);
        QCOMPARE(rows(lanes::serverAddress()), file);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
