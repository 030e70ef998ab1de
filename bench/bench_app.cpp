/*
 * Shared groundwork of the bench suites: argv as texts, the value after a --name flag, a
 * QApplication that runs without a display, a median and the process's processor clock. The
 * helpers keep no state between calls, except offscreenApplication's static argument count.
 */
#include "bench/bench_app.h"

#include <QApplication>

#include <algorithm>
#include <ctime>

namespace morva::bench {

QStringList arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

QString option(const QStringList& args, const QString& name, const QString& fallback)
{
    const qsizetype i = args.indexOf("--" + name);
    // A flag given last, with nothing after it, also yields fallback.
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

std::unique_ptr<QApplication> offscreenApplication(char** argv)
{
    // Without a display the X11 plugin would abort the process.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argcApp = 1; // QApplication keeps a reference to it
    return std::make_unique<QApplication>(argcApp, argv);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // On an even count this takes the upper middle: {1, 2, 3, 4} gives 3.
    return values.empty() ? 0 : values[values.size() / 2];
}

double processorSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace morva::bench
