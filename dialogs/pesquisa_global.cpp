#include "dialogs/pesquisa_global.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : QDialog(parent)
{
    setObjectName("F_PesquisaGlobal");
    setWindowTitle(QStringLiteral("Pesquisa "));
}
