// morva-bench registry: the load-time work of the web-service bindings and the boleto map,
// which runs on every start of the host.
//  1. registering the thirteen units with the SOAP run time (first time in the process, which
//     also reads the namespace settings, then the median of repeated runs);
//  2. building and freeing the boleto field map; releasing the registries;
//  3. for scale, loading and unloading the whole module library as the host does (dlopen, the
//     load-time block with its forms, LibExit, dlclose).
//
//   morva-bench registry [--runs N]
#include "bench/suites.h"

#include "boleto/campos.h"
#include "platform/soap/registries.h"
#include "services/units.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Microseconds of `body`; `reset` runs untimed before each run.
double medianOf(int runs, const std::function<void()>& reset, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        reset();
        QElapsedTimer t;
        t.start();
        body();
        times.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    return median(times);
}

std::size_t entries()
{
    const soap::InvokableRegistry& i = soap::invRegistry();
    const soap::RemotableTypeRegistry& r = soap::remTypeRegistry();
    return i.interfaces().size() + i.methods().size() + i.params().size() + r.classes().size() +
           r.types().size() + r.propNames().size();
}

void unregister()
{
    morva::services::finaliseUnits();
    soap::releaseRegistries();
}

} // namespace

int benchRegistry(int argc, char** argv)
{
    int runs = 200;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));

    QElapsedTimer first;
    first.start();
    morva::services::initialiseUnits();
    const double cold = double(first.nsecsElapsed()) / 1000.0;
    const std::size_t count = entries();

    const double warm = medianOf(runs, unregister, [] { morva::services::initialiseUnits(); });
    const double release = medianOf(runs, [] {
        unregister();
        morva::services::initialiseUnits();
    }, unregister);
    const double boletoBuild = medianOf(runs, [] { morva::boleto::freeFieldMap(); }, [] { morva::boleto::buildFieldMap(); });
    const double boletoFree = medianOf(runs, [] {
        morva::boleto::freeFieldMap();
        morva::boleto::buildFieldMap();
    }, [] { morva::boleto::freeFieldMap(); });

    std::printf("registry: %zu entries from 13 units, median of %d runs\n", count, runs);
    std::printf("  register the units, first time in the process: %8.1f us\n", cold);
    std::printf("  register the units:                            %8.1f us  (%.0f ns per entry)\n", warm,
                warm * 1000.0 / double(count));
    std::printf("  release the registries:                        %8.1f us\n", release);
    std::printf("  build the boleto map (95 entries):             %8.1f us\n", boletoBuild);
    std::printf("  free the boleto map:                           %8.1f us\n", boletoFree);

    // The whole library, for scale: its own registration runs inside dlopen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qargc = 1;
    static char name[] = "morva-bench";
    static char* qargv[] = {name, nullptr};
    QApplication app(qargc, qargv);
    const QByteArray path = QFile::encodeName(QCoreApplication::applicationDirPath() + "/libmorva_afericao.so");
    unregister(); // the library registers into a fresh run time
    std::vector<double> loads, unloads;
    for (int i = 0; i < std::max(5, runs / 10); ++i) {
        QElapsedTimer t;
        t.start();
        void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        loads.push_back(double(t.nsecsElapsed()) / 1000.0);
        if (!handle) {
            std::fprintf(stderr, "morva-bench: %s\n", dlerror());
            return 1;
        }
        auto libExit = reinterpret_cast<void (*)()>(dlsym(handle, "LibExit"));
        t.restart();
        libExit();
        dlclose(handle);
        unloads.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::printf("  load the module library (dlopen, forms included): %8.1f us, unload %8.1f us\n",
                median(loads), median(unloads));
    return 0;
}
