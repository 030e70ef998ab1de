#include "dialogs/pesquisa_global5.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : QDialog(parent)
{
    setObjectName("F_PesquisaGlobal5");
    setWindowTitle(QStringLiteral("Pesquisa "));
}
