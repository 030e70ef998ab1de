// morva-host listing on a demo database: the register's default listing, printed to PDF through
// the browse screen's Print, read back with pdftotext and set against what `list` prints.
#include "support_host.h"
#include "tests/support/pdf_text.h"

#include "database/demo/demo.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Pins the clock for both listing and list, so the PDF and the CSV are built from the same moment.
const QStringList kNow{"--now", "2024-03-20 10:00:00"};

// The keys that start the listing's lines, in print order.
QStringList chavesListadas(const QString& texto)
{
    // A key is the digits that begin a line, after any blanks and before whitespace. Titles,
    // column headings and footer lines such as the page number do not start with a digit and are
    // skipped.
    static const QRegularExpression linha(QStringLiteral("^\\s*(\\d+)\\s"));
    QStringList chaves;
    for (const QString& l : texto.split('\n')) {
        const QRegularExpressionMatch m = linha.match(l);
        if (m.hasMatch())
            chaves << m.captured(1);
    }
    return chaves;
}

} // namespace

class TestListingCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listagem_data();
    void listagem();
    void erros_data();
    void erros();

private:
    // Every run gets a configuration path in the temporary folder that is never created.
    HostResult roda(const QStringList& args) { return runHost(args, m_dir.filePath("none.ini")); }
    QTemporaryDir m_dir;
    QString m_banco;
};

void TestListingCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // One 400-gauging demo database built in-process and only read by the cases.
    m_banco = m_dir.filePath("demo.db");
    morva::demo::Options o;
    o.gaugings = 400;
    morva::demo::createDemo(m_banco, o);
}

void TestListingCommand::listagem_data()
{
    QTest::addColumn<QStringList>("filtros");
    // Whether the printed listing must fill more than one page.
    QTest::addColumn<bool>("variasPaginas");
    QTest::newRow("latest by default") << QStringList{"--company", "1"} << false;
    QTest::newRow("all") << QStringList{"--company", "1", "--all"} << true;
    QTest::newRow("all, one plate") << QStringList{"--company", "1", "--all", "--plate", "ABC-1234"} << false;
    QTest::newRow("latest, another company") << QStringList{"--company", "3", "--latest"} << false;
}

