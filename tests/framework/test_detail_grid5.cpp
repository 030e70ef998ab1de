// The detail form on the employees' test screens and the real engine: the read-only display
// and its undoing, the close question, Save and New against a constraint, an exit handler
// that refuses, deleting with and without asking, the translated messages, and a fault
// injected at every store call of Save, Save and New, and Delete.
#include "framework/detail_grid5.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/query.h"
#include "platform/i18n/form_translator.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "tests/framework/support_cadastro.h"
#include "tests/support/modal.h"
#include "tests/framework/tela_funcionarios.h"
#include "tests/support/support_ui.h"

#include <QApplication>
#include <QTest>

namespace {

// True while the dataset holds an unposted edit or insert. The save tests use it to show that a
// failed save left the row still editable instead of cancelling it.
bool editando(db::DataSet& t)
{
    return t.state() == db::DataSetState::Edit || t.state() == db::DataSetState::Insert;
}

// A database with two employees and the browse screen shown on it.
struct Cenario {
    // The database the screen reads. Its helpers seed employees, set rights and run ad hoc selects
    // outside the form.
    teste::BaseCadastro base;
    // Records every message and cursor the forms show. It answers questions from the answers list,
    // so a test fills that list before the click that asks.
    ui::ScriptedServices scripted;
    // A raw pointer released from createForm. The destructor frees it explicitly.
    TF_Funcionarios* tela;

    Cenario()
    {
        base.funcionario(1, "ANA", QDate(2020, 1, 10));
        base.funcionario(2, "BRUNO", QDate(2021, 6, 1));
        tela = ui::createForm<TF_Funcionarios>().release();
        tela->show();
    }
    ~Cenario()
    {
        // Disarmed before the form is freed, so a fault still armed after an early failed check
        // does not carry into teardown or the next scenario.
        db::faults::disarm();
        tela->free();
    }
    // The detail form belongs to the browse screen and edits the browse query's current row, so
    // q() is also the detail's record.
    TF_FuncionariosDetalhe& d() { return *tela->Detalhe; }
    db::Query& q() { return *tela->MainTable; }
    // Reads name and status straight from the table, joined by a slash, e.g. "ANA/A", bypassing
    // the form's query. A missing row gives an empty string, which the delete checks rely on.
    QString nome(int codigo)
    {
        return base.valor("select nome || '/' || situacao from morva_rh.funcionario "
                          "where codigo_funcionario = :p1", {codigo}).toString();
    }
    // The texts of all messages shown so far, in order. An empty list proves that no question was
    // asked.
    QStringList perguntas() const
    {
        QStringList r;
        for (const auto& m : scripted.messages.shown)
            r << m.text;
        return r;
    }
};

} // namespace

