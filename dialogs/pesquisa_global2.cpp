#include "dialogs/pesquisa_global2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : QDialog(parent)
{
    setObjectName("F_PesquisaGlobal2");
    setWindowTitle(QStringLiteral("Pesquisa "));
}