void TestListingCommand::listagem()
{
    QFETCH(QStringList, filtros);
    QFETCH(bool, variasPaginas);
    const QString pdf = m_dir.filePath("listagem.pdf");
    QFile::remove(pdf);
    // The PDF is written first. list with the same filters and clock then gives the rows the PDF
    // must show.
    const HostResult r = roda(QStringList{"listing", "--database", m_banco, "--pdf", pdf} + kNow + filtros);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const HostResult lista = roda(QStringList{"list", "--database", m_banco} + kNow + filtros);
    QCOMPARE(lista.status, 0);
    const QList<QStringList> linhas = readCsv(lista.out);
    QVERIFY(linhas.size() > 1);
    const QStringList cabecalho = linhas[0];
    const int placa = cabecalho.indexOf("PLACA");
    const int data = cabecalho.indexOf("DATA_CONFERENCIA");

    const QString texto = teste::pdfText(pdf);
    QVERIFY(!texto.isEmpty());
    // pdftotext ends each page with a form feed, so splitting leaves an empty last piece, which is
    // dropped before pages are counted.
    QStringList paginas = texto.split('\f');
    if (paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    QCOMPARE(paginas.size() > 1, variasPaginas);
    for (int i = 0; i < paginas.size(); ++i) {
        const QString& pagina = paginas[i];
        // Every page repeats the title, the column headings in this order, the footer and its own
        // page number.
        QVERIFY2(pagina.contains(QStringLiteral("Listagem Aferição Temperatura Veicular")), qPrintable(pagina));
        static const QRegularExpression colunas(
            QStringLiteral("Código\\s+Data\\s+Placa\\s+Tipo\\s+Temperatura\\s+Status\\s.*Nome"));
        QVERIFY2(colunas.match(pagina).hasMatch(), qPrintable(pagina));
        QVERIFY(pagina.contains(QStringLiteral("MORVA - Sistemas Corporativos")));
        // The page number must end its line and match the page's position: the second piece must
        // read "Página: 2".
        const QRegularExpression numero(QStringLiteral("Página:\\s+%1\\s*$").arg(i + 1),
                                        QRegularExpression::MultilineOption);
        QVERIFY2(numero.match(pagina).hasMatch(), qPrintable(QString("page %1").arg(i + 1)));
    }

    // The rows `list` prints, in its order, each with its plate and date on its line.
    QStringList esperadas;
    for (const QStringList& l : linhas.mid(1))
        esperadas << l[0];
    // The same keys in the same order, with no row missing or added.
    QCOMPARE(chavesListadas(texto), esperadas);
    for (const QStringList& l : linhas.mid(1)) {
        // The key starts a line and the plate follows on that same line, since "." does not cross
        // a newline. The plate is escaped so that any regex character in it matches literally.
        const QRegularExpression linha(
            QStringLiteral("^\\s*%1\\s.*%2").arg(l[0], QRegularExpression::escape(l[placa])),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = linha.match(texto);
        QVERIFY2(m.hasMatch(), qPrintable(l[0]));
        // The CSV date's first ten characters, YYYY-MM-DD, must appear on the line as dd/MM/yyyy;
        // for example, 2024-03-15 prints as 15/03/2024. A date that does not parse skips this
        // check.
        const QDate dia = QDate::fromString(l[data].left(10), Qt::ISODate);
        if (dia.isValid())
            QVERIFY2(m.captured(0).contains(dia.toString("dd/MM/yyyy")), qPrintable(m.captured(0)));
    }
}

void TestListingCommand::erros_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("pdf"); // under the test's folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mensagem");
    // Each row gives the arguments, the --pdf name, the exit status expected, and a text that
    // stderr must contain.
    QTest::newRow("unknown plate") << QStringList{"--company", "1", "--plate", "ZZZ-0000"} << "x.pdf" << 1
                                   << "plate 'ZZZ-0000': Placa informada não encontrada! Por favor, verifique!";
    QTest::newRow("no such company") << QStringList{"--company", "99"} << "x.pdf" << 1 << "there is no company 99";
    QTest::newRow("company not allowed") << QStringList{"--company", "2", "--user", "CONSULTA"} << "x.pdf" << 1
                                         << "user CONSULTA may not work with company 2";
    QTest::newRow("unwritable file") << QStringList{"--company", "1"} << "missing/folder/x.pdf" << 1
                                     << "missing/folder/x.pdf";
    QTest::newRow("full disk") << QStringList{"--company", "1"} << "/dev/full" << 1
                               << "Não foi possível gravar o arquivo /dev/full";
    QTest::newRow("no file") << QStringList{"--company", "1"} << "" << 2 << "option --pdf is required";
    QTest::newRow("latest and all") << QStringList{"--company", "1", "--latest", "--all"} << "x.pdf" << 2
                                    << "give --latest or --all, not both";
    QTest::newRow("no company") << QStringList{} << "x.pdf" << 2 << "option --company is required";
}

void TestListingCommand::erros()
{
    QFETCH(QStringList, args);
    QFETCH(QString, pdf);
    QFETCH(int, status);
    QFETCH(QString, mensagem);
    QStringList linha{"listing", "--database", m_banco};
    // A row may name a device: it is written to, never removed.
    const bool naPasta = QFileInfo(pdf).isRelative();
    // Relative names go under the test folder; /dev/full is absolute and is used as it stands.
    const QString caminho = naPasta ? m_dir.filePath(pdf) : pdf;
    if (!pdf.isEmpty())
        linha << "--pdf" << caminho;
    // Removed first, so the check at the end shows that this run made no file.
    if (naPasta)
        QFile::remove(caminho);
    const HostResult r = roda(linha + kNow + args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(mensagem), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // A failure must leave no file behind, except when no --pdf was given or the path lies outside
    // the folder.
    QVERIFY(pdf.isEmpty() || !naPasta || !QFile::exists(caminho));
}

QTEST_GUILESS_MAIN(TestListingCommand)
#include "test_listing_command.moc"
