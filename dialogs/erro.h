#pragma once
// U_Erro: the module-wide error dialog. Its Translate is the handler of every exception that
// escapes an event handler of the module's windows.
#include <QDialog>
#include <exception>

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // Shows the exception's message.
    void Translate(const std::exception& E);
};

extern TF_Erro* F_Erro;
