#pragma once
// The suite's database with a pinned server clock, and small fixtures of the gauging register.
#include "tests/support/base_suite.h"

#include <QDateTime>
#include <QList>
#include <QVariant>
#include <QVariantMap>

namespace teste {

// The six band limits of a company, in column order: chilled, frozen MI, frozen ME (ini, fim).
struct Faixas {
    QVariant resfriadoIni, resfriadoFim, miIni, miFim, meIni, meFim;
};
inline const Faixas kFaixasPadrao{0, 7, -25, -12, -20, -15};

struct Afericao {
    qint64 id = 0;
    int empresa = 1;
    int equipamento = 1;
    QVariant transportadora = 1;
    QVariant motorista;          // employee code, or null
    QVariant nomeMotorista;
    QVariant temperaturaVeiculo;
    QVariant dataConferencia = QDateTime(QDate(2024, 3, 20), QTime(10, 0, 0));
    int tipo = 1;
};

class Base : public BaseSuite {
public:
    // The server clock every test reads.
    static QDateTime agora() { return QDateTime(QDate(2024, 3, 20), QTime(10, 0, 0)); }

    explicit Base(const QString& usuario = QStringLiteral("MORVA")) : BaseSuite(usuario, agora()) {}

    // A company with its parameters row; the user MORVA may work with it when permitida.
    void empresa(int codigo, const QString& nome, const Faixas& faixas = kFaixasPadrao,
                 const QVariant& diasInspecao = 10, bool permitida = true);
    void faixas(int empresa, const Faixas& faixas);
    void permite(const QString& usuario, int empresa);
    // A vehicle in service with an owner of its own (the detail screen's check joins the owner).
    void equipamento(int codigo, const QString& placa);
    void baixa(int equipamento); // out of service
    void transportadora(int sequencial, const QString& nome);
    void funcionario(int codigo, const QString& nome);
    void demite(int funcionario); // no longer active
    // The session's current company, as the host sets it.
    void empresaAtual(int codigo);
    void afericao(const Afericao& a);
    // An empresa 1 with the usual bands, a vehicle 1, a carrier 1 and an employee 1.
    void cadastroBasico();

    // The register as the browse screen lists it, one map per row (field names in capitals).
    QList<QVariantMap> lista(int empresa, int ultimaPlaca, const QString& placa = {});
    // One gauging as the certificate reads it; empty when the query returns no row.
    QVariantMap umaAfericao(int empresa, int ultimaPlaca, qint64 id);
};

} // namespace teste
