// The gallery's real screens: the register, its detail screen, the vehicle lookup, the error
// dialog, the history windows and the temperature chart, opened on a demo database as the module opens them, and drawn to PNG. Dialogs that
// run modally are drawn from a timer once they show, then closed as a user closes them.
#include "bench/gallery.h"

#include "database/routines/server.h"
#include "dialogs/erro.h"
#include "dialogs/pesquisa_global5.h"
#include "gauging/afericao_temperatura_veicular.h"
#include "gauging/afericao_temperatura_veicular_detalhe.h"
#include "gauging/afericoes_excluidas.h"
#include "gauging/grafico_temperatura_tela.h"
#include "gauging/historico_afericao.h"
#include "gauging/painel_vencimentos.h"
#include "platform/ui/popup_menu.h"
#include "platform/config/settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/data/formats.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/speed_button.h"
#include "suite/sql_vocabulary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

namespace {


void exec(const QString& sql)
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(sql);
    q.execSQL();
}

// Draws the form found by alvo once it shows modally, then closes it with fecha. A form that
// never shows ends the wait after ten seconds, with nothing drawn.
void desenhaModal(std::function<ui::Form*()> alvo, const QString& out, bool& salvo,
                  std::function<void(ui::Form*)> fecha)
{
    auto* espera = new QTimer(qApp);
    espera->setInterval(50);
    QElapsedTimer relogio;
    relogio.start();
    QObject::connect(espera, &QTimer::timeout, espera, [=, &salvo] {
        ui::Form* f = alvo();
        if (f && f->isModalShowing() && f->isVisible()) {
            espera->stop();
            salvo = savePicture(f, out);
            fecha(f);
            espera->deleteLater();
        } else if (relogio.elapsed() > 10000) {
            espera->deleteLater();
            espera->stop();
            std::fprintf(stderr, "morva-gallery: the dialog never showed\n");
        }
    });
    espera->start();
}

// The rows the screen lists: every gauging of the company, so that the first page shows each
// urgency colour of the next action.
TF_AfericaoTemperaturaVeicular* abreRegistro()
{
    auto* tela = ui::createForm<TF_AfericaoTemperaturaVeicular>().release();
    tela->show();
    tela->activateWindow();
    if (!QTest::qWaitForWindowExposed(tela))
        std::fprintf(stderr, "morva-gallery: the register was never exposed\n");
    tela->rdgAfericoes->click(0);
    return tela;
}

// A gauging whose vehicle temperature passes one band and fails another, so that the detail
// screen shows both a green and a red result.
bool vaiParaAfericaoComResultados(TF_AfericaoTemperaturaVeicular& tela)
{
    db::Query& q = *tela.MainTable;
    for (q.first(); !q.eof(); q.next()) {
        const QString status = q.fieldByName(QStringLiteral("STATUS")).asString();
        if (!q.fieldByName(QStringLiteral("TEMPERATURA_VEICULO")).isNull()
            && status.startsWith(QStringLiteral("Aprovado Resfriado")))
            return true;
    }
    return false;
}

// A database error as the module meets it: a vehicle that has gaugings cannot be deleted.
db::Error erroDoBanco()
{
    try {
        exec(QStringLiteral("delete from morva_fro.equipamento where codigo_equipamento = "
                            "(select min(codigo_equipamento) from morva_fro.equipamento_ctl_temperatura)"));
    } catch (const db::Error& e) {
        return e;
    }
    throw std::runtime_error("the vehicle was deleted: no error to show");
}

