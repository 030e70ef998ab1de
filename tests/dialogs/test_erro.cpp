// TF_Erro: the translated message and the clipboard, the accounting path with and without
// inconsistencies, Enter and Esc, the silent abort, and failures of the handler's own calls.
#include "dialogs/erro.h"
#include "dialogs/processar_contabilizacao_inconsistencia.h"
#include "dialogs/relatorio_inconsistencia.h"
#include "platform/ui/guard.h"
#include "platform/db/query.h"
#include "platform/ui/banded_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "tests/dialogs/support_dialogs.h"
#include "tests/support/pdf_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTimer>

using namespace morva::dialogs;
using testdlg::whenModal;

namespace {

// Words of a text in order, whatever the line breaks and column gaps between them.
QString palavras(const QString& text) { return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).join(u' '); }

} // namespace

// Shares one base for every test: the database, company 7 and person 1. A fresh TF_Erro is made
// before each test, and ScriptedServices captures messages and the clipboard.
class TestErro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void uniqueKeyTranslatedAndCopied();
    void lowerCaseMarkerTakesTheOrdinaryPath();
    void enterClosesEscDoesNot();
    void silentAbortShowsNothing();
    void longMessageShownWhole_data();
    void longMessageShownWhole();
    void contabilWithoutRows();
    void contabilWithRows();
    void translationFailureShowsTheRawMessage();
    void recordingFailureShownAndNothingMore();

private:
    // Translate, noting every modal window it shows; step acts on the first one.
    QStringList translate(const QString& message, std::function<void(QWidget*)> step = {});
    // Counts the rows of inconsistencia_contabilizacao, which the accounting path fills while its
    // list is up.
    int inconsistencias();
    // Reset in translationFailureShowsTheRawMessage and never rebuilt, so tests after it in slot
    // order run without a base.
    std::unique_ptr<testdlg::Base> m_base;
    // Made anew in init, so each test starts from the dialog's designed size.
    std::unique_ptr<TF_Erro> m_erro;
    std::unique_ptr<ui::ScriptedServices> m_services;
};

void TestErro::initTestCase()
{
    m_base = std::make_unique<testdlg::Base>();
    m_base->exec("insert into morva_fis.empresa (codigo_empresa, razao_social) values (7, 'Frio Sul Ltda')");
    // Sets company 7 for the session. The report header later shows that company's name in upper
    // case.
    m_base->exec("begin morva.pkg_morva.set_empresa(7); end;");
    // Person 1 exists so that uniqueKeyTranslatedAndCopied can collide with it.
    m_base->pessoa(1, "Ana");
    m_services = std::make_unique<ui::ScriptedServices>();
}

void TestErro::cleanupTestCase()
{
    m_erro.reset();
    m_services.reset();
}

void TestErro::init()
{
    m_erro = std::make_unique<TF_Erro>();
    // The message log is cleared so that each test's isEmpty checks see only its own messages.
    m_services->messages.shown.clear();
}

int TestErro::inconsistencias()
{
    return m_base->valor("select count(*) from morva_fis.inconsistencia_contabilizacao").toInt();
}

QStringList TestErro::translate(const QString& message, std::function<void(QWidget*)> step)
{
    QStringList shown;
    // The timer stops after its first modal, so step only ever sees the first window. shown is
    // captured by reference, which holds because Translate returns before shown is read.
    QPointer<QTimer> poll = whenModal([&](QWidget* modal) {
        shown << modal->objectName();
        if (step)
            step(modal);
    });
    m_erro->Translate(nullptr, std::runtime_error(message.toStdString()));
    // poll is null if the timer already fired and deleted itself, and deleting null does nothing.
    // Otherwise this cancels a wait that no modal answered.
    delete poll;
    return shown;
}

void TestErro::uniqueKeyTranslatedAndCopied()
{
    QString raw;
    try {
        // Inserting codigo 1 again raises the unique-key error whose text becomes raw.
        m_base->pessoa(1, "Ana outra vez");
    } catch (const std::exception& e) {
        raw = QString::fromUtf8(e.what());
    }
    QVERIFY(raw.startsWith("ORA-00001"));
    QString memo;
    const QStringList shown = translate(raw, [&](QWidget*) {
        memo = m_erro->Memo1->toPlainText();
        m_erro->Copiarinformaestcnicas1->trigger();
        QTest::keyClick(m_erro->Memo1, Qt::Key_Return);
    });
    QCOMPARE(shown, QStringList{"F_Erro"});
    QCOMPARE(memo, QStringLiteral("Registro já cadastrado."));
    // Both parts end with CRLF, and three line breaks separate the shown message from the
    // technical one.
    QCOMPARE(m_services->clipboard.content,
             "****** Mensagem Exibida ******\r\nRegistro já cadastrado.\r\n\r\n\r\n"
             "****** Mensagem Técnica ******\r\n" + raw + "\r\n");
    QVERIFY(!m_erro->isVisible());
}

