#pragma once
#include <QPointer>
// C_PesquisaGlobal2: the lookup dialog F_PesquisaGlobal2. As F_PesquisaGlobal5 without a first
// order, ROWID handling or automatic acceptance; "Contendo" heads its operator list and its
// search button B_Pesquisa stands in the search panel.
#include "dialogs/pesquisa_form.h"

class TF_PesquisaGlobal2 : public morva::dialogs::PesquisaForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    ui::SpeedButton* B_Pesquisa;

    void FormShow(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);

protected:
    void search() override;
};

extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
