// The module library's main file: load-time initialisation, the three exports the host calls,
// and the teardown. The host must create its QApplication before loading the library.
#include "boleto/campos.h"
#include "dialogs/erro.h"
#include "dialogs/pesquisa_global.h"
#include "dialogs/pesquisa_global2.h"
#include "dialogs/pesquisa_global5.h"
#include "gauging/afericao_temperatura_veicular.h"
#include "suite/datamodule_library.h"
#include "platform/soap/registries.h"
#include "platform/ui/application.h"
#include "platform/data/formats.h"
#include "services/units.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <cstdint>
#include <cstdio>

namespace {

// Creation and destruction of the singletons; off unless enabled ("morva.module.lifecycle.debug=true").
Q_LOGGING_CATEGORY(lcLifecycle, "morva.module.lifecycle", QtWarningMsg)

ui::Application* application = nullptr;

template <class T>
void create(QPointer<T>& reference, const char* name)
{
    reference = application->own(new T());
    qCDebug(lcLifecycle, "created %s", name);
}

// The reference is cleared before the instance goes, so nothing reaches a half-destroyed form.
template <class T>
void destroy(QPointer<T>& reference, const char* name)
{
    T* instance = reference.data();
    reference = nullptr;
    if (!instance)
        return;
    QObject::connect(instance, &QObject::destroyed, [&reference, name] {
        qCDebug(lcLifecycle, "destroyed %s (reference %s)", name, reference ? "set" : "cleared");
    });
    delete instance;
}

bool ready(const char* entry)
{
    if (application)
        return true;
    std::fprintf(stderr, "morva_afericao: %s refused: the module was loaded without a QApplication\n",
                 entry);
    return false;
}

__attribute__((constructor)) void loadModule()
{
    // The units' initialisation comes first and needs no application: the web-service bindings
    // register with the SOAP run time and the boleto field map is built.
    morva::services::initialiseUnits();
    morva::boleto::initialise();

    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "morva_afericao: the host must create its QApplication before loading "
                             "this library; the module will not run\n");
        return;
    }
    application = new ui::Application();
    create(F_PesquisaGlobal5, "F_PesquisaGlobal5");
    create(F_PesquisaGlobal2, "F_PesquisaGlobal2");
    create(F_PesquisaGlobal, "F_PesquisaGlobal");
    create(F_Erro, "F_Erro");
    create(DataModule_Library, "DataModule_Library");
    data::formats().setShortDateFormat("dd/mm/yyyy");
}

// Screens still open when the library goes (non-modal ones) go with the application object.
// Without a QApplication left there is nothing safe to delete them with.
__attribute__((destructor)) void unloadModule()
{
    if (application && QCoreApplication::instance())
        delete application;
    application = nullptr;
    // The units' finalisation, in reverse order; then the run time releases its registries,
    // whose entries point into this library.
    morva::boleto::finalise();
    morva::services::finaliseUnits();
    soap::releaseRegistries();
}

} // namespace

extern "C" {

void DBSync(std::uint32_t, std::uint32_t handle, std::uint32_t)
{
    if (!ready("DBSync"))
        return;
    // A Qt application object needs no hidden window before it can show messages.
    application->setExceptionHandler([erro = QPointer<TF_Erro>(F_Erro)](const std::exception& e) {
        if (erro)
            erro->Translate(e);
    });
    DataModule_Library->SincronizaSessao(handle);
}

void Ex_F_AfericaoTemperaturaVeicular(std::uint32_t, std::uint8_t Modal)
{
    if (!ready("Ex_F_AfericaoTemperaturaVeicular"))
        return;
    F_AfericaoTemperaturaVeicular =
        application->own(ui::createForm<TF_AfericaoTemperaturaVeicular>().release());
    F_AfericaoTemperaturaVeicular->MostraTela(Modal != 0);
}

void LibExit()
{
    if (!ready("LibExit"))
        return;
    destroy(F_PesquisaGlobal5, "F_PesquisaGlobal5");
    destroy(F_PesquisaGlobal2, "F_PesquisaGlobal2");
    destroy(F_PesquisaGlobal, "F_PesquisaGlobal");
    destroy(F_Erro, "F_Erro");
    destroy(DataModule_Library, "DataModule_Library");
    application->clearExceptionHandler();
}

} // extern "C"
