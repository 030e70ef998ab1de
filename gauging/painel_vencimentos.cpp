/*
 * Puts a caption and three checkable count buttons, one per urgency, on a form and keeps them in
 * step with a single optional choice. kTipos fixes the buttons' order, names, glyphs and wording.
 * mostra rewrites their captions from a Contagem; clicado toggles the choice, re-checks every
 * button from it, then calls onEscolha; limpa drops the choice without calling onEscolha.
 */
#include "gauging/painel_vencimentos.h"

#include "platform/ui/design.h"
#include "platform/ui/form.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"

using morva::gauging::Contagem;
using morva::gauging::Urgencia;

namespace {

struct Tipo {
    Urgencia urgencia;
    const char* nome;
    ui::Glyph glyph;
    const char* singular;
    const char* plural;
    const char* dica;
};

// The order here is the on-screen order from left to right, and it must match botoes in the
// constructor, which is indexed by the same i.
const Tipo kTipos[] = {
    {Urgencia::Vencida, "btnVencidas", ui::Glyph::StatusRed, "vencida", "vencidas",
     "Só os veículos com a aferição vencida (Ctrl+1)"},
    {Urgencia::AVencer, "btnAVencer", ui::Glyph::StatusAmber, "a vencer", "a vencer",
     "Só os veículos com a aferição a vencer (Ctrl+2)"},
    {Urgencia::EmDia, "btnEmDia", ui::Glyph::StatusGreen, "em dia", "em dia",
     "Só os veículos com a aferição em dia (Ctrl+3)"},
};

// Each button's slot width in design units: the buttons are 4 narrower, leaving gaps between them,
// and the label spans all three slots.
constexpr int kLargura = 112;

} // namespace

PainelVencimentos::PainelVencimentos(ui::Form& tela, QWidget* pai, int left, int top)
{
    lblVencimentos = tela.add<ui::Label>(QStringLiteral("lblVencimentos"), QStringLiteral("Próxima aferição"), pai);
    lblVencimentos->setGeometry(ui::scaled(left), ui::scaled(top), ui::scaled(3 * kLargura), ui::scaled(14));
    ui::SpeedButton** botoes[] = {&btnVencidas, &btnAVencer, &btnEmDia};
    for (int i = 0; i < 3; ++i) {
        const Tipo& t = kTipos[i];
        auto* b = tela.add<ui::SpeedButton>(QLatin1String(t.nome), pai);
        b->setup(QString(), QString::fromUtf8(t.dica), t.glyph);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(ui::scaled(16), ui::scaled(16)));
        b->setFixedSize(ui::scaled(kLargura - 4), ui::scaled(30));
        // Each button sits 16 design units below the label's top and i × 112 to the right of left.
        b->move(ui::scaled(left + i * kLargura), ui::scaled(top + 16));
        const Urgencia u = t.urgencia;
        b->onClick = [this, u](QObject*) { clicado(u); };
        *botoes[i] = b;
    }
    // Starts with every count at zero, as an empty Contagem holds zeros.
    mostra({});
}

ui::SpeedButton* PainelVencimentos::botao(Urgencia u) const
{
    switch (u) {
    case Urgencia::Vencida:
        return btnVencidas;
    case Urgencia::AVencer:
        return btnAVencer;
    case Urgencia::EmDia:
        return btnEmDia;
    }
    return nullptr;
}

void PainelVencimentos::mostra(const Contagem& contagem)
{
    for (const Tipo& t : kTipos) {
        const int n = contagem.de(t.urgencia);
        // Only n == 1 picks the singular: 1 vencida, 0 or 2 vencidas; a vencer and em dia read the
        // same either way.
        botao(t.urgencia)->setText(QString::number(n) + ' ' + QString::fromUtf8(n == 1 ? t.singular : t.plural));
    }
}

void PainelVencimentos::limpa()
{
    // onEscolha is not called here, so whoever calls limpa is not told of the change.
    m_escolhida.reset();
    for (const Tipo& t : kTipos)
        botao(t.urgencia)->setChecked(false);
}

void PainelVencimentos::clicado(Urgencia u)
{
    // Clicking the chosen urgency again lets it go, and clicking another replaces it, so at most
    // one button ends up checked.
    if (m_escolhida == u)
        m_escolhida.reset();
    else
        m_escolhida = u;
    // The button's own toggle is not the state: a click always shows the choice it made.
    for (const Tipo& t : kTipos)
        botao(t.urgencia)->setChecked(m_escolhida == t.urgencia);
    // onEscolha is optional; with none set, a click only changes the buttons.
    if (onEscolha)
        onEscolha(m_escolhida);
}