void TestErro::lowerCaseMarkerTakesTheOrdinaryPath()
{
    QString memo;
    const QStringList shown = translate("ORA-20001: ctb_online indisponível", [&](QWidget*) {
        memo = m_erro->Memo1->toPlainText();
        QTest::mouseClick(m_erro->SpeedButton1, Qt::LeftButton);
    });
    QCOMPARE(shown, QStringList{"F_Erro"});
    QCOMPARE(memo, QStringLiteral("ORA-20001: ctb_online indisponível"));
}

void TestErro::enterClosesEscDoesNot()
{
    // Each flag starts opposite to its expected value, so a step that never runs fails both
    // checks.
    bool afterEsc = false, afterEnter = true;
    translate("linha 1\r\nlinha 2", [&](QWidget*) {
        QTest::keyClick(m_erro->Memo1, Qt::Key_Escape);
        afterEsc = m_erro->isVisible();
        QTest::keyClick(m_erro->Memo1, Qt::Key_Return);
        afterEnter = m_erro->isVisible();
    });
    QVERIFY(afterEsc);
    QVERIFY(!afterEnter);
    // The CRLF in the message shows as a single line break in the memo.
    QCOMPARE(m_erro->Memo1->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
}

// An error that carries its statement: the box grows to show it whole, up to most of the
// screen, and scrolls only past that; a short one keeps the designed size.
void TestErro::longMessageShownWhole_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("grows");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("one line") << 1 << false << false;
    QTest::newRow("a statement of 20 lines") << 20 << true << false;
    QTest::newRow("past the screen") << 400 << true << true;
}

void TestErro::longMessageShownWhole()
{
    QFETCH(int, lines);
    QFETCH(bool, grows);
    QFETCH(bool, scrolls);
    QStringList text{QStringLiteral("ORA-00942: table or view does not exist")};
    // The text has one heading line plus lines - 1 field lines, so "lines" counts every line.
    for (int i = 1; i < lines; ++i)
        text << QStringLiteral("  t.campo_%1,").arg(i);
    // The designed height is read before translate, from the dialog init just made.
    const int designed = m_erro->height();
    int height = 0;
    bool scrollBar = true;
    translate(text.join("\n"), [&](QWidget*) {
        height = m_erro->height();
        scrollBar = m_erro->Memo1->verticalScrollBar()->maximum() > 0;
        QTest::keyClick(m_erro->Memo1, Qt::Key_Return);
    });
    QCOMPARE(height > designed, grows);
    QCOMPARE(scrollBar, scrolls);
    // However long the text, the dialog never grows past the screen's available height.
    QVERIFY(height <= m_erro->screen()->availableGeometry().height());
}

void TestErro::silentAbortShowsNothing()
{
    QStringList shown;
    QPointer<QTimer> poll = whenModal([&](QWidget* modal) { shown << modal->objectName(); });
    m_erro->Translate(nullptr, ui::SilentAbort());
    // Through the guard, with the dialog as the application's handler.
    QVERIFY(!ui::guard([] { ui::silentAbort(); }));
    // The wait lets any posted dialog or timer come up before the checks.
    QTest::qWait(100);
    delete poll;
    QVERIFY(shown.isEmpty());
    QVERIFY(m_services->messages.shown.isEmpty());
}

void TestErro::contabilWithoutRows()
{
    QStringList shown;
    QPointer<QTimer> poll = whenModal([&](QWidget* modal) { shown << modal->objectName(); });
    // The accounting marker with no session rows shows no dialog and no message, and records
    // nothing.
    m_erro->Translate(nullptr, std::runtime_error("ORA-20999: CTB_ONLINE: falha na contabilização"));
    QTest::qWait(100);
    delete poll;
    QVERIFY(shown.isEmpty());
    QVERIFY(m_services->messages.shown.isEmpty());
    QCOMPARE(inconsistencias(), 0);
}

