// A data set written as an XLSX workbook and read back by an independent reader: typed cells,
// the coded columns' words and colours, the frozen and filtered header, the widths, the split of
// a long list over sheets, and the failures that must leave no file behind.
#include "tests/support/support_db.h"
#include "tests/support/xlsx_read.h"

#include "platform/data/xlsx_writer.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using teste::Folha;

namespace {

// Seven rows: id 1..7, a name, a price with a fraction, a whole quantity, a date with a time of
// day, a code 1..3 (and one unknown, one null), long notes on row 7.
const char* const kSchema =
    "CREATE TABLE dual (dummy VARCHAR2(1)); INSERT INTO dual VALUES ('X');"
    "CREATE TABLE t (id NUMBER(10) PRIMARY KEY, nome VARCHAR2(30), preco NUMBER, qtd INTEGER,"
    " quando DATE, codigo NUMBER(1), notas CLOB);"
    "INSERT INTO t VALUES (1, 'Ação', -21.5, 3, '2024-03-20 10:30:00', 1, NULL);"
    "INSERT INTO t VALUES (2, NULL, 7, 0, '1900-02-28 00:00:00', 2, NULL);"
    "INSERT INTO t VALUES (3, 'c', 0.1, -4, '1900-03-01 00:00:00', 3, NULL);"
    "INSERT INTO t VALUES (4, 'd', NULL, NULL, '1899-12-31 00:00:00', 9, NULL);"
    "INSERT INTO t VALUES (5, 'e', 1e15, 5, NULL, NULL, NULL);"
    "INSERT INTO t VALUES (6, 'f', 1, 6, '2024-02-29 23:59:59', 1, NULL);"
    "INSERT INTO t VALUES (7, 'g', 2, 7, '2024-03-01 00:00:00', 2, substr(hex(zeroblob(20000)), 1, 40000));";

} // namespace

class TestXlsxWriter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cells();
    void header();
    void sheets_data();
    void sheets();
    void cursorStays();
    void unidirectionalKeepsNoRow();
    void failures_data();
    void failures();

private:
    QList<data::XlsxColumn> columns() const;
    db::Query& open(const QString& where = {});
    QList<Folha> write(qint64 perSheet = data::kXlsxMaxDataRows, const QString& where = {});

    std::unique_ptr<testdb::TempDb> m_file;
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<db::Query> m_query;
    QTemporaryDir m_dir;
};

void TestXlsxWriter::init()
{
    m_file = std::make_unique<testdb::TempDb>(kSchema);
    m_db = std::make_unique<db::Database>();
    m_db->setDatabaseName("Data_Base");
    m_db->setParams(m_file->params());
}

void TestXlsxWriter::cleanup()
{
    m_query.reset();
    m_db.reset();
    m_file.reset();
}

QList<data::XlsxColumn> TestXlsxWriter::columns() const
{
    data::XlsxColumn quando{"Quando", "QUANDO", 120};
    data::XlsxColumn dia{"Dia", "QUANDO", 74};
    dia.asDate = true;
    data::XlsxColumn codigo{"..", "CODIGO", 40};
    codigo.codes = {{1, {"Em dia", 0x27ae60}}, {2, {"A vencer", 0xf67400}}, {3, {"Vencida", 0xda4453}}};
    return {{"Código", "ID", 49}, {"Nome", "NOME", 99}, {"Preço", "PRECO", 80}, {"Qtd", "QTD", 56},
            quando, dia, codigo, {"Notas", "NOTAS", 200}};
}

db::Query& TestXlsxWriter::open(const QString& where)
{
    m_query = std::make_unique<db::Query>();
    m_query->setDatabaseName("Data_Base");
    m_query->setSqlText("select id, nome, preco, qtd, quando, codigo, notas from t " + where + " order by id");
    m_query->open();
    return *m_query;
}

QList<Folha> TestXlsxWriter::write(qint64 perSheet, const QString& where)
{
    const QString path = m_dir.filePath("t.xlsx");
    data::XlsxOptions options;
    options.sheetName = "Lista";
    options.rowsPerSheet = perSheet;
    data::writeXlsx(open(where), columns(), path, options);
    return teste::lePlanilha(path);
}

