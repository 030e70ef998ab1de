#include "gauging/afericao_temperatura_veicular.h"

#include "module/shared/db_helpers.h"
#include "module/shared/local_clock.h"
#include "platform/i18n/form_translator.h"
#include "platform/ui/messages.h"

TF_AfericaoTemperaturaVeicular* F_AfericaoTemperaturaVeicular = nullptr;

TF_AfericaoTemperaturaVeicular::TF_AfericaoTemperaturaVeicular(QWidget* parent) : QDialog(parent)
{
    setObjectName("F_AfericaoTemperaturaVeicular");
    setWindowTitle(QStringLiteral("Aferição Temperatura Veicular"));
    auto* siLang = new i18n::FormTranslator(this);
    siLang->setObjectName("siLang_F_AfericaoTemperaturaVeicular");
    siLang->add("F_AfericaoTemperaturaVeicular.caption", QStringLiteral("Aferição Temperatura Veicular"),
                QStringLiteral("Verificación de Temperatura Vehicular"),
                QStringLiteral("Vehicle Temperature Gauging"));
}

bool TF_AfericaoTemperaturaVeicular::relogiosCompativeis(const QDateTime& servidor,
                                                         const QDateTime& local)
{
    constexpr qint64 kTresHoras = 3 * 3600 * 1000;
    if (!servidor.isValid() || !local.isValid())
        return false;
    const qint64 diferenca = local.msecsTo(servidor);
    return diferenca <= kTresHoras && diferenca >= -kTresHoras;
}

void TF_AfericaoTemperaturaVeicular::MostraTela(bool Modal)
{
    if (!Modal) {
        show();
        return;
    }
    // The modal screen belongs to this call alone: it goes when the call ends, even on an error.
    struct Release {
        TF_AfericaoTemperaturaVeicular* screen;
        ~Release() { delete screen; }
    } release{this};

    const QDateTime servidor = DataServidor();
    const QDateTime local = module::localNow();
    if (!relogiosCompativeis(servidor, local)) {
        ui::message(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                    ui::Icon::Warning);
        return;
    }
    exec();
}
