#include "platform/ui/guard.h"

#include "platform/ui/application.h"
#include "platform/ui/messages.h"
#include "platform/ui/services.h"
#include "platform/ui/silent_abort.h"

#include <QtGlobal>
#include <stdexcept>

namespace ui {

namespace {

const char* const unknownError = "Erro desconhecido.";

void showPlainly(const QString& text) noexcept
{
    try {
        services().messages->show(text, Icon::Error, Buttons::Ok);
    } catch (...) {
        // Even the message failed; the log is all that is left.
        qWarning("%s", qUtf8Printable(text));
    }
}

// Runs the handler; a failure of its own is shown after the original message, which the user
// must still see.
void dispatch(const std::exception& error) noexcept
{
    const QString original = QString::fromUtf8(error.what());
    Application* app = Application::instance();
    if (!app || !app->hasExceptionHandler()) {
        showPlainly(original);
        return;
    }
    try {
        const ExceptionHandler handler = app->exceptionHandler();
        handler(error);
    } catch (const SilentAbort&) {
    } catch (const std::exception& failure) {
        showPlainly(original + QStringLiteral("\n\n") + QString::fromUtf8(failure.what()));
    } catch (...) {
        showPlainly(original + QStringLiteral("\n\n") + QString::fromUtf8(unknownError));
    }
}

} // namespace

void reportCurrentException() noexcept
{
    try {
        throw;
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        dispatch(error);
    } catch (...) {
        dispatch(std::runtime_error(unknownError));
    }
}

namespace {
// The models below the kit (the grids' item model) report through the same message.
[[maybe_unused]] const bool installed = (data::setReporter(&reportCurrentException), true);
} // namespace

} // namespace ui
