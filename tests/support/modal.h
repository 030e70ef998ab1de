#pragma once
// Acting on a form while it is shown modally: the action runs once the form is showing and
// active; if the form is still open a few seconds later it is closed (answering No to any
// question), so a failed check cannot hang the test.
#include "platform/ui/fwd.h"
#include <functional>

namespace teste {

void duranteModal(ui::Form* form, std::function<void()> acao);
// For a form that does not exist yet: alvo finds it once it does.
void duranteModal(std::function<ui::Form*()> alvo, std::function<void()> acao);

// Drops every wait still pending; call when a test ends, before its forms go.
void encerraEsperas();

} // namespace teste
