#include "tests/support/modal.h"

#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace teste {

namespace {

int geracao = 0;

struct Espera {
    int geracao = 0;
    std::function<ui::Form*()> alvo;
    std::function<void()> acao;
    QElapsedTimer relogio;
    bool feito = false;
    // The form acted on. Once the action ran, alvo is never called again: what it reads may
    // belong to a test that has ended.
    QPointer<ui::Form> form;
};

void fecha(ui::Form* f)
{
    if (auto* s = dynamic_cast<ui::ScriptedMessages*>(ui::services().messages))
        s->answers = {ui::Answer::No};
    f->close();
}

void passo(std::shared_ptr<Espera> e)
{
    if (e->geracao != geracao)
        return;
    if (!e->feito) {
        ui::Form* f = e->alvo();
        if (f && f->isModalShowing() && f->isActiveWindow()) {
            e->feito = true;
            e->form = f;
            QApplication::processEvents();
            e->acao();
        } else if (f && e->relogio.elapsed() > 5000 && f->isModalShowing()) {
            fecha(f);
        }
    } else if (e->form && e->relogio.elapsed() > 5000 && e->form->isModalShowing()) {
        fecha(e->form);
    }
    const bool aberto = e->form && e->form->isModalShowing();
    if (e->relogio.elapsed() < 10000 && (!e->feito || aberto))
        QTimer::singleShot(20, [e] { passo(e); });
}

} // namespace

void duranteModal(std::function<ui::Form*()> alvo, std::function<void()> acao)
{
    auto e = std::make_shared<Espera>();
    e->geracao = geracao;
    e->alvo = std::move(alvo);
    e->acao = std::move(acao);
    e->relogio.start();
    QTimer::singleShot(0, [e] { passo(e); });
}

void encerraEsperas() { ++geracao; }

void duranteModal(ui::Form* form, std::function<void()> acao)
{
    // The form may go before the wait ends (a failed check ends the test early).
    duranteModal([alvo = QPointer<ui::Form>(form)] { return alvo.data(); }, std::move(acao));
}

} // namespace teste
