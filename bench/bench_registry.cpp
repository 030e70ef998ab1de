// morva-bench registry: the load-time work of the web-service bindings and the boleto map,
// which runs on every start of the host.
//  1. registering the thirteen units with the SOAP run time: the first time in the process
//     (which also reads the namespace settings; one sample per run of the bench), then the
//     median of repeated runs;
//  2. building and freeing the boleto field map; releasing the registries;
//  3. for scale, loading and unloading the whole module library as the host does (dlopen, the
//     load-time block with its forms, LibExit, dlclose).
//
// Times are the CPU time of the measuring thread (the machine is shared; wall time there mostly
// measures the other processes), medians of the runs.
//
//   morva-bench registry [--runs N]
#include "bench/suites.h"

#include "boleto/campos.h"
#include "platform/config/settings.h"
#include "platform/soap/registries.h"
#include "services/units.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <functional>
#include <vector>

namespace {

// CPU time of this thread in microseconds.
double cpuMicros()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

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
        const double start = cpuMicros();
        body();
        times.push_back(cpuMicros() - start);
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

    // As in the host, which reads its own settings before it loads the module, the settings
    // machinery is started first.
    config::value("database/role", {}, {});
    const double start = cpuMicros();
    morva::services::initialiseUnits();
    const double cold = cpuMicros() - start;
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
    std::printf("  register the units, first time in a process:   %8.1f us\n", cold);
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
        double start = cpuMicros();
        void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        loads.push_back(cpuMicros() - start);
        if (!handle) {
            std::fprintf(stderr, "morva-bench: %s\n", dlerror());
            return 1;
        }
        auto libExit = reinterpret_cast<void (*)()>(dlsym(handle, "LibExit"));
        start = cpuMicros();
        libExit();
        dlclose(handle);
        unloads.push_back(cpuMicros() - start);
    }
    std::printf("  load the module library (dlopen, forms included): %8.1f us, unload %8.1f us\n",
                median(loads), median(unloads));
    return 0;
}
