#include "framework/default_listing.h"

namespace morva::framework {

namespace {
Listagem& instalada()
{
    static Listagem listagem;
    return listagem;
}
} // namespace

void mostraListagemPadrao(const PedidoListagem& pedido)
{
    if (instalada())
        instalada()(pedido);
}

void defineListagemPadrao(Listagem listagem) { instalada() = std::move(listagem); }

} // namespace morva::framework
