/*
 * Keeps the process-wide reporter; when none is installed, it rethrows the exception being handled
 * to log its message.
 */
#include "platform/data/guard.h"

#include <QtGlobal>
#include <atomic>
#include <exception>

namespace data {

namespace {

std::atomic<Reporter> installed{nullptr};

} // namespace

void setReporter(Reporter reporter)
{
    installed.store(reporter);
}

void reportCurrentException() noexcept
{
    if (Reporter r = installed.load()) {
        r();
        return;
    }
    try {
        throw;
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
    } catch (...) {
        qWarning("Erro desconhecido.");
    }
}

} // namespace data
