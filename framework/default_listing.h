#pragma once
// The seam through which a browse form prints its default listing. The listing report
// (TF_Listagem5 and its CriaRelatorio for a data grid, a table view or a banded view) plugs in
// here: until it is set, printing shows nothing.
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
// The report layer installs its listing here (an empty function removes it).
void defineListagemPadrao(Listagem listagem);

} // namespace morva::framework
