// The gauging certificate written to PDF over the register's query narrowed to one gauging:
// each label beside its value, the footer, remarks with their empty lines, and the logo
// loaded once (or not at all) by the header's event.
#include "tests/gauging/support_afericao.h"

#include "gauging_core/afericao_consulta.h"
#include "gauging/certificado.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/report/output.h"
#include "platform/data/formats.h"
#include "suite/sql_vocabulary.h"
#include "tests/support/pdf_text.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {

// The words of a text on one line of pdftotext's layout, with any run of blanks between them.
QRegularExpression naLinha(const QString& texto)
{
    // Splitting with SkipEmptyParts drops doubled blanks, escaping makes colons, commas and signs
    // match literally, and joining with " +" lets the PDF layout put any number of spaces between
    // words but no line break; for example, "Desvio: 1,5 Cº" also matches "Desvio:    1,5   Cº".
    QStringList palavras = texto.split(u' ', Qt::SkipEmptyParts);
    for (QString& p : palavras)
        p = QRegularExpression::escape(p);
    return QRegularExpression(palavras.join(QStringLiteral(" +")), QRegularExpression::MultilineOption);
}

// A plain 120 by 40 picture gives the header something to draw, so the PDF's image count can tell
// whether a logo was placed.
QImage logoDeTeste()
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(QColor(0, 70, 140));
    return image;
}

} // namespace

// Each test writes the certificate to a PDF in the temporary directory and checks the text
// pdftotext extracts; gauging 7 is stored once in initTestCase and its text is kept for the label
// rows, while the remark and logo tests rebuild the report for each row.
class TestCertificado : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rotulosAoLadoDosValores_data();
    void rotulosAoLadoDosValores();
    void observacao_data();
    void observacao();
    void logotipo_data();
    void logotipo();
    void logotipoUmaVezPorRelatorio();

private:
    // The certificate of gauging id as the screen prints it, kept open until the next call.
    report::Report& certificado(qint64 id);
    // The file stays in m_dir after its text is read, so pdfImageCount can open it afterwards.
    QString pdf(report::Report& rep, const QString& nome);

    std::unique_ptr<teste::Base> m_base;
    QTemporaryDir m_dir;
    // Both queries are reused by every certificado call; m_relatorio is the copy narrowed to one
    // gauging that the report reads.
    db::Query m_mainTable, m_relatorio;
    db::UpdateSQL m_upd;
    // Owns the report of the last certificado call, so a reference that certificado returned is no
    // longer valid after the next call.
    std::unique_ptr<report::Report> m_rep;
    QString m_texto; // of the certificate of gauging 7
};

void TestCertificado::initTestCase()
{
    // The Brazilian locale gives dd/MM/yyyy dates and comma decimals, which the expected rows such
    // as "5,0 Cº" and "20/03/2024" depend on.
    data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_base = std::make_unique<teste::Base>();
    m_base->exec("BEGIN MORVA.SET_NLS_PARAMETERS; END;");
    m_base->cadastroBasico();
    teste::Afericao a;
    a.id = 7;
    a.motorista = 1;
    a.temperaturaVeiculo = 5;
    m_base->afericao(a);
    // Sets the thermometer, deviation, hour meter and brand values that the label rows expect:
    // 3,5, 1,5, 123456 and Frigomax.
    m_base->exec("update morva_fro.equipamento_ctl_temperatura set temperatura_termometro = 3.5, "
                 "desvio = 1.5, odometro_horimetro = '123456', marca_equipamento_frio = 'Frigomax' "
                 "where id_equipamento_ctl_temperatura = 7");

    report::Report& rep = certificado(7);
    // The header event is set before the first print, so the header draws the test logo and the
    // user MARIA that the footer row looks for.
    rep.band(QStringLiteral("ppHeaderBand1"))->beforePrint = [](report::Band& b) {
        morva::gauging::cabecalhoCertificado(b, logoDeTeste, QStringLiteral("MARIA"));
    };
    m_texto = pdf(rep, "certificado.pdf");
    // The temporary directory is removed with the test, so MORVA_KEEP_PDF is the way to keep the
    // certificate for a look.
    if (qEnvironmentVariableIsSet("MORVA_KEEP_PDF"))
        QFile::copy(m_dir.filePath("certificado.pdf"), qEnvironmentVariable("MORVA_KEEP_PDF"));
}

