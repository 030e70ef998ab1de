#pragma once
// The temperature chart of one vehicle, from the register or the detail screen: the gaugings of
// its plate between two days (the last twelve months at first), redrawn when a day changes, and
// saved as PNG or PDF. Esc closes it.
#include "gauging_core/temperaturas_veiculo.h"
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

#include <functional>

class QChartView;
class QDateEdit;

class TF_GraficoTemperatura : public ui::Form {
    Q_OBJECT
public:
    // hoje ends the first range.
    TF_GraficoTemperatura(QWidget* owner, double codigoEmpresa, const QString& placa, const QDate& hoje);

    ui::Panel* pnlPeriodo;
    ui::Label *lblDe, *lblAte;
    QDateEdit *edtDe, *edtAte;
    ui::SpeedButton *btnPng, *btnPdf, *btnSair;
    QChartView* grafico;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem *ExportaPng1, *ExportaPdf1, *Fechar1;

    // What the chart shows now.
    const morva::gauging::TemperaturasVeiculo& temperaturas() const { return m_temperaturas; }

    // Asks where to save (caption, suggested name, file filter); an empty name cancels. A file
    // dialog unless replaced.
    std::function<QString(const QString&, const QString&, const QString&)> escolheArquivo;

    void carrega();
    void ExportaPngClick(QObject* Sender);
    void ExportaPdfClick(QObject* Sender);

private:
    void exporta(const QString& extensao, const QString& filtro,
                 const std::function<bool(const QString&)>& grava);

    double m_empresa;
    morva::gauging::TemperaturasVeiculo m_temperaturas;
};
