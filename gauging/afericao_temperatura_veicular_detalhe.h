#pragma once
// U_AfericaoTemperaturaVeicularDetalhe: one gauging entered or changed, on the register's own
// query. While the user types it checks the vehicle, driver and carrier against their
// registers, classifies the vehicle temperature against the company's bands and, as soon as
// there is a vehicle temperature, saves the gauging so that the database supplies the band
// texts with their variations.
#include "framework/detail_grid5.h"
#include "platform/db/fwd.h"
#include "platform/ui/fwd.h"

#include <functional>

class QGroupBox;
class TNumEdit;
class TF_AfericaoTemperaturaVeicularDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // What the screen reads of the register that owns it: the list's data source (the row it
    // shows and saves), and the company and the row choice the certificate is narrowed by.
    struct Contexto {
        db::DataSource* dados = nullptr;
        std::function<double()> empresa;
        std::function<int()> ultimaPlaca;
    };
    TF_AfericaoTemperaturaVeicularDetalhe(QWidget* owner, Contexto contexto);

    ui::Panel* pnlDados;
    ui::Label *lblEmpresa, *lblCodigo, *lblData, *lblEquipamento, *lblMotorista, *lblTransp,
        *lblMarca, *lblHorimetro, *lblTempVeiculo, *lblUnidadeVeiculo, *lblTempTermometro,
        *lblUnidadeTermometro, *lblDesvio, *lblUnidadeDesvio;
    ui::DBText* txtEmpresa;
    ui::DBText* txtCodigo;
    ui::DBDateEdit* edtData;
    ui::DBEdit* edtEquipamento;
    ui::SpeedButton* btnVeiculo;
    ui::DBText* txtEquipamento;
    ui::DBEdit* edtMotorista;
    ui::SpeedButton* btnMotorista;
    ui::DBEdit* edtNomeMotorista;
    ui::DBEdit* edtTransp;
    ui::SpeedButton* btnTransportadora;
    ui::DBText* txtTransp;
    ui::DBRadioGroup* cxDBRadioGroup1;
    ui::DBEdit* edtTemp;
    ui::DBEdit* edtHorimetro;
    ui::DBEdit* edtTempVeiculo;
    ui::DBEdit* edtTempTermometro;
    TNumEdit* edtDesvio;
    QGroupBox* grpResultado;
    ui::Label *lblResfriadoMI, *lblCongeladoMI, *lblCongeladoME, *lblObservacao;
    ui::DBText *txtResfriadoMI, *DBText1, *txtCongeladoMI, *DBText2, *txtCongeladoME, *DBText3;
    ui::DBMemo* DBMemo1;

    ui::MenuItem* Historico1; // Ctrl+H: the gauging's history
    ui::MenuItem* Grafico1;   // Ctrl+G: the temperature chart of the gauging's vehicle

    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, bool& CanClose) override;
    void Historico1Click(QObject* Sender);
    void Grafico1Click(QObject* Sender);
    void B_GravaClick(QObject* Sender) override;
    void edtEquipamentoExit(QObject* Sender);
    void edtEquipamentoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnVeiculoClick(QObject* Sender);
    void edtMotoristaExit(QObject* Sender);
    void edtMotoristaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnMotoristaClick(QObject* Sender);
    void edtTranspExit(QObject* Sender);
    void edtTranspKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnTransportadoraClick(QObject* Sender);
    void edtTempVeiculoExit(QObject* Sender);
    void edtTempTermometroExit(QObject* Sender);

    void AtualizaResultado();
    void CalculaDesvio();

private:
    void montaDados();
    void montaResultado();
    db::Field& campo(const char* nome) const;
    void nomeMotoristaEditavel(bool editavel);
    void mostraResultado(ui::DBText* rotulo, const char* campoStatus, bool aprovado);
    void releTextosFaixa(const QVariant& id);

    Contexto m_contexto;
};
