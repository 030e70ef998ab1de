#include "framework/default_listing.h"

#include "framework/listagem5.h"
#include "platform/ui/banded_grid.h"
#include "platform/ui/db_grid.h"

#include <QTableView>

#include <memory>

namespace morva::framework {

namespace {
Listagem& instalada()
{
    static Listagem listagem;
    return listagem;
}

// The listing previewed; the report is freed however the preview ends.
void listagemDoRelatorio(const PedidoListagem& pedido)
{
    criaListagem(pedido)->Preview(pedido.grade ? pedido.grade->window() : nullptr);
}
} // namespace

std::unique_ptr<TF_Listagem5> criaListagem(const PedidoListagem& pedido)
{
    auto relatorio = std::make_unique<TF_Listagem5>();
    switch (pedido.tipo) {
    case PedidoListagem::Grade::Grid:
        relatorio->CriaRelatorio(static_cast<ui::DBGrid*>(pedido.grade));
        break;
    case PedidoListagem::Grade::TableView:
        relatorio->CriaRelatorio(static_cast<QTableView*>(pedido.grade));
        break;
    case PedidoListagem::Grade::BandedView:
        relatorio->CriaRelatorio(static_cast<ui::BandedGrid*>(pedido.grade));
        break;
    }
    relatorio->QRLabel1->caption = pedido.titulo;
    return relatorio;
}

Listagem listagemEmPdf(const QString& caminho)
{
    return [caminho](const PedidoListagem& pedido) { criaListagem(pedido)->SaveToPdf(caminho); };
}

void mostraListagemPadrao(const PedidoListagem& pedido)
{
    if (!pedido.grade)
        return;
    if (instalada())
        instalada()(pedido);
    else
        listagemDoRelatorio(pedido);
}

void defineListagemPadrao(Listagem listagem) { instalada() = std::move(listagem); }

} // namespace morva::framework