class TestDetailGrid5 : public QObject {
    Q_OBJECT
    // The module's dispatcher, before any form links its translator to it.
    i18n::LanguageDispatcher m_dispatcher;

private slots:
    // Editing under read-only rights must store nothing, and the switched states must be undone
    // after each opening.
    void readOnlyDisplayAndItsUndoing()
    {
        Cenario c;
        // A 1 in the second position of the rights gives the read-only display checked inside the
        // modal.
        c.base.direitos(0, 1, 0);
        c.d().grdFuncionarios->setReadOnly(true); // designed read-only: must come back so
        c.d().Grava1->setEnabled(false);           // designed disabled: likewise
        QVERIFY(c.q().locate("CODIGO", {1}));

        // Two rounds show the switch can be applied again after it was undone. The saved count of
        // ten on both rounds shows the list does not grow.
        for (int vez = 0; vez < 2; ++vez) {
            bool conferido = false;
            // The lambda runs once the detail form is shown modally. The B_Altera click below is
            // what opens it.
            teste::duranteModal(&c.d(), [&] {
                for (auto* b : {c.d().B_Novo, c.d().B_Grava})
                    QVERIFY(!b->isEnabled());
                QVERIFY(c.d().B_Sair->isEnabled());
                for (auto* i : {c.d().Novo1, c.d().Grava1, c.d().N1, c.d().Adiciona1,
                                c.d().Modifica1, c.d().Exclui1})
                    QVERIFY(!i->isEnabled());
                QVERIFY(c.d().Sair1->isEnabled());
                QVERIFY(c.d().grdFuncionarios->isReadOnly());
                // Entry 0, two buttons, six menu items (separator included, Exit not), the grid.
                QCOMPARE(c.d().savedObjectsCount(), 1 + 2 + 6 + 1);
                c.d().edtNome->setFocus();
                // Typing while read-only must not reach the record. The checks after closing find
                // ANA both in the table and in the browse query.
                testui::typeText(c.d().edtNome, "X");
                conferido = true;
                // Exit on a read-only record asks nothing, as the empty message list confirms.
                c.d().B_Sair->click();
            });
            // Opening the detail through Altera blocks here until the lambda closes the form.
            c.tela->B_Altera->click();
            QVERIFY(conferido);
            QVERIFY(!c.d().isVisible());
            QCOMPARE(c.perguntas(), QStringList{});
            QCOMPARE(c.nome(1), "ANA/A");
            QCOMPARE(c.q().fieldByName("NOME").asString(), "ANA");
        }

        // New with every right: the designed states are back, not the switched ones.
        c.base.direitos(0, 0, 0);
        bool conferido = false;
        teste::duranteModal(&c.d(), [&] {
            QVERIFY(c.d().B_Novo->isEnabled());
            QVERIFY(c.d().B_Grava->isEnabled());
            QVERIFY(c.d().Novo1->isEnabled());
            // Grava1 was disabled before the first read-only opening, so the restore gives back
            // disabled, not enabled.
            QVERIFY(!c.d().Grava1->isEnabled());
            QVERIFY(c.d().Adiciona1->isEnabled());
            // The grid was set read-only before the switch, so the restore keeps it read-only.
            QVERIFY(c.d().grdFuncionarios->isReadOnly());
            // Zero saved objects means the restore emptied the list, and an opening with full
            // rights records nothing.
            QCOMPARE(c.d().savedObjectsCount(), 0);
            conferido = true;
            // New opens an insert, so Exit asks about saving. Answering No discards the insert,
            // and the row count stays at two.
            c.scripted.messages.answers = {ui::Answer::No};
            c.d().B_Sair->click();
        });
        c.tela->B_Novo->click();
        QVERIFY(conferido);
        QCOMPARE(c.base.valor("select count(*) from morva_rh.funcionario").toInt(), 2);
    }

    // More recorded components than the old fixed table held.
    void readOnlySwitchWithoutBound()
    {
        Cenario c;
        c.base.direitos(0, 1, 0);
        // Six hundred extra buttons owned by the detail form, each of which must be recorded when
        // the form switches to read-only.
        for (int i = 0; i < 600; ++i)
            c.d().add<ui::SpeedButton>(QStringLiteral("extra%1").arg(i), &c.d());
        QVERIFY(c.q().locate("CODIGO", {2}));
        int contados = 0;
        teste::duranteModal(&c.d(), [&] {
            contados = c.d().savedObjectsCount();
            c.d().close();
        });
        c.tela->B_Altera->click();
        // The ten designed entries plus all 600 extras were recorded, so the count has no upper
        // cut.
        QCOMPARE(contados, 1 + 2 + 6 + 1 + 600);
        c.base.direitos(0, 0, 0);
        bool habilitados = false;
        teste::duranteModal(&c.d(), [&] {
            // The last extra button is enabled again in the next opening with full rights, so the
            // restore reached the end of the list.
            habilitados = c.d().component<ui::SpeedButton>("extra599")->isEnabled();
            c.scripted.messages.answers = {ui::Answer::No};
            c.d().close();
        });
        c.tela->B_Novo->click();
        QVERIFY(habilitados);
    }

