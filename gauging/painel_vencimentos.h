#pragma once
// The register's vehicles counted by the urgency of their next gauging, as its "Próxima Ação"
// picture paints them: overdue (red), due soon (amber), in order (green). Each count is a flat
// button that keeps the list to those vehicles; a second click lets the list go whole again.
#include "gauging_core/afericao_consulta.h"
#include "platform/ui/fwd.h"

#include <functional>
#include <optional>

class QWidget;

namespace ui {
class Form;
}

class PainelVencimentos {
public:
    // Adds the label and the three buttons to the screen (components lblVencimentos,
    // btnVencidas, btnAVencer, btnEmDia) inside pai, at design position left, top.
    PainelVencimentos(ui::Form& tela, QWidget* pai, int left, int top);

    ui::Label* lblVencimentos;
    ui::SpeedButton* btnVencidas;
    ui::SpeedButton* btnAVencer;
    ui::SpeedButton* btnEmDia;

    ui::SpeedButton* botao(morva::gauging::Urgencia u) const;
    void mostra(const morva::gauging::Contagem& contagem);
    // The urgency the list is kept to; none when it lists everything.
    std::optional<morva::gauging::Urgencia> escolhida() const { return m_escolhida; }
    void limpa();

    // A count was clicked: the urgency chosen, or none when the click let it go.
    std::function<void(std::optional<morva::gauging::Urgencia>)> onEscolha;

private:
    void clicado(morva::gauging::Urgencia u);
    std::optional<morva::gauging::Urgencia> m_escolhida;
};
