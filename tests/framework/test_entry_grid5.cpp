// The browse form on the employees' test screen and the real engine: buttons by rights and
// rows, the two sort routines, the filter button with the saved criteria, the print seam, the
// Enter key and the criteria discarded at close.
#include "framework/default_listing.h"
#include "framework/entry_grid5.h"
#include "framework/filtro_global2.h"
#include "framework/preview.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/i18n/form_translator.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/report/report.h"
#include "platform/report/item.h"
#include "platform/report/viewer.h"
#include "platform/ui/banded_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_combo_box.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/speed_button.h"
#include "tests/framework/support_cadastro.h"
#include "tests/support/modal.h"
#include "tests/framework/tela_funcionarios.h"

#include <QApplication>
#include <QTest>

using morva::framework::PedidoListagem;

namespace {

// Marker lines that the screen puts into the browse SQL. The order clause follows kO, and a later
// sort replaces it instead of adding another marker.
const QString kW = QStringLiteral("/* Clausula WHERE */");
const QString kO = QStringLiteral("/* Clausula ORDER BY */");

struct Cenario {
    teste::BaseCadastro base;
    ui::ScriptedServices scripted;
    TF_Funcionarios* tela = nullptr;

    // With comLinhas false the table stays empty, for the button states when there are no rows.
    explicit Cenario(bool comLinhas = true)
    {
        if (comLinhas) {
            base.funcionario(1, "ANA", QDate(2020, 1, 10));
            // Bruno has status D, so a filter on status A leaves him out.
            base.funcionario(2, "BRUNO", QDate(2021, 6, 1), "D");
            base.funcionario(3, "CARLA", QDate(2023, 3, 5));
        }
    }
    // Kept apart from construction, so a test can set rights before the form reads them.
    void mostra()
    {
        tela = ui::createForm<TF_Funcionarios>().release();
        tela->show();
    }
    ~Cenario()
    {
        if (tela)
            tela->free();
    }
    db::Query& q() { return *tela->MainTable; }
    // Walks the query from first to end, which leaves its current row past the last one.
    QList<qint64> codigos()
    {
        QList<qint64> r;
        for (q().first(); !q().eof(); q().next())
            r << q().fieldByName("CODIGO").asInteger();
        return r;
    }
};

// Appends and posts one criterion row. Only range operators such as ENTRE use v2.
void acrescenta(db::Query& criterios, const QString& campo, const QString& op, const QString& v1,
                const QString& v2 = {})
{
    criterios.append();
    criterios.fieldByName("CAMPO").setValue(campo);
    criterios.fieldByName("OPERADOR").setValue(op);
    criterios.fieldByName("VALOR1").setValue(v1);
    criterios.fieldByName("VALOR2").setValue(v2);
    criterios.post();
}

} // namespace

class TestEntryGrid5 : public QObject {
    Q_OBJECT
    // The module's dispatcher, before any form links its translator to it.
    i18n::LanguageDispatcher m_dispatcher;

private slots:
    void buttonsByRights_data()
    {
        QTest::addColumn<QVariant>("noInsert");
        QTest::addColumn<QVariant>("noDelete");
        QTest::addColumn<bool>("rows");
        QTest::newRow("every right") << QVariant(0) << QVariant(0) << true;
        // A null grant and a 2 both count as granted: only 1 takes the right away, since the
        // checks compare toInt() with 1.
        QTest::newRow("null grants") << QVariant() << QVariant() << true;
        QTest::newRow("2 grants") << QVariant(2) << QVariant(2) << true;
        QTest::newRow("no insert") << QVariant(1) << QVariant(0) << true;
        QTest::newRow("no delete") << QVariant(0) << QVariant(1) << true;
        QTest::newRow("no delete, empty") << QVariant(0) << QVariant(1) << false;
        QTest::newRow("empty") << QVariant(0) << QVariant(0) << false;
    }
    void buttonsByRights()
    {
        QFETCH(QVariant, noInsert);
        QFETCH(QVariant, noDelete);
        QFETCH(bool, rows);
        Cenario c(rows);
        c.base.direitos(noInsert, 0, noDelete);
        c.mostra();
        const bool insere = noInsert.toInt() != 1;
        const bool exclui = noDelete.toInt() != 1;
        QCOMPARE(c.tela->B_Novo->isEnabled(), insere);
        QCOMPARE(c.tela->Novo1->isEnabled(), insere);
        // Altera and Print depend only on whether rows exist, never on rights.
        QCOMPARE(c.tela->B_Altera->isEnabled(), rows);
        QCOMPARE(c.tela->Altera1->isEnabled(), rows);
        QCOMPARE(c.tela->B_Exclui->isEnabled(), rows && exclui);
        QCOMPARE(c.tela->Exclui1->isEnabled(), rows && exclui);
        QCOMPARE(c.tela->B_Print->isEnabled(), rows);
        QCOMPARE(c.tela->Imprime1->isEnabled(), rows);
        // Find, Filter and Exit stay enabled in every row, even with an empty table.
        for (auto* b : {c.tela->B_Localiza, c.tela->B_Filtro, c.tela->B_Sair})
            QVERIFY(b->isEnabled());
        for (auto* i : {c.tela->Filtro1, c.tela->Sair1})
            QVERIFY(i->isEnabled());
    }