void TestXlsxWriter::cells()
{
    const QList<Folha> f = write();
    QCOMPARE(f.size(), 1);
    const auto& l = f[0].linhas;
    QCOMPARE(l.size(), 8);
    const auto cell = [&](int row, int col) { return l[row].value(col); };
    // Numbers are numbers: whole ones with a whole format, others as the grid shows them.
    QCOMPARE(cell(1, 0).tipo, QString("n"));
    QCOMPARE(cell(1, 0).valor.toDouble(), 1.0);
    QCOMPARE(cell(1, 2).valor.toDouble(), -21.5);
    QCOMPARE(cell(1, 2).formato, QString("General"));
    QCOMPARE(cell(3, 2).valor.toDouble(), 0.1);
    QCOMPARE(cell(5, 2).valor.toDouble(), 1e15);
    QCOMPARE(cell(3, 3).valor.toDouble(), -4.0);
    QCOMPARE(cell(1, 1).valor.toString(), QString("Ação"));
    // Null is an empty cell, not an empty text or a zero.
    QVERIFY(cell(2, 1).tipo.isEmpty());
    QVERIFY(cell(4, 2).tipo.isEmpty() && cell(4, 3).tipo.isEmpty());
    QVERIFY(cell(5, 4).tipo.isEmpty() && cell(5, 6).tipo.isEmpty());
    // Dates are dates: with their time unless the column shows the date only.
    QCOMPARE(cell(1, 4).tipo, QString("d"));
    QCOMPARE(cell(1, 4).valor.toDateTime(), QDateTime(QDate(2024, 3, 20), QTime(10, 30)));
    QCOMPARE(cell(1, 4).formato, QString("dd/mm/yyyy hh:mm:ss"));
    QCOMPARE(cell(1, 5).valor.toDateTime(), QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
    QCOMPARE(cell(1, 5).formato, QString("dd/mm/yyyy"));
    QCOMPARE(cell(6, 4).valor.toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    QCOMPARE(cell(6, 5).valor.toDateTime().date(), QDate(2024, 2, 29));
    // Either side of the day Excel counts in 1900 that never was.
    QCOMPARE(cell(2, 5).valor.toDateTime().date(), QDate(1900, 2, 28));
    QCOMPARE(cell(3, 5).valor.toDateTime().date(), QDate(1900, 3, 1));
    // Before 1900 a spreadsheet has no date: the text, never a wrong day.
    QCOMPARE(cell(4, 5).tipo, QString("s"));
    QVERIFY2(cell(4, 5).valor.toString().startsWith("1899-12-31"), qPrintable(cell(4, 5).valor.toString()));
    // Coded values: the word on its colour; a value without a word as its digits, uncoloured.
    QCOMPARE(cell(1, 6).valor.toString(), QString("Em dia"));
    QCOMPARE(cell(1, 6).cor, QString("27AE60"));
    QCOMPARE(cell(2, 6).valor.toString(), QString("A vencer"));
    QCOMPARE(cell(2, 6).cor, QString("F67400"));
    QCOMPARE(cell(3, 6).cor, QString("DA4453"));
    QCOMPARE(cell(4, 6).tipo, QString("s"));
    QCOMPARE(cell(4, 6).valor.toString(), QString("9"));
    QVERIFY(cell(4, 6).cor.isEmpty());
    // Text past a cell's limit is cut to it rather than failing the whole file.
    QCOMPARE(cell(7, 7).valor.toString().size(), 32767);
}

void TestXlsxWriter::header()
{
    const QList<Folha> f = write();
    QCOMPARE(f.size(), 1);
    QCOMPARE(f[0].nome, QString("Lista"));
    QStringList captions;
    for (const auto& c : f[0].linhas[0])
        captions << c.valor.toString();
    QCOMPARE(captions, (QStringList{"Código", "Nome", "Preço", "Qtd", "Quando", "Dia", "..", "Notas"}));
    QCOMPARE(f[0].congelada, QString("A2"));
    QCOMPARE(f[0].filtro, QString("A1:H8"));
    // Printed across the page, as wide as one page, the header on each.
    QCOMPARE(f[0].impressao, QString("landscape True 0 $1:$1"));
    QCOMPARE(f[0].larguras, (QList<int>{49, 99, 80, 56, 120, 74, 40, 200}));
}

void TestXlsxWriter::sheets_data()
{
    QTest::addColumn<qint64>("perSheet");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("all on one") << qint64(7) << QString() << QList<int>{7};
    QTest::newRow("three and three and one") << qint64(3) << QString() << QList<int>{3, 3, 1};
    QTest::newRow("exactly two full sheets") << qint64(2) << QString("where id <= 4") << QList<int>{2, 2};
    QTest::newRow("one a sheet") << qint64(1) << QString("where id <= 3") << QList<int>{1, 1, 1};
    QTest::newRow("empty list: the header") << qint64(3) << QString("where id < 0") << QList<int>{0};
}

void TestXlsxWriter::sheets()
{
    QFETCH(qint64, perSheet);
    QFETCH(QString, where);
    QFETCH(QList<int>, rows);
    const QList<Folha> f = write(perSheet, where);
    QCOMPARE(f.size(), rows.size());
    double next = 1;
    for (int s = 0; s < f.size(); ++s) {
        QCOMPARE(f[s].nome, s == 0 ? QString("Lista") : QString("Lista (%1)").arg(s + 1));
        QCOMPARE(f[s].linhas.size(), rows[s] + 1);
        QCOMPARE(f[s].linhas[0].value(0).valor.toString(), QString("Código"));
        QCOMPARE(f[s].congelada, QString("A2"));
        QCOMPARE(f[s].filtro, QString("A1:H%1").arg(rows[s] + 1));
        // No row lost or repeated between sheets.
        for (int r = 1; r < f[s].linhas.size(); ++r)
            QCOMPARE(f[s].linhas[r].value(0).valor.toDouble(), next++);
    }
}

// The screen exports the list it shows: its current row must not move.
void TestXlsxWriter::cursorStays()
{
    db::Query& q = open();
    q.moveBy(2);
    QCOMPARE(q.recNo(), 2);
    const data::XlsxResult r = data::writeXlsx(q, columns(), m_dir.filePath("c.xlsx"));
    QCOMPARE(r.rows, qint64(7));
    QCOMPARE(r.sheets, 1);
    QCOMPARE(q.recNo(), 2);
    QCOMPARE(q.fieldByName("ID").asInteger(), 3);
}

// A command's export reads a unidirectional data set by its cursor, keeping one row at a time,
// and writes the same file.
void TestXlsxWriter::unidirectionalKeepsNoRow()
{
    const QList<Folha> kept = write(3);
    m_query = std::make_unique<db::Query>();
    m_query->setDatabaseName("Data_Base");
    m_query->setSqlText("select id, nome, preco, qtd, quando, codigo, notas from t order by id");
    m_query->setUniDirectional(true);
    m_query->open();
    data::XlsxOptions options;
    options.sheetName = "Lista";
    options.rowsPerSheet = 3;
    const data::XlsxResult r = data::writeXlsx(*m_query, columns(), m_dir.filePath("d.xlsx"), options);
    QCOMPARE(r.rows, qint64(7));
    QVERIFY(m_query->eof());
    QCOMPARE(m_query->valueAt(0, 0), QVariant()); // let go
    const QList<Folha> dropped = teste::lePlanilha(m_dir.filePath("d.xlsx"));
    QCOMPARE(dropped.size(), kept.size());
    for (int s = 0; s < kept.size(); ++s) {
        QCOMPARE(dropped[s].linhas.size(), kept[s].linhas.size());
        for (int i = 0; i < kept[s].linhas.size(); ++i)
            for (int c = 0; c < kept[s].linhas[i].size(); ++c) {
                QCOMPARE(dropped[s].linhas[i][c].valor, kept[s].linhas[i][c].valor);
                QCOMPARE(dropped[s].linhas[i][c].formato, kept[s].linhas[i][c].formato);
                QCOMPARE(dropped[s].linhas[i][c].cor, kept[s].linhas[i][c].cor);
            }
    }
}

void TestXlsxWriter::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder that does not exist") << "no/such/folder/x.xlsx" << "ID" << "Cannot write the spreadsheet";
    QTest::newRow("a folder in the way") << "." << "ID" << "Cannot write the spreadsheet";
    QTest::newRow("a column with no field") << "x.xlsx" << "NAO_HA" << "NAO_HA";
}

void TestXlsxWriter::failures()
{
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(file);
    QList<data::XlsxColumn> cols = columns();
    cols[0].fieldName = field;
    QString error;
    try {
        data::writeXlsx(open(), cols, path);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    QVERIFY2(error.contains(message), qPrintable(error));
    if (file != ".")
        QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestXlsxWriter)
#include "test_xlsx_writer.moc"