    // Each row gives the answer to the close question, and the name/status then stored for
    // employee 1.
    void escAfterTyping_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        // Cancel keeps the form open. The lambda then exits with No, so the original value stays.
        QTest::newRow("cancel, then no") << int(ui::Answer::Cancel) << "ANA/A";
        QTest::newRow("no") << int(ui::Answer::No) << "ANA/A";
        QTest::newRow("yes") << int(ui::Answer::Yes) << "NOVO/A";
    }
    void escAfterTyping()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        Cenario c;
        QVERIFY(c.q().locate("CODIGO", {1}));
        bool ficouAberto = false;
        QString texto;
        teste::duranteModal(&c.d(), [&] {
            c.d().edtNome->setFocus();
            c.d().edtNome->selectAll();
            testui::typeText(c.d().edtNome, "NOVO");
            c.scripted.messages.answers = {ui::Answer(answer)};
            // Esc closes the form, which raises the save question because the name was changed.
            QTest::keyClick(c.d().edtNome, Qt::Key_Escape);
            // Lets the queued close and its question run before the Cancel branch inspects the
            // form.
            QApplication::processEvents();
            if (answer == int(ui::Answer::Cancel)) {
                // After Cancel the modal is still showing, and the typed text is kept in the edit.
                ficouAberto = c.d().isModalShowing();
                texto = c.d().edtNome->text();
                c.scripted.messages.answers = {ui::Answer::No};
                c.d().B_Sair->click();
            }
        });
        c.tela->B_Altera->click();
        // Whatever the answer, the first message is the save question, offered with three buttons.
        QCOMPARE(c.scripted.messages.shown.first().text, "Dados alterados. Deseja gravar o registro?");
        QCOMPARE(int(c.scripted.messages.shown.first().buttons), int(ui::Buttons::YesNoCancel));
        if (answer == int(ui::Answer::Cancel)) {
            QVERIFY(ficouAberto);
            QCOMPARE(texto, "NOVO");
        }
        QVERIFY(!c.d().isVisible());
        QCOMPARE(c.nome(1), stored);
        // The browse query holds the same name as the table: the part before the slash, e.g.
        // "NOVO" from "NOVO/A".
        QCOMPARE(c.q().fieldByName("NOME").asString(), stored.section('/', 0, 0));
    }

    // Save posts the change, so the close that follows finds no pending edit and asks nothing.
    void closingAfterSaveAsksNothing()
    {
        Cenario c;
        QVERIFY(c.q().locate("CODIGO", {2}));
        teste::duranteModal(&c.d(), [&] {
            // Sets the field directly instead of typing into the edit box.
            c.q().fieldByName("NOME").setValue("BRUNA");
            c.d().B_Grava->click();
        });
        c.tela->B_Altera->click();
        QCOMPARE(c.perguntas(), QStringList{});
        QCOMPARE(c.nome(2), "BRUNA/A");
    }

    // Save and New on a row the database refuses (NOME is mandatory).
    void saveAndNewAgainstAConstraint()
    {
        Cenario c;
        bool aberto = false, emEdicao = false, semTransacao = false;
        teste::duranteModal(&c.d(), [&] {
            // The new row gets a code but no name, so Save and New fails on the mandatory column.
            c.q().fieldByName("CODIGO").setValue(10);
            c.d().B_Novo->click();
            // After the refusal the form stays open, the row stays in edit, and no transaction is
            // left open.
            aberto = c.d().isModalShowing();
            emEdicao = editando(c.q());
            semTransacao = !c.base.database().inTransaction();
            // Adding the name and saving stores that same insert, which proves it was kept rather
            // than cancelled.
            c.q().fieldByName("NOME").setValue("DORA");
            c.d().B_Grava->click();
        });
        c.tela->B_Novo->click();
        QVERIFY(aberto);
        QVERIFY(emEdicao);
        QVERIFY(semTransacao);
        // The first message shown carries the database's error text.
        QVERIFY(c.perguntas().first().contains("ORA-01400"));
        QCOMPARE(c.nome(10), "DORA/A");
        // Exactly one row was added, so the failed attempt left nothing behind.
        QCOMPARE(c.base.valor("select count(*) from morva_rh.funcionario").toInt(), 3);
    }

    void exitHandlerStopsSaveAndNew()
    {
        Cenario c;
        QVERIFY(c.q().locate("CODIGO", {1}));
        int chamadas = 0;
        // The handler counts its calls, then aborts silently, the way an exit validation that
        // refuses does.
        c.d().edtNome->onExit = [&](QObject*) {
            ++chamadas;
            ui::silentAbort();
        };
        bool aberto = false, devolvido = false, foco = false;
        teste::duranteModal(&c.d(), [&] {
            c.d().edtNome->setFocus();
            c.d().edtNome->selectAll();
            testui::typeText(c.d().edtNome, "RECUSADO");
            // New first leaves the name edit, which fires the handler. Its abort must stop Save
            // and New before anything is stored.
            c.d().B_Novo->click();
            aberto = c.d().isModalShowing();
            // After the abort the handler must still be attached, and focus must still be on the
            // name edit.
            devolvido = bool(c.d().edtNome->onExit);
            foco = QApplication::focusWidget() == c.d().edtNome;
            // Detached so that the Exit below is not stopped again.
            c.d().edtNome->onExit = nullptr;
            c.scripted.messages.answers = {ui::Answer::No};
            c.d().B_Sair->click();
        });
        c.tela->B_Altera->click();
        // Only one call, because the handler was detached before Exit.
        QCOMPARE(chamadas, 1);
        QVERIFY(aberto);
        QVERIFY(devolvido);
        QVERIFY(foco);
        QCOMPARE(c.nome(1), "ANA/A");
    }

    // Columns: whether ExcluiRegistro asks, the retorno passed to it, the scripted answer, and
    // whether the row is deleted.
    void deleting_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("retorno");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        // Without the question, only retorno 6 deletes; 7 and 1 keep the row. With the question,
        // the answer decides: Yes deletes even with retorno 0, and No keeps the row even with
        // retorno 6.
        QTest::newRow("no question, 6") << false << 6 << 0 << true;
        QTest::newRow("no question, 7") << false << 7 << 0 << false;
        QTest::newRow("no question, 1") << false << 1 << 0 << false;
        QTest::newRow("asked, yes") << true << 0 << int(ui::Answer::Yes) << true;
        QTest::newRow("asked, no") << true << 6 << int(ui::Answer::No) << false;
    }
    void deleting()
    {
        QFETCH(bool, ask);
        QFETCH(int, retorno);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        Cenario c;
        QVERIFY(c.q().locate("CODIGO", {2}));
        if (ask)
            c.scripted.messages.answers = {ui::Answer(answer)};
        // Called directly, outside any modal. The question, when asked, goes through the scripted
        // messages.
        c.d().ExcluiRegistro(c.q(), ask, retorno);
        QCOMPARE(c.perguntas(), ask ? QStringList{"Deseja excluir registro?"} : QStringList{});
        QCOMPARE(c.nome(2).isEmpty(), deleted);
        // Whichever way it ends, no cached updates remain on the query.
        QVERIFY(!c.q().updatesPending());
    }

    void translatedMessages()
    {
        Cenario c;
        // Once the form exists, its translator must be linked to a dispatcher.
        auto* dispatcher = c.d().siLang_F_DetailGrid5->dispatcher();
        QVERIFY(dispatcher);
        const QStringList esperado[3] = {
            {"Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?"},
            {"Desea borrar el registro?", "Desea gravar el registro?"},
            {"Do you delete record?", "Do you save record?"}};
        // Languages are numbered 1 to 3, and the rows of esperado follow that order: Portuguese,
        // Spanish, English.
        for (int lingua = 1; lingua <= 3; ++lingua) {
            dispatcher->setActiveLanguage(lingua);
            QCOMPARE(c.d().siLang_F_DetailGrid5->message("IDS_0"), esperado[lingua - 1][0]);
            QCOMPARE(c.d().siLang_F_DetailGrid5->message("IDS_1"), esperado[lingua - 1][1]);
        }
        // Back to language 1, so later tests see the Portuguese texts.
        dispatcher->setActiveLanguage(1);
    }

    // A fault at every store call of an action: the error reaches the handler, nothing is
    // half-committed, the window stays open in edit state, and a retry succeeds.
    void faultAtEveryStoreCall_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("save") << "save";
        QTest::newRow("save and new") << "save and new";
        QTest::newRow("delete") << "delete";
    }
    // Each run fails one more store call, until a run whose action never reaches call n.
    void faultAtEveryStoreCall()
    {
        QFETCH(QString, action);
        int falhas = 0;
        // Arms the fault for call n, with n = 1, 2 and so on. The loop ends at the first run where
        // the fault never fires, so each store call of the action has failed exactly once.
        for (int n = 1;; ++n) {
            // A fresh scenario for each n, so every failure starts from the same two rows.
            Cenario c;
            bool disparou = false, aberto = false, emEdicao = false, semTransacao = false;
            QString antes, depoisDaFalha;
            if (action == "delete") {
                QVERIFY(c.q().locate("CODIGO", {2}));
                db::faults::failNthCall(n);
                bool erro = false;
                try {
                    // Retorno 6 without the question deletes, as in the deleting rows.
                    c.d().ExcluiRegistro(c.q(), false, 6);
                } catch (const db::Error& e) {
                    erro = e.message().contains("ORA-03113");
                }
                disparou = db::faults::fired();
                db::faults::disarm();
                // A db::Error carrying the injected fault's text reaches the caller exactly when
                // the fault fired.
                QCOMPARE(erro, disparou);
                if (disparou) {
                    QCOMPARE(c.nome(2), "BRUNO/A");
                    QVERIFY(!c.base.database().inTransaction());
                    QVERIFY(!c.q().updatesPending());
                    QVERIFY(c.q().locate("CODIGO", {2})); // back in the browse query
                    // The retry, with no fault armed, completes the deletion.
                    c.d().ExcluiRegistro(c.q(), false, 6);
                }
                // Whether or not the fault fired, employee 2 is gone by the end.
                QCOMPARE(c.nome(2), QString());
            } else {
                const bool novo = action == "save and new";
                if (!novo)
                    QVERIFY(c.q().locate("CODIGO", {1}));
                teste::duranteModal(&c.d(), [&] {
                    if (novo)
                        c.q().fieldByName("CODIGO").setValue(10);
                    c.q().fieldByName("NOME").setValue("NOVO");
                    // Status D sets a stored retry apart from the original status A.
                    c.q().fieldByName("SITUACAO").setValue("D");
                    // Armed just before the click, so the calls counted belong to the action
                    // itself.
                    db::faults::failNthCall(n);
                    (novo ? c.d().B_Novo : c.d().B_Grava)->click();
                    disparou = db::faults::fired();
                    db::faults::disarm();
                    aberto = c.d().isModalShowing();
                    emEdicao = editando(c.q());
                    semTransacao = !c.base.database().inTransaction();
                    // Read straight from the table after the failure: empty for the new row, the
                    // unchanged ANA/A for the edit.
                    depoisDaFalha = c.nome(novo ? 10 : 1);
                    if (disparou)
                        (novo ? c.d().B_Novo : c.d().B_Grava)->click(); // the retry
                    // Closes the form if the action left it open, answering No to any question
                    // about an unsaved record.
                    if (c.d().isModalShowing()) {
                        c.scripted.messages.answers = {ui::Answer::No};
                        c.d().B_Sair->click();
                    }
                });
                (novo ? c.tela->B_Novo : c.tela->B_Altera)->click();
                if (disparou) {
                    QVERIFY(aberto);
                    QVERIFY(emEdicao);
                    QVERIFY(semTransacao);
                    QCOMPARE(depoisDaFalha, novo ? QString() : QStringLiteral("ANA/A"));
                }
                // Whether the save happened at once or on the retry, the table ends with NOVO/D.
                QCOMPARE(c.nome(novo ? 10 : 1), "NOVO/D");
            }
            // A run where the fault never fired means n has passed the action's last store call.
            if (!disparou)
                break;
            ++falhas;
            if (action != "delete") // the handler's error dialog
                QVERIFY2(c.perguntas().join('\n').contains("ORA-03113"),
                         qPrintable(c.perguntas().join('\n')));
        }
        qInfo("%s: a fault at each of %d store calls", qPrintable(action), falhas);
        // At least three store calls of each action were failed once each.
        QVERIFY(falhas >= 3);
    }
};

QTEST_MAIN(TestDetailGrid5)
#include "test_detail_grid5.moc"