int desenha(const QString& screen, const QString& out)
{
    bool salvo = false;
    TF_AfericaoTemperaturaVeicular* tela = nullptr;
    struct Libera {
        TF_AfericaoTemperaturaVeicular*& tela;
        ~Libera()
        {
            if (tela)
                tela->free();
        }
    } libera{tela};

    if (screen == QLatin1String("register")) {
        tela = abreRegistro();
        salvo = savePicture(tela, out);
    } else if (screen == QLatin1String("due")) {
        // The latest gauging of each vehicle, kept to the overdue ones by their count.
        tela = abreRegistro();
        tela->rdgAfericoes->click(1);
        tela->Vencimentos()->btnVencidas->click();
        salvo = savePicture(tela, out);
    } else if (screen == QLatin1String("detail")) {
        tela = abreRegistro();
        if (!vaiParaAfericaoComResultados(*tela)) {
            std::fprintf(stderr, "morva-gallery: no gauging with results to show\n");
            return 1;
        }
        desenhaModal([tela] { return tela->Detalhe(); }, out, salvo,
                     [](ui::Form* f) { static_cast<TF_AfericaoTemperaturaVeicularDetalhe*>(f)->B_Sair->click(); });
        tela->B_Altera->click();
    } else if (screen == QLatin1String("lookup")) {
        tela = abreRegistro();
        desenhaModal([] { return F_PesquisaGlobal5; }, out, salvo, [](ui::Form* f) { f->close(); });
        tela->btnVeiculo->click();
    } else if (screen == QLatin1String("history")) {
        // The first row's history: a correction of both temperatures made on the detail screen
        // (two saves of one opening, shown as one change), then a note added later.
        tela = abreRegistro();
        const QString id = tela->MainTable->fieldByName(QStringLiteral("ID_EQUIPAMENTO_CTL_TEMPERATURA")).asString();
        const QString onde = " where id_equipamento_ctl_temperatura = " + id;
        morva::sql::setProgram(morva::sql::kDataBase, QStringLiteral("morva_afericao"));
        morva::sql::setOpening(morva::sql::kDataBase, QStringLiteral("galeria-1"));
        exec("update morva_fro.equipamento_ctl_temperatura set temperatura_veiculo = temperatura_veiculo + 1" + onde);
        exec("update morva_fro.equipamento_ctl_temperatura set temperatura_termometro = temperatura_veiculo - 0.5,"
             " desvio = 0.5" + onde);
        morva::sql::setOpening(morva::sql::kDataBase, QStringLiteral("galeria-2"));
        exec("update morva_fro.equipamento_ctl_temperatura set observacao = 'Vedação da porta traseira gasta'" + onde);
        morva::sql::setOpening(morva::sql::kDataBase, QString());
        desenhaModal([tela] { return tela->findChild<TF_HistoricoAfericao*>(); }, out, salvo,
                     [](ui::Form* f) { f->close(); });
        tela->Historico1->click();
    } else if (screen == QLatin1String("deleted")) {
        // Two gaugings deleted, seen by a user given the right.
        exec(QStringLiteral("insert into morva.usuario_ve_excluidas (usuario) values ('") + config::userName() + "')");
        morva::sql::setProgram(morva::sql::kDataBase, QStringLiteral("morva_afericao"));
        exec(QStringLiteral("delete from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura in"
                            " (select min(id_equipamento_ctl_temperatura) from morva_fro.equipamento_ctl_temperatura"
                            " where codigo_empresa = 1 and temperatura_veiculo is not null)"));
        exec(QStringLiteral("delete from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura in"
                            " (select max(id_equipamento_ctl_temperatura) from morva_fro.equipamento_ctl_temperatura"
                            " where codigo_empresa = 1)"));
        tela = abreRegistro();
        desenhaModal([tela] { return tela->findChild<TF_AfericoesExcluidas*>(); }, out, salvo,
                     [](ui::Form* f) { f->close(); });
        tela->Excluidas1->click();
    } else if (screen == QLatin1String("chart")) {
        // The chart of the vehicle of company 1 with the most gaugings, from its row.
        tela = abreRegistro();
        db::Query mais;
        mais.setDatabaseName(morva::sql::kDataBase);
        mais.setSqlText(QStringLiteral(
            "select e.numero_placa from morva_fro.equipamento_ctl_temperatura c, morva_fro.equipamento e"
            " where c.codigo_equipamento = e.codigo_equipamento and c.codigo_empresa = 1"
            " group by e.numero_placa order by count(*) desc, e.numero_placa"));
        mais.open();
        if (mais.isEmpty() || !tela->MainTable->locate(QStringLiteral("PLACA"), {mais.field(0).value()})) {
            std::fprintf(stderr, "morva-gallery: no vehicle with gaugings to chart\n");
            return 1;
        }
        desenhaModal([tela] { return tela->findChild<TF_GraficoTemperatura*>(); }, out, salvo,
                     [](ui::Form* f) { f->close(); });
        tela->Grafico1->click();
    } else if (screen == QLatin1String("error")) {
        const db::Error erro = erroDoBanco();
        desenhaModal([] { return F_Erro; }, out, salvo, [](ui::Form* f) { f->close(); });
        F_Erro->Translate(erro);
    }
    return salvo ? 0 : 1;
}

} // namespace

bool isGalleryScreen(const QString& name)
{
    return name == QLatin1String("register") || name == QLatin1String("due") || name == QLatin1String("detail")
        || name == QLatin1String("lookup") || name == QLatin1String("error") || name == QLatin1String("history")
        || name == QLatin1String("deleted") || name == QLatin1String("chart");
}

int galleryScreen(const QString& screen, const QString& database, const QDateTime& now,
                  const QString& out)
{
    try {
        morva::server::registerWithEngine();
        data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        data::formats().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
        // Questions get their first answer; what was asked is reported below.
        ui::ScriptedServices servicos;

        db::Database banco;
        banco.setDatabaseName(morva::sql::kDataBase);
        banco.setDriverName(QStringLiteral("ORACLE"));
        banco.setParams({"SERVER NAME=" + database, "USER NAME=" + config::userName()});
        banco.open();
        db::Session::defaultSession().pinClock(banco.handle(), now);
        morva::sql::openSession(morva::sql::kDataBase, 1, false);

        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
        F_Erro = new TF_Erro();
        const int status = desenha(screen, out);
        for (const ui::ScriptedMessages::Shown& m : servicos.messages.shown)
            std::fprintf(stderr, "morva-gallery: the screen said: %s\n", qPrintable(m.text));
        delete F_Erro;
        F_Erro = nullptr;
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        banco.close();
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morva-gallery: %s\n", e.what());
        return 1;
    }
}
