#pragma once
#include <QPointer>
// C_PesquisaGlobal5: the lookup dialog F_PesquisaGlobal5, the one the gauging screens call.
// Open wraps the caller's statement in an inline view with clause markers (and a first order
// when OrderField is given), hides ROWID, lets the user narrow the rows with a typed search and
// re-sort them by a title click, and returns one column of the chosen row (Null on cancel).
// A search that finds exactly one row accepts it at once.
#include "dialogs/pesquisa_form.h"

class TF_PesquisaGlobal5 : public morva::dialogs::PesquisaForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    // One lookup; ResultField, DefaultField and DefaultOperator are 1-based.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    ui::SpeedButton* B_Localiza;
    int Tag = 0;

    void QueryAfterOpen();
    void FormShow(QObject* Sender);
    void Word_SearchChange(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);

protected:
    void search() override;
};

extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
