// morva-host chart on a demo database: a vehicle's temperature chart as a PNG of the stated size
// or a one-page PDF, an empty range drawn with its message, and the ways the command refuses
// (an unknown plate, a company the user may not see, a wrong command line) without a file.
#include "support_host.h"

#include "database/demo/demo.h"
#include "tests/support/pdf_text.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Works on one plate of company 1 chosen by a query, with the reference time fixed by --now so the
// default twelve-month range is the same in every run.
class TestChartCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesThePng();
    void writesThePdf_data();
    void writesThePdf();
    void refuses_data();
    void refuses();

private:
    HostResult host(const QStringList& args) const { return runHost(args, m_dir.filePath("none.ini")); }
    QString sql(const QString& statement) const;
    QTemporaryDir m_dir;
    // The plate and the expected gauging count are kept as the text hostScalar returns. The count
    // is compared with stdout as text.
    QString m_banco, m_placa, m_quantas;
};

void TestChartCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_banco = m_dir.filePath("demo.db");
    morva::demo::Options o;
    o.gaugings = 300;
    // 300 gaugings give the busiest plate enough points in one year for the pixel check below.
    morva::demo::createDemo(m_banco, o);
    // Company 1's busiest plate, and how many of its gaugings the register lists in the twelve
    // months up to the demo's reference day.
    m_placa = sql("select placa from (select e.numero_placa placa, count(*) n"
                  " from morva_fro.equipamento_ctl_temperatura c, morva_fro.equipamento e"
                  " where c.codigo_equipamento = e.codigo_equipamento and c.codigo_empresa = 1"
                  " group by e.numero_placa order by 2 desc, 1) where rownum = 1");
    // Counts with the same joins as the register, carrier included, from 2023-06-14 up to but not
    // including 2024-06-15, so the whole reference day 2024-06-14 is counted.
    m_quantas = sql("select count(*) from morva_fro.equipamento_ctl_temperatura c, morva_fro.equipamento e,"
                    " morva_ven.transportadora t where c.codigo_equipamento = e.codigo_equipamento"
                    " and c.sequencial_transportadora = t.sequencial_transportadora and c.codigo_empresa = 1"
                    " and e.numero_placa = '" + m_placa + "'"
                    " and c.data_conferencia >= to_date('2023-06-14', 'yyyy-mm-dd')"
                    " and c.data_conferencia < to_date('2024-06-15', 'yyyy-mm-dd')");
    QVERIFY(!m_placa.isEmpty());
    // More than one gauging is required, so the chart has several points rather than a lone one.
    QVERIFY2(m_quantas.toInt() > 1, qPrintable(m_quantas));
}

QString TestChartCommand::sql(const QString& statement) const
{
    return hostScalar(m_banco, statement, m_dir.filePath("none.ini"));
}

void TestChartCommand::writesThePng()
{
    const QString png = m_dir.filePath("grafico.png");
    // The time of day in --now does not narrow the range: stdout must report the full twelve
    // months ending on 2024-06-14.
    const HostResult r = host({"chart", "--database", m_banco, "--company", "1", "--plate", m_placa,
                               "--now", "2024-06-14 10:00:00", "--png", png});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.out, QString("%1: %2 gaugings from 2023-06-14 to 2024-06-14\n").arg(png, m_quantas));
    QImage imagem;
    QVERIFY(imagem.load(png, "PNG"));
    // With no size option the PNG comes out 1200 by 700 pixels.
    QCOMPARE(imagem.size(), QSize(1200, 700));
    // Its points are there: some are the approvals' green or the failures' red.
    int coloridos = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            // The bool adds 1 for each pixel that is exactly the approval green or the failure
            // red. Blended edge pixels do not count, hence the loose threshold of 50.
            coloridos += c == QColor(0, 128, 0) || c == QColor(255, 0, 0);
        }
    QVERIFY2(coloridos > 50, qPrintable(QString::number(coloridos)));
}

