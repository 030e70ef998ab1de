#pragma once
#include <QPointer>
// U_ProcessarContabilizacaoInconsistencia: the list of accounting inconsistencies the error
// dialog shows for a "CTB_ONLINE" error, with its printed report.
#include "framework/single_form5.h"
#include "platform/db/fwd.h"
#include "platform/ui/fwd.h"

#include <memory>

namespace morva::dialogs {
struct RelatorioInconsistencia;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    std::unique_ptr<db::Query> Q_Inconsistencia;
    db::DataSource* DS_Inconsistencia;
    ui::BandedGrid* cxGrid1;
    ui::SpeedButton* B_Imprime;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender);

    // What the report prints: the rows of Q_Inconsistencia with the company and the period
    // (the before-print step of the report).
    morva::dialogs::RelatorioInconsistencia Relatorio();
};

extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;
