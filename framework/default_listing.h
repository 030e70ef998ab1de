#pragma once
// The seam through which a browse form prints its default listing: TF_Listagem5 built with the
// CriaRelatorio that matches the grid, previewed, then freed. Tests replace it to see the
// request; morva-host listing replaces it to write the same listing to a PDF file.
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TF_Listagem5;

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

// TF_Listagem5 built from the request's grid with the matching CriaRelatorio, titled.
std::unique_ptr<TF_Listagem5> criaListagem(const PedidoListagem& pedido);
// A listing that writes the report to a PDF file instead of previewing it; a file that cannot
// be written throws std::runtime_error. The rows of a grid over a query are read again, forward
// only, so that the file's length does not weigh on memory; linhas, when given, receives the
// rows written.
Listagem listagemEmPdf(const QString& caminho, int* linhas = nullptr);

} // namespace morva::framework