void TestChartCommand::writesThePdf_data()
{
    QTest::addColumn<QStringList>("range");
    QTest::addColumn<QString>("says");
    QTest::newRow("the last twelve months") << QStringList{} << "14/06/2023 a 14/06/2024";
    QTest::newRow("a range without gaugings") << QStringList{"--from", "2030-01-01", "--to", "2030-01-31"}
                                              << "Nenhuma aferição da placa PLATE entre 01/01/2030 e 31/01/2030.";
}

void TestChartCommand::writesThePdf()
{
    QFETCH(QStringList, range);
    QFETCH(QString, says);
    const QString pdf = m_dir.filePath("grafico.pdf");
    // The file is removed so a PDF left by the other data row cannot pass these checks.
    QFile::remove(pdf);
    const HostResult r = host(QStringList{"chart", "--database", m_banco, "--company", "1", "--plate", m_placa,
                                          "--now", "2024-06-14 10:00:00", "--pdf", pdf}
                              + range);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QProcess info;
    // pdfinfo is an external program that must be on PATH; waitForFinished gives it the default 30
    // seconds.
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished());
    const QString dados = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(dados.contains(QRegularExpression("Pages: +1\\n")), qPrintable(dados));
    // 842 by 595 points is A4 with the long side across, i.e. landscape.
    QVERIFY2(dados.contains("842 x 595 pts (A4)"), qPrintable(dados));
    const QString texto = teste::pdfText(pdf);
    QVERIFY2(texto.contains("Temperaturas de " + m_placa), qPrintable(texto));
    // simplified() collapses line breaks and runs of spaces, so the sentence matches even when the
    // PDF wraps it. PLATE is replaced with the real plate before matching.
    QVERIFY2(texto.simplified().contains(QString(says).replace("PLATE", m_placa)), qPrintable(texto));
}

void TestChartCommand::refuses_data()
{
    QTest::addColumn<QStringList>("args"); // after "--database FILE"; "OUT" stands for the file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown plate") << QStringList{"--company", "1", "--plate", "ZZZ-0000", "--png", "OUT"} << 1
                                   << "no vehicle has the plate 'ZZZ-0000'";
    QTest::newRow("company the user may not see")
        << QStringList{"--company", "2", "--plate", "PLATE", "--png", "OUT", "--user", "CONSULTA"} << 1
        << "may not work with company 2";
    // Giving no output file and giving both must produce the same message.
    QTest::newRow("no file") << QStringList{"--company", "1", "--plate", "PLATE"} << 2 << "give --png FILE or --pdf FILE";
    QTest::newRow("both files") << QStringList{"--company", "1", "--plate", "PLATE", "--png", "OUT", "--pdf", "OUT"}
                                << 2 << "give --png FILE or --pdf FILE";
    QTest::newRow("no plate") << QStringList{"--company", "1", "--png", "OUT"} << 2 << "--plate";
    // February 30 is not a real date, so parsing must refuse it as a wrong command line, status 2,
    // rather than roll it over into March.
    QTest::newRow("a date that is none") << QStringList{"--company", "1", "--plate", "PLATE", "--from", "2024-02-30",
                                                       "--png", "OUT"}
                                         << 2 << "--from needs a date YYYY-MM-DD";
    QTest::newRow("PNG in a missing folder")
        << QStringList{"--company", "1", "--plate", "PLATE", "--png", "/nonexistent-folder/g.png"} << 1
        << "cannot write /nonexistent-folder/g.png";
}

void TestChartCommand::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString out = m_dir.filePath("recusado.png");
    // Removing the file first makes the final check prove that this row wrote nothing.
    QFile::remove(out);
    args.replaceInStrings(QRegularExpression("^OUT$"), out);
    // PLATE becomes the busiest plate, so refusals other than the unknown plate come from the
    // company or the options, not from the vehicle.
    args.replaceInStrings(QRegularExpression("^PLATE$"), m_placa);
    const HostResult r = host(QStringList{"chart", "--database", m_banco} + args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

// QTEST_MAIN is used here, where the other files use QTEST_GUILESS_MAIN; QImage and QColor come
// from Qt's GUI module.
QTEST_MAIN(TestChartCommand)
#include "test_chart_command.moc"
