#pragma once
// The seam through which a browse form prints its default listing: TF_Listagem5 built with the
// CriaRelatorio that matches the grid, previewed, then freed. Tests replace it to see the request.
#include <QString>
#include <functional>

class QWidget;

namespace morva::framework {

struct PedidoListagem {
    enum class Grade { Grid, TableView, BandedView };
    QWidget* grade = nullptr; // the grid whose columns the listing takes
    Grade tipo = Grade::Grid;
    QString titulo;           // the report's title label
};

using Listagem = std::function<void(const PedidoListagem&)>;

// Builds the listing from the grid and shows its preview; returns when the preview closes.
void mostraListagemPadrao(const PedidoListagem& pedido);
// Replaces the listing (an empty function brings back TF_Listagem5's).
void defineListagemPadrao(Listagem listagem);

} // namespace morva::framework
