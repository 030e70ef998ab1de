// morva-host certificate on a demo database: one gauging's certificate as a PDF, and the ways
// the command refuses (a key the register does not list, a company the user may not see, a
// wrong command line) without writing a file.
#include "support_host.h"

#include "database/demo/demo.h"
#include "tests/support/pdf_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Unlike the audit test, this one builds the demo in-process with createDemo and only runs
// morva-host for the commands under test.
class TestCertificateCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesThePdf();
    void refuses_data();
    void refuses();

private:
    HostResult host(const QStringList& args) const { return runHost(args, m_dir.filePath("none.ini")); }
    QString sql(const QString& statement) const;
    QTemporaryDir m_dir;
    QString m_banco;
};

void TestCertificateCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_banco = m_dir.filePath("demo.db");
    morva::demo::Options o;
    o.gaugings = 100;
    // 100 gaugings are enough for gauging 4 to exist and to belong to company 1, which the rows
    // below rely on.
    morva::demo::createDemo(m_banco, o);
}

// The single value of a query, through the sql command.
QString TestCertificateCommand::sql(const QString& statement) const
{
    // Runs through the host's sql command with the same absent settings file as host(), so values
    // come out in the engine's Oracle dialect.
    return hostScalar(m_banco, statement, m_dir.filePath("none.ini"));
}

void TestCertificateCommand::writesThePdf()
{
    // The date is read back in the dd/mm/yyyy form the certificate prints, so the check follows
    // whatever day the demo gave gauging 4.
    const QString data = sql("select to_char(data_conferencia, 'dd/mm/yyyy') from "
                             "morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = 4");
    QVERIFY(!data.isEmpty());
    const QString pdf = m_dir.filePath("certificado.pdf");
    // The user is given in lower case, but the PDF must show it as CONSULTA, so the name is
    // printed in upper case.
    const HostResult r = host({"certificate", "--database", m_banco, "--company", "1", "--id", "4",
                               "--pdf", pdf, "--user", "consulta"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // On success the command prints nothing to stdout; the PDF file is its only output.
    QCOMPARE(r.out, QString());
    const QString text = teste::pdfText(pdf);
    QVERIFY2(text.contains("Aferição Temperatura Veicular"), qPrintable(text));
    // " +" allows any padding between the label and the value. The date is escaped so it is
    // matched literally.
    QVERIFY2(text.contains(QRegularExpression("Data: +" + QRegularExpression::escape(data))), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("Usuário: +CONSULTA")), qPrintable(text));
    QVERIFY2(text.contains("Lacre 4521"), qPrintable(text));
    // The text must end with the page count "1 de 1", so the certificate fits on one page.
    QVERIFY2(text.contains(QRegularExpression("1 de 1\\s*$")), qPrintable(text));
}

void TestCertificateCommand::refuses_data()
{
    QTest::addColumn<QStringList>("args"); // "PDF" stands for the file's path
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // part of what stderr says
    QTest::newRow("unknown key") << QStringList{"--company", "1", "--id", "999999", "--pdf", "PDF"} << 1
                                 << "the register of company 1 lists no gauging 999999";
    // Gauging 4 is company 1's: the query keeps to the company given.
    QTest::newRow("another company's gauging") << QStringList{"--company", "3", "--id", "4", "--pdf", "PDF"} << 1
                                               << "the register of company 3 lists no gauging 4";
    // The same user that may see company 1 in writesThePdf is refused for company 2 with status 1,
    // a failure rather than a wrong command line.
    QTest::newRow("company the user may not see")
        << QStringList{"--company", "2", "--id", "4", "--pdf", "PDF", "--user", "CONSULTA"} << 1
        << "may not work with company 2";
    QTest::newRow("PDF in a missing folder")
        << QStringList{"--company", "1", "--id", "4", "--pdf", "/nonexistent-folder/c.pdf"} << 1
        << "Não foi possível gravar o arquivo /nonexistent-folder/c.pdf";
    // /dev/full opens but fails when written, so this row shows a failure found at writing time
    // gets the same message as a folder that is missing.
    QTest::newRow("PDF on a full disk")
        << QStringList{"--company", "1", "--id", "4", "--pdf", "/dev/full"} << 1
        << "Não foi possível gravar o arquivo /dev/full";
    QTest::newRow("no PDF file") << QStringList{"--company", "1", "--id", "4"} << 2 << "option --pdf is required";
    QTest::newRow("no key") << QStringList{"--company", "1", "--pdf", "PDF"} << 2 << "option --id is required";
    // Only "--id" is required of the message, so any wording that names the option passes.
    QTest::newRow("key not a number") << QStringList{"--company", "1", "--id", "quatro", "--pdf", "PDF"} << 2
                                      << "--id";
    QTest::newRow("no company") << QStringList{"--id", "4", "--pdf", "PDF"} << 2 << "option --company is required";
}

void TestCertificateCommand::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString pdf = m_dir.filePath("recusado.pdf");
    // Only elements that are exactly "PDF" are replaced, so row paths such as /dev/full stay as
    // given.
    args.replaceInStrings(QRegularExpression("^PDF$"), pdf);
    const HostResult r = host(QStringList{"certificate", "--database", m_banco} + args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    // After any refusal, the path the test handed in as PDF must not exist.
    QVERIFY(!QFile::exists(pdf));
}

QTEST_GUILESS_MAIN(TestCertificateCommand)
#include "test_certificate_command.moc"
