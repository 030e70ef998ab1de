#include "dialogs/erro.h"

#include "platform/ui/messages.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent)
{
    setObjectName("F_Erro");
    setWindowTitle(QStringLiteral("Mensagem"));
}

void TF_Erro::Translate(const std::exception& E)
{
    ui::message(QString::fromUtf8(E.what()), ui::Icon::Error);
}
