#pragma once
// U_AfericaoTemperaturaVeicular: the register of vehicle temperature gaugings, the one screen
// the host opens. It lists one company's gaugings as the database classifies them, filtered by
// plate and by "all" versus "the latest of each vehicle", creates, changes and deletes them
// through its detail screen, prints the certificate of the current one and writes the list to a
// spreadsheet.
#include "framework/entry_grid5.h"
#include "platform/db/fwd.h"
#include "platform/ui/fwd.h"
#include "platform/ui/style_repository.h"

#include <QDateTime>
#include <QIcon>
#include <QPointer>
#include <memory>

namespace report {
class Band;
class Report;
} // namespace report

class TF_AfericaoTemperaturaVeicularDetalhe;
class PainelVencimentos;

class TF_AfericaoTemperaturaVeicular : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_AfericaoTemperaturaVeicular(QWidget* owner = nullptr);
    ~TF_AfericaoTemperaturaVeicular() override;

    ui::Panel* pnlTemp;
    ui::Label* lblEmpresa;
    ui::DBLookupComboBox* cbEmpresas;
    ui::Label* Label5;
    ui::Edit* edtPlaca;
    ui::SpeedButton* btnVeiculo;
    ui::Label* lblPlaca;
    ui::Label* Label1;
    ui::RadioGroup* rdgAfericoes;
    ui::BandedGrid* grdPrincipal;
    QList<QIcon> imgList; // 0 red, 1 amber, 2 green
    db::Query* Q_Empresa;
    db::DataSource* DS_Empresa;
    db::Query* Q_Parametros;
    db::Query* Q_Relatorio;
    db::DataSource* dsRelatorio;
    report::Report* ppRelatorio;
    ui::StyleRepository Main_StyleRepository;

    // The detail screen this register created; null before FormCreate and after FormDestroy.
    TF_AfericaoTemperaturaVeicularDetalhe* Detalhe() const { return m_detalhe.get(); }

    // Non-modal: shows the screen and returns; closing it only hides it. Modal: refuses to open
    // when the server clock is more than three hours away from the local one, otherwise runs
    // the screen until it closes. A modal screen is destroyed when this returns, in every case.
    void MostraTela(bool Modal);

    // Whether the two clocks are close enough to work (three hours either way, inclusive).
    static bool relogiosCompativeis(const QDateTime& servidor, const QDateTime& local);

    // The selected company (current row of Q_Empresa) and the radio group's index, which the
    // detail screen reads when it re-reads a gauging.
    QVariant empresaSelecionada() const;
    int ultimaPlaca() const;

    void FormCreate(QObject* Sender) override;
    ui::MenuItem* Exporta1;   // Ctrl+Shift+E: the list as shown, to an XLSX file
    ui::MenuItem* Historico1; // Ctrl+H: the row's history
    ui::MenuItem* Excluidas1; // Ctrl+Shift+H: the deleted gaugings, for a user who may see them
    ui::MenuItem* Grafico1;   // Ctrl+G: the temperature chart of the row's vehicle
    // The company's vehicles by the urgency of their next gauging, counted at every Locate; a
    // count clicked (or Ctrl+1, Ctrl+2, Ctrl+3) keeps the list to those vehicles until it is
    // clicked again or Locate runs.
    PainelVencimentos* Vencimentos() const { return m_vencimentos.get(); }
    ui::MenuItem *Vencidas1, *AVencer1, *EmDia1;

    void FormShow(QObject* Sender) override;
    void Exporta1Click(QObject* Sender);
    void Historico1Click(QObject* Sender);
    void Excluidas1Click(QObject* Sender);
    void Grafico1Click(QObject* Sender);
    void FormDestroy(QObject* Sender) override;
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;
    void B_LocalizaClick(QObject* Sender) override;
    void B_PrintClick(QObject* Sender) override;
    void btnVeiculoClick(QObject* Sender);
    void edtPlacaExit(QObject* Sender);
    void grdPrincipalDblClick(QObject* Sender);
    void rdgAfericoesClick(QObject* Sender);
    void MainTableAfterInsert(db::DataSet& DataSet);
    void ppHeaderBand1BeforePrint(report::Band& Band);

private:
    bool veExcluidas() const;
    void montaFiltros();
    void montaGrade();
    // Q_Parametros holds the limits of this company (reopened only when it holds another's).
    void abreParametros(const QVariant& codigoEmpresa);
    void montaVencimentos();
    void contaVencimentos();
    // The list of the last Locate, kept to one urgency or whole again.
    void filtraVencimentos();

    // What the last Locate listed, which a count's filter narrows.
    struct Busca {
        QVariant empresa;
        int ultimaPlaca = 1;
        QString placa;
    } m_busca;
    std::unique_ptr<PainelVencimentos> m_vencimentos;
    std::unique_ptr<db::Query> m_contagem;

    std::unique_ptr<db::Query> m_empresa, m_parametros, m_relatorio;
    std::unique_ptr<report::Report> m_certificado;
    QVariant m_empresaParametros; // the company whose limits Q_Parametros holds
    ui::FormPtr<TF_AfericaoTemperaturaVeicularDetalhe> m_detalhe;
};

// The screen the last call of the entry created; null once it is gone.
extern QPointer<TF_AfericaoTemperaturaVeicular> F_AfericaoTemperaturaVeicular;
// The detail screen the last register created; null once it is gone.
extern QPointer<TF_AfericaoTemperaturaVeicularDetalhe> F_AfericaoTemperaturaVeicularDetalhe;
