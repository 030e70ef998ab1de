#include "framework/default_listing.h"

#include "framework/listagem5.h"
#include "platform/db/query.h"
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

Listagem listagemEmPdf(const QString& caminho, int* linhas)
{
    return [caminho, linhas](const PedidoListagem& pedido) {
        std::unique_ptr<db::Query> leitura; // outlives the report that reads it
        const std::unique_ptr<TF_Listagem5> listagem = criaListagem(pedido);
        // The grid keeps every row it has fetched, for the user to scroll back to; the file reads
        // the grid's statement again through a forward-only cursor of its own, which keeps only the
        // page being written. A grid in the middle of an edit or with changes not yet applied
        // shows rows the statement would not give: the file then reads the grid's rows.
        auto* grade = dynamic_cast<db::Query*>(listagem->Report().dataSet);
        if (grade && grade->state() == db::DataSetState::Browse && !grade->updatesPending()) {
            leitura = grade->statementCopy();
            leitura->setUniDirectional(true);
            leitura->open();
            listagem->Report().dataSet = leitura.get();
        }
        const int escritas = listagem->SaveToPdf(caminho);
        if (linhas)
            *linhas = escritas;
    };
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