report::Report& TestCertificado::certificado(qint64 id)
{
    // The report built over m_relatorio is dropped before that query is closed and prepared again.
    m_rep.reset();
    m_relatorio.close();
    m_mainTable.setDatabaseName(morva::sql::kDataBase);
    m_relatorio.setDatabaseName(morva::sql::kDataBase);
    morva::gauging::configuraMainTable(m_mainTable, m_upd);
    // The copy takes the text as the browse list left it, plate clause switched on.
    morva::gauging::preparaLista(m_mainTable, 1, 0, QStringLiteral("ABC-1234"));
    // Company 1 and ultimaPlaca 0, the "all" mode, so gauging 7 is found even when it is not the
    // vehicle's latest.
    morva::gauging::preparaAfericao(m_relatorio, m_mainTable, 1, 0, id);
    m_relatorio.open();
    m_rep = morva::gauging::criaCertificado(m_relatorio);
    return *m_rep;
}

QString TestCertificado::pdf(report::Report& rep, const QString& nome)
{
    const QString caminho = m_dir.filePath(nome);
    report::writePdf(rep, caminho);
    return teste::pdfText(caminho);
}

// QtTest runs this after initTestCase, so m_base is ready for the vehicle query below.
void TestCertificado::rotulosAoLadoDosValores_data()
{
    QTest::addColumn<QString>("linha");
    QTest::newRow("title") << "Aferição Temperatura Veicular";
    QTest::newRow("date") << "Data: 20/03/2024";
    // The vehicle text comes from the database function cut to 30 characters, so the row follows
    // whatever the register holds.
    QTest::newRow("vehicle") << "Veículo: " + m_base->valor("select substr(morva_fro.descricao_equipamento(1), 1, 30) "
                                                            "from dual").toString();
    QTest::newRow("carrier") << "Transportadora: 1 - Transportes Rápidos";
    QTest::newRow("driver") << "Motorista: 1 - João da Silva";
    QTest::newRow("hour meter") << "Horímetro: 123456";
    QTest::newRow("brand") << "Marca Equipamento: Frigomax";
    QTest::newRow("finished at") << "Horário de Finalização: 14:05:09";
    QTest::newRow("vehicle temperature") << "Temperatura Final do Veículo: 5,0 Cº";
    QTest::newRow("thermometer") << "Temperatura Final do Termômetro: 3,5 Cº";
    QTest::newRow("deviation") << "Desvio: 1,5 Cº";
    QTest::newRow("chilled") << "Resfriado Mercado Interno: Aprovado Temperatura esperada de 0 à 7 Cº";
    // Unlike the other rows, this label is expected without a colon.
    QTest::newRow("frozen MI, no colon")
        << "Congelado Mercado Interno Reprovado Temperatura esperada de -25 à -12 Cº Variação: -17 Cº";
    QTest::newRow("frozen ME")
        << "Congelado Mercado Externo: Reprovado Temperatura esperada de -20 à -15 Cº Variação: -20 Cº";
    QTest::newRow("valid until") << "Validade: 30/03/2024";
    // The issue date is the day of the run, so it is formatted through the same formats object and
    // not written as a fixed date.
    QTest::newRow("footer")
        << "BRENTICA - Software Usuário: MARIA Emissão: " + data::formats().formatDate(QDate::currentDate());
}

void TestCertificado::rotulosAoLadoDosValores()
{
    QFETCH(QString, linha);
    QVERIFY2(m_texto.contains(naLinha(linha)), qPrintable(m_texto));
}

void TestCertificado::observacao_data()
{
    QTest::addColumn<QString>("observacao");
    QTest::addColumn<QString>("esperado"); // a pattern over pdftotext's lines
    // " *" absorbs the blanks the layout adds around lines, and every empty line of the remark
    // must come out as its own line; CR LF must give the same lines as LF, and with no remark the
    // label is followed only by whitespace before the footer.
    QTest::newRow("empty line kept") << "Carga conferida\n\nLacre 123" << "Carga conferida *\n *\n *Lacre 123";
    QTest::newRow("CR LF") << "Carga conferida\r\n\r\nLacre 123" << "Carga conferida *\n *\n *Lacre 123";
    QTest::newRow("no empty line") << "Carga conferida\nLacre 123" << "Carga conferida *\n *Lacre 123";
    QTest::newRow("none") << QString() << "Observação *\n\\s*BRENTICA";
}