    void sortByTitle()
    {
        Cenario c;
        c.mostra();
        // A plain select without markers, using the aliases the grid columns expect. The first
        // sort adds kW, kO and the order line after the two select lines.
        c.q().setSql({"select codigo_funcionario codigo, nome, situacao, data_admissao admissao",
                      "  from morva_rh.funcionario"});
        // Column 1 is NOME, so the order line names it.
        c.tela->grdLista->onTitleClick(1);
        QCOMPARE(c.q().sql().mid(2), (QStringList{kW, kO, "ORDER BY \"NOME\""}));
        QCOMPARE(c.codigos(), (QList<qint64>{1, 2, 3}));
        c.tela->grdLista->onTitleClick(0);
        QCOMPARE(c.q().sql().mid(2), (QStringList{kW, kO, "ORDER BY \"CODIGO\""}));
        // One wait-then-default pair of cursors for each sort.
        QCOMPARE(c.scripted.cursor.history,
                 (QList<ui::Cursor>{ui::Cursor::SqlWait, ui::Cursor::Default, ui::Cursor::SqlWait,
                                    ui::Cursor::Default}));
    }

    void sortGridView_data()
    {
        QTest::addColumn<int>("indicator");
        QTest::addColumn<QString>("direction");
        // Each row gives the indicator before the first click and the direction that click takes.
        // Ascending flips to DESC; descending or no order gives ASC.
        QTest::newRow("ascending") << int(ui::SortOrder::Ascending) << "DESC";
        QTest::newRow("descending") << int(ui::SortOrder::Descending) << "ASC";
        QTest::newRow("unsorted") << int(ui::SortOrder::None) << "ASC";
    }
    void sortGridView()
    {
        QFETCH(int, indicator);
        QFETCH(QString, direction);
        Cenario c;
        c.mostra();
        auto* view = c.tela->add<ui::BandedGrid>("cxGridView", c.tela);
        view->setDataSource(c.tela->DS_MainTable);
        view->setColumns({{"Código", "CODIGO", 60, 0}, {"Nome", "NOME", 100, 0}});
        view->setSortOrder(1, ui::SortOrder(indicator));
        // The view shows the order taken, so each further click reverses it.
        for (int vez = 0; vez < 3; ++vez) {
            // Fetches all rows, so the view's model is complete before each click.
            while (view->dataModel()->canFetchMore({}))
                view->dataModel()->fetchMore({});
            view->setFocusedColumn(1);
            c.tela->CliqueTituloCxGrid(view, 0); // the argument is not consulted
            QCOMPARE(c.q().sql().last(), "ORDER BY \"NOME\" " + direction);
            QCOMPARE(view->columns()[1].sortOrder,
                     direction == "ASC" ? ui::SortOrder::Ascending : ui::SortOrder::Descending);
            // Only the focused column shows an order; the other column's order is cleared.
            QCOMPARE(view->columns()[0].sortOrder, ui::SortOrder::None);
            direction = direction == "ASC" ? "DESC" : "ASC";
        }
        // After three sorts there is still a single ORDER BY marker.
        QCOMPARE(c.q().sql().count(kO), 1);
    }

