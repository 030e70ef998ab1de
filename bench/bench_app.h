#pragma once
// What every suite of morva-bench starts with: its arguments as texts, its options read from
// them, an application that runs without a display, and the median of its runs.
#include <QStringList>

#include <memory>
#include <vector>

class QApplication;

namespace morva::bench {

// argv[1..] (argv[0] is the suite's name).
QStringList arguments(int argc, char** argv);

// The value after --name, or fallback.
QString option(const QStringList& args, const QString& name, const QString& fallback);

// The widgets' application, offscreen when there is no display.
std::unique_ptr<QApplication> offscreenApplication(char** argv);

double median(std::vector<double> values);

// Processor time this process has used so far, user and system, in seconds.
double processorSeconds();

} // namespace morva::bench