void TestCertificado::observacao()
{
    QFETCH(QString, observacao);
    QFETCH(QString, esperado);
    // A null string binds an empty QVariant, so the remark column is set to NULL rather than to
    // empty text.
    m_base->exec("update morva_fro.equipamento_ctl_temperatura set observacao = :o "
                 "where id_equipamento_ctl_temperatura = 7",
                 {{"o", observacao.isNull() ? QVariant() : QVariant(observacao)}});
    report::Report& rep = certificado(7);
    const QString texto = pdf(rep, "observacao.pdf");
    QVERIFY2(texto.contains(QRegularExpression(esperado)), qPrintable(texto));
    // The page footer stays on the one page.
    QVERIFY2(texto.contains(QRegularExpression("1 de 1\\s*$")), qPrintable(texto));
}

void TestCertificado::logotipo_data()
{
    QTest::addColumn<bool>("visivel");
    QTest::addColumn<int>("falha"); // 0 a logo, 1 an exception, 2 an unknown exception, 3 no logo
    QTest::addColumn<int>("chamadas");
    QTest::addColumn<int>("figuras");
    // chamadas is how often the loader must run, and tag must equal it; figuras is the image count
    // in the PDF; a loader that throws or returns an empty image still counts one call but draws
    // nothing, and a hidden logo is never loaded.
    QTest::newRow("logo") << true << 0 << 1 << 1;
    QTest::newRow("logo throws") << true << 1 << 1 << 0;
    QTest::newRow("logo throws anything") << true << 2 << 1 << 0;
    QTest::newRow("company without logo") << true << 3 << 1 << 0;
    QTest::newRow("logo hidden") << false << 0 << 0 << 0;
}

void TestCertificado::logotipo()
{
    QFETCH(bool, visivel);
    QFETCH(int, falha);
    QFETCH(int, chamadas);
    QFETCH(int, figuras);
    report::Report& rep = certificado(7);
    report::Item* logo = rep.item(QStringLiteral("ppLogoEmpresa"));
    QVERIFY(logo);
    // A fresh report starts with tag 0, and after printing the test expects tag to equal the
    // number of loads.
    QCOMPARE(logo->tag, 0);
    logo->visible = visivel;
    int vezes = 0;
    const std::function<QImage()> carrega = [&]() -> QImage {
        ++vezes;
        if (falha == 1)
            throw std::runtime_error("ORA-01403: no data found");
        // Throwing an int checks the case of an exception that is not derived from std::exception.
        if (falha == 2)
            throw 42;
        return falha == 3 ? QImage() : logoDeTeste();
    };
    rep.band(QStringLiteral("ppHeaderBand1"))->beforePrint = [&](report::Band& b) {
        morva::gauging::cabecalhoCertificado(b, carrega, QStringLiteral("JOSE"));
    };
    const QString texto = pdf(rep, "logo.pdf");
    QCOMPARE(vezes, chamadas);
    QCOMPARE(logo->tag, chamadas);
    QCOMPARE(teste::pdfImageCount(m_dir.filePath("logo.pdf")), figuras);
    // Whatever the loader does, the page still prints: the user and the deviation still appear.
    QVERIFY2(texto.contains(naLinha("Usuário: JOSE")), qPrintable(texto));
    QVERIFY(texto.contains(naLinha("Desvio: 1,5 Cº")));
}

// The header prints on every layout (the viewer's, then the printer's); the logo is read once.
void TestCertificado::logotipoUmaVezPorRelatorio()
{
    report::Report& rep = certificado(7);
    int vezes = 0;
    QString usuario = QStringLiteral("ANA");
    rep.band(QStringLiteral("ppHeaderBand1"))->beforePrint = [&](report::Band& b) {
        morva::gauging::cabecalhoCertificado(b, [&] { ++vezes; return logoDeTeste(); }, usuario);
    };
    // Printing the same report twice loads the logo only once, yet the second PDF still holds it,
    // while usuario is captured by reference and changes between prints.
    const QString primeiro = pdf(rep, "primeiro.pdf");
    usuario = QStringLiteral("BIA");
    const QString segundo = pdf(rep, "segundo.pdf");
    QCOMPARE(vezes, 1);
    QCOMPARE(teste::pdfImageCount(m_dir.filePath("segundo.pdf")), 1);
    // The user's name is written on every print.
    QVERIFY(primeiro.contains(naLinha("Usuário: ANA")));
    QVERIFY(segundo.contains(naLinha("Usuário: BIA")));
}

// QTEST_MAIN creates a GUI application object, which drawing text and images into a PDF needs.
QTEST_MAIN(TestCertificado)
#include "test_certificado.moc"