void TestErro::contabilWithRows()
{
    const char* insert = "insert into morva_fis.inconsistencia_sessao (codigo_empresa, data, chave, especie, "
                         "documento, descricao_erro) values (:e, :d, :c, :k, :doc, :desc)";
    // "Conta não encontrada. " is 22 characters, so twenty repeats make 440.
    m_base->exec(insert, {{"e", 7}, {"d", QDateTime(QDate(2024, 3, 2), QTime())}, {"c", 20}, {"k", "NF"},
                          {"doc", "123"}, {"desc", QString("Conta não encontrada. ").repeated(20)}});
    m_base->exec(insert, {{"e", 7}, {"d", QDateTime(QDate(2024, 3, 1), QTime())}, {"c", 10}, {"k", "CTE"},
                          {"doc", "9"}, {"desc", "Centro de custo inválido"}});
    m_base->exec(insert, {{"e", 7}, {"d", QDateTime(QDate(2024, 3, 1), QTime())}, {"c", 11}, {"k", "AVISO"},
                          {"doc", "10"}, {"desc", "Histórico ausente"}});
    RelatorioInconsistencia printed;
    // The report is captured instead of printed. The printer hook is reset at 642 so later code
    // does not keep it.
    setImpressora([&](const RelatorioInconsistencia& r) { printed = r; });
    QStringList kinds;
    QString footer, caption, pdf;
    // -1 marks a count that was never read.
    int tableDuring = -1;
    QTemporaryDir dir;
    const QStringList shown = translate("ORA-20999: CTB_ONLINE: falha", [&](QWidget* modal) {
        auto* form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
        // Any other modal is ignored, and the comparisons below then fail.
        if (!form)
            return;
        caption = form->caption();
        auto* m = form->cxGrid1->dataModel();
        for (int r = 0; r < m->rowCount(); ++r)
            kinds << m->index(r, 3).data().toString();
        footer = form->cxGrid1->footerText();
        // While the form is up, the three session rows are in inconsistencia_contabilizacao.
        // Afterwards both tables are empty.
        tableDuring = inconsistencias();
        QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
        pdf = dir.filePath("inconsistencias.pdf");
        relatorioPdf(form->Relatorio(), pdf);
        // Esc on the grid view closes the form and lets Translate return.
        QTest::keyClick(form->cxGrid1->view(), Qt::Key_Escape);
    });
    setImpressora({});
    QCOMPARE(shown, QStringList{"F_ProcessarContabilizacaoInconsistencia"});
    QCOMPARE(caption, QStringLiteral("Inconsistências Contábeis"));
    QCOMPARE(kinds, (QStringList{"AVISO", "CTE", "NF"}));
    QCOMPARE(footer, QStringLiteral("3"));
    QCOMPARE(tableDuring, 3);
    QCOMPARE(printed.empresa, QStringLiteral("FRIO SUL LTDA"));
    QCOMPARE(printed.periodo, QStringLiteral("20/03/2024 a 20/03/2024"));
    QCOMPARE(printed.linhas.size(), 3);
    QCOMPARE(printed.linhas.last().descricaoErro.size(), 22 * 20); // in full, not the grid's 250
    const QString text = textoRelatorio(printed);
    QVERIFY(text.startsWith("Relação Inconsistências Contabilização\nEmpresa: FRIO SUL LTDA\n"
                            "Período: 20/03/2024 a 20/03/2024\n"));
    QVERIFY(text.contains("7\t01/03/2024\t10\tCTE\t9\tCentro de custo inválido\n"));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    // The banded report: heading, a row's values, the memo in full across its lines, the footer.
    const QString impresso = teste::pdfText(pdf);
    QVERIFY2(impresso.contains("Relação Inconsistências Contabilização"), qPrintable(impresso));
    QVERIFY(impresso.contains(QRegularExpression("Empresa:\\s+FRIO SUL LTDA")));
    QVERIFY(impresso.contains(QRegularExpression("Período:\\s+20/03/2024 a 20/03/2024")));
    QVERIFY(impresso.contains(QRegularExpression("7\\s+01/03/2024\\s+10\\s+CTE\\s+9\\s+Centro de custo inválido")));
    QVERIFY(impresso.contains(QRegularExpression("Pag\\.:\\s+1")));
    QVERIFY(impresso.contains("Morva - Sistemas Corporativos - RB"));
    // Comparing the words alone ignores where the report wraps the long memo across lines.
    QVERIFY(palavras(impresso).contains(palavras(QString("Conta não encontrada. ").repeated(20))));
    // Cleared afterwards, the session's own list too.
    QCOMPARE(inconsistencias(), 0);
    QCOMPARE(m_base->valor("select count(*) from morva_fis.inconsistencia_sessao").toInt(), 0);
    QTest::qWait(50);
    // The wait lets deferred deletion run, after which the global form pointer is null.
    QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
}

void TestErro::translationFailureShowsTheRawMessage()
{
    // The lost connection is the very error: no "Data_Base" to translate with.
    m_base.reset();
    QString memo;
    const QStringList shown = translate("ORA-03113: end-of-file on communication channel", [&](QWidget*) {
        memo = m_erro->Memo1->toPlainText();
        m_erro->Copiarinformaestcnicas1->trigger();
        QTest::keyClick(m_erro->Memo1, Qt::Key_Return);
    });
    QCOMPARE(shown, QStringList{"F_Erro"});
    QCOMPARE(memo, QStringLiteral("ORA-03113: end-of-file on communication channel"));
    QVERIFY(m_services->clipboard.content.endsWith(
        "****** Mensagem Técnica ******\r\nORA-03113: end-of-file on communication channel\r\n"));
}

void TestErro::recordingFailureShownAndNothingMore()
{
    QString memo;
    const QStringList shown = translate("ORA-20999: CTB_ONLINE", [&](QWidget*) {
        memo = m_erro->Memo1->toPlainText();
        QTest::keyClick(m_erro->Memo1, Qt::Key_Return);
    });
    // The recording block failed: its failure is shown, no list, no clearing.
    QCOMPARE(shown, QStringList{"F_Erro"});
    QVERIFY(!memo.isEmpty());
    // The memo shows the recording block's own failure, not the CTB_ONLINE text it was given.
    QVERIFY(!memo.contains("CTB_ONLINE"));
    QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
}

QTEST_MAIN(TestErro)
#include "test_erro.moc"
