#pragma once
#include <QPointer>
// U_Erro: the module-wide error dialog. Its Translate is the handler of every exception that
// escapes an event handler of the module's windows: an ordinary error is translated by the
// database and shown; an accounting-integration error ("CTB_ONLINE") records, lists and clears
// the accounting inconsistencies instead. A failure of the handler's own database calls is
// shown in the same dialog, raw, so nothing escapes into the host's event loop.
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

#include <exception>

class QLabel;
class QPlainTextEdit;

namespace morva::dialogs {
class MenuKeys;
}

class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* owner = nullptr);

    void Translate(QObject* Sender, const std::exception& E);
    void Translate(const std::exception& E) { Translate(nullptr, E); }

    QPlainTextEdit* Memo1;
    ui::SpeedButton* SpeedButton1;
    QLabel* Image1;
    QLabel* Image2;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Copiarinformaestcnicas1;
    ui::MenuItem* Fechar1;

    void SpeedButton1Click(QObject* Sender);
    void Copiarinformaestcnicas1Click(QObject* Sender);

    // The raw message of the last error shown.
    QString mensagemTecnica() const { return sMensagemTecnica; }

private:
    void contabil();
    // Shows a text in the dialog as it is; the technical message goes with it.
    void mostra(const QString& texto, const QString& tecnica);
    // Grows the box for a long message.
    void ajustaAltura(const QString& texto);

    QString sMensagemTecnica;
    morva::dialogs::MenuKeys* m_keys;
};

extern QPointer<TF_Erro> F_Erro;