    void filterKeepsCriteria()
    {
        Cenario c;
        c.mostra();
        // Accepted: the browse query is filtered and the criteria come back to the screen.
        teste::duranteModal([&] { return c.tela->F_FiltroGlobal2; }, [&] {
            auto& q = *c.tela->F_FiltroGlobal2->Q_Criterio;
            QVERIFY(q.isEmpty());
            acrescenta(q, "SITUACAO", "IGUAL", "A");
            acrescenta(q, "NOME", "INICIADO", "C");
            c.tela->F_FiltroGlobal2->B_OK->click();
        });
        c.tela->B_Filtro->click();
        // The filter form is freed once it returns.
        QVERIFY(!c.tela->F_FiltroGlobal2);
        // Only Carla has status A and a name starting with C.
        QCOMPARE(c.codigos(), QList<qint64>{3});
        QCOMPARE(c.tela->Q_Criterio_Filtro2->recordCount(), 2);
        // The filter keeps the order clause as the last line, with the default CODIGO order.
        QCOMPARE(c.q().sql().mid(c.q().sql().size() - 2), (QStringList{kO, "ORDER BY \"CODIGO\""}));

        // Cancel: both the query and the saved criteria stay.
        const QStringList comando = c.q().sql();
        teste::duranteModal([&] { return c.tela->F_FiltroGlobal2; }, [&] {
            auto& q = *c.tela->F_FiltroGlobal2->Q_Criterio;
            QCOMPARE(q.recordCount(), 2);
            q.first();
            QCOMPARE(q.fieldByName("CAMPO").asString(), "SITUACAO");
            // This extra row, added before Cancel, is not copied back to the saved criteria.
            acrescenta(q, "CODIGO", "IGUAL", "1");
            c.tela->F_FiltroGlobal2->B_Cancela->click();
        });
        c.tela->B_Filtro->click();
        QCOMPARE(c.q().sql(), comando);
        QCOMPARE(c.tela->Q_Criterio_Filtro2->recordCount(), 2);

        // Refused: the error message, and neither the query nor the criteria change.
        teste::duranteModal([&] { return c.tela->F_FiltroGlobal2; }, [&] {
            // A value that cannot pass as a code makes the filter refuse the criteria.
            acrescenta(*c.tela->F_FiltroGlobal2->Q_Criterio, "CODIGO", "IGUAL", "1 OR 1=1");
            c.tela->F_FiltroGlobal2->B_OK->click();
        });
        c.tela->B_Filtro->click();
        QCOMPARE(c.scripted.messages.shown.last().text, "Erro no Critério de Seleção!");
        QCOMPARE(int(c.scripted.messages.shown.last().icon), int(ui::Icon::Error));
        QCOMPARE(c.q().sql(), comando);
        QCOMPARE(c.tela->Q_Criterio_Filtro2->recordCount(), 2);

        // An unreadable date: its message, then a silent stop (no error after it).
        teste::duranteModal([&] { return c.tela->F_FiltroGlobal2; }, [&] {
            // The second date cannot be read.
            acrescenta(*c.tela->F_FiltroGlobal2->Q_Criterio, "ADMISSAO", "ENTRE", "1/1/2020", "x");
            c.tela->F_FiltroGlobal2->B_OK->click();
        });
        const int antes = int(c.scripted.messages.shown.size());
        c.tela->B_Filtro->click();
        // Exactly one new message appears: the date message, with no error dialog after it.
        QCOMPARE(c.scripted.messages.shown.size(), antes + 1);
        QCOMPARE(c.scripted.messages.shown.last().text, "Data Inválida!\n\rFormato válido : DD/MM/AAAA");
        QVERIFY(!c.tela->F_FiltroGlobal2);
        QCOMPARE(c.q().sql(), comando);

        // Closing the screen discards the criteria; the next show starts with none.
        c.tela->close();
        // Closing the screen deactivates the saved criteria query.
        QVERIFY(!c.tela->Q_Criterio_Filtro2->active());
        c.tela->show();
        QVERIFY(c.tela->Q_Criterio_Filtro2->isEmpty());
    }

    void filterEditingAids()
    {
        Cenario c;
        c.mostra();
        // Created directly, with the screen as parent, instead of through B_Filtro.
        auto* f = ui::createForm<TF_FiltroGlobal2>(c.tela).release();
        teste::duranteModal(f, [&] {
            auto& q = *f->Q_Criterio;
            q.append();
            // A new criterion defaults to connector E, operator IGUAL and field CODIGO.
            QCOMPARE(q.fieldByName("CONECTOR").asString(), "E");
            QCOMPARE(q.fieldByName("OPERADOR").asString(), "IGUAL");
            QCOMPARE(q.fieldByName("CAMPO").asString(), "CODIGO");
            q.fieldByName("VALOR1").setValue("a");
            q.fieldByName("VALOR2").setValue("b");
            // Choosing NULO clears both values. processEvents lets the combo's change reach the
            // record.
            f->DBComboBox2->setCurrentText("NULO");
            QApplication::processEvents();
            QCOMPARE(q.fieldByName("VALOR1").asString(), "");
            QCOMPARE(q.fieldByName("VALOR2").asString(), "");
            // With NULO the first value is read-only and shows the forbidden cursor. ENTRE opens
            // both values, and IGUAL locks the second one again.
            f->DBEdit1Click(f->DBEdit1);
            QVERIFY(f->DBEdit1->isReadOnly());
            QCOMPARE(f->DBEdit1->cursor().shape(), Qt::ForbiddenCursor);
            f->DBComboBox2->setCurrentText("ENTRE");
            f->DBEdit1Click(f->DBEdit1);
            f->DBEdit2Click(f->DBEdit2);
            QVERIFY(!f->DBEdit1->isReadOnly());
            QVERIFY(!f->DBEdit2->isReadOnly());
            QCOMPARE(f->DBEdit2->cursor().shape(), Qt::IBeamCursor);
            f->DBComboBox2->setCurrentText("IGUAL");
            f->DBEdit2Click(f->DBEdit2);
            QVERIFY(f->DBEdit2->isReadOnly());
            f->B_Cancela->click();
        });
        // Filtro runs the form modally and returns after Cancel with OK false.
        f->Filtro(c.q());
        QVERIFY(!f->OK);
        // The operator list holds 12 entries after the run.
        QCOMPARE(f->DBComboBox2->count(), 12);
        f->free();
    }

    void printThroughTheSeam()
    {
        Cenario c;
        c.mostra();
        QList<PedidoListagem> pedidos;
        // Replaces the default listing with a recorder, so each print is captured as a request
        // instead of opening a preview.
        morva::framework::defineListagemPadrao([&](const PedidoListagem& p) { pedidos << p; });
        // With neither a grid nor a banded view, printing sends no request.
        c.tela->Grid = nullptr;
        c.tela->B_PrintClick(c.tela->B_Print);
        QVERIFY(pedidos.isEmpty());

        auto* view = c.tela->add<ui::BandedGrid>("cxGridBand", c.tela);
        // With only the banded view set, that view is sent, typed as BandedView.
        c.tela->cxGridBandTV = view;
        c.tela->B_PrintClick(c.tela->B_Print);
        // With Grid set, the menu item prints the plain grid.
        c.tela->Grid = c.tela->grdLista;
        c.tela->Imprime1->click();
        auto* dispatcher = c.tela->siLang_F_EntryGrid5->dispatcher();
        // In language 3 the title becomes "ReportFuncionários".
        dispatcher->setActiveLanguage(3);
        c.tela->B_Print->click();
        dispatcher->setActiveLanguage(1);
        // Clearing the seam brings back the default listing for later tests.
        morva::framework::defineListagemPadrao({});

        QCOMPARE(pedidos.size(), 3);
        QCOMPARE(pedidos[0].grade, view);
        QCOMPARE(int(pedidos[0].tipo), int(PedidoListagem::Grade::BandedView));
        QCOMPARE(pedidos[0].titulo, "Listagem Funcionários");
        QCOMPARE(pedidos[1].grade, c.tela->grdLista);
        QCOMPARE(pedidos[2].titulo, "ReportFuncionários");
    }

    // Without a replacement, Print previews TF_Listagem5 built from the grid: the title and one
    // caption per grid column, freed when the preview closes.
    void printPreviewsTheListing()
    {
        Cenario c;
        c.mostra();
        QString titulo;
        QStringList legendas;
        // The preview is found as the active modal widget, because no field holds it.
        teste::duranteModal([] { return qobject_cast<ui::Form*>(QApplication::activeModalWidget()); }, [&] {
            auto* preview = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
            QVERIFY(preview);
            report::Report* r = preview->ppViewer1->report();
            QVERIFY(r);
            // Collects the title label and every column-header item from the report's bands.
            for (const auto& band : r->bands())
                for (const auto& item : band->items()) {
                    if (item->name() == "QRLabel1")
                        titulo = item->caption;
                    if (band->kind() == report::BandKind::ColumnHeader)
                        legendas << item->caption;
                }
            // Esc closes the preview, which frees it; the check after printing finds no modal
            // left.
            QTest::keyClick(preview, Qt::Key_Escape);
        });
        c.tela->B_Print->click();
        QCOMPARE(titulo, "Listagem Funcionários");
        // One header caption for each grid column.
        QCOMPARE(legendas.size(), c.tela->grdLista->model()->columnCount());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void enterKey()
    {
        Cenario c;
        c.mostra();
        // Key preview is off, so the test calls FormKeyPress directly instead of relying on the
        // form to see the key.
        QVERIFY(!c.tela->keyPreview());
        c.tela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.tela));
        c.tela->grdLista->setFocus();
        QTRY_VERIFY(c.tela->grdLista->hasFocus());
        c.tela->grdLista->setSelectedIndex(3);
        // Character 13 is the carriage return that Enter sends.
        QChar key(13);
        c.tela->FormKeyPress(c.tela, key);
        // Enter moves the grid's selected index from 3 to 0.
        QCOMPARE(c.tela->grdLista->selectedIndex(), 0);
        // The key is not swallowed: it still holds 13 after the handler.
        QCOMPARE(key, QChar(13));
    }
};

QTEST_MAIN(TestEntryGrid5)
#include "test_entry_grid5.moc"
