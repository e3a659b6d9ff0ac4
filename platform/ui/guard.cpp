/*
 * Keeps exceptions raised in event handlers from unwinding into the caller. guard() catches them,
 * handleException() drops db::Abort and gives the rest to the installed handler, and showDefault()
 * serves both when none is installed and when that handler throws.
 */
#include "guard.h"

#include "dialogs.h"

#include <platform/db/error.h>

#include <QtGlobal>

namespace ui {

namespace {

ExceptionHandler &installedHandler()
{
    static ExceptionHandler handler;
    return handler;
}

void showDefault(std::exception_ptr error)
{
    dialogs().message(MessageKind::Error, exceptionMessage(error), Buttons::Ok);
}

} // namespace

void setApplicationExceptionHandler(ExceptionHandler handler)
{
    installedHandler() = std::move(handler);
}

ExceptionHandler applicationExceptionHandler()
{
    return installedHandler();
}

QString exceptionMessage(const std::exception &error)
{
    // The db types carry a QString in message(), so they are tried before what(), which is read as
    // UTF-8.
    if (auto *d = dynamic_cast<const db::Error *>(&error))
        return d->message();
    if (auto *u = dynamic_cast<const db::UsageError *>(&error))
        return u->message();
    return QString::fromUtf8(error.what());
}

QString exceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return exceptionMessage(e);
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void handleException(QObject *sender, std::exception_ptr error) noexcept
{
    try {
        // Rethrowing is how the type behind the pointer is learnt; anything but db::Abort falls
        // through to the handler below.
        std::rethrow_exception(error);
    } catch (const db::Abort &) {
        return;
    } catch (...) {
    }
    // Called through a copy, so a handler that installs another one does not destroy itself while
    // running.
    const ExceptionHandler handler = installedHandler();
    try {
        if (handler)
            handler(sender, error);
        else
            showDefault(error);
        return;
    } catch (const db::Abort &) {
        return;
    } catch (...) {
        // The handler itself failed (e.g. its own query): show that failure plainly.
        std::exception_ptr second = std::current_exception();
        try {
            // This may throw too; the function is noexcept, so an escape would end the process.
            showDefault(second);
        } catch (...) {
            qCritical("ui: exception handler failed: %s", qPrintable(exceptionMessage(second)));
        }
    }
}

bool guard(QObject *sender, const std::function<void()> &fn) noexcept
{
    try {
        fn();
        return true;
    } catch (...) {
        handleException(sender, std::current_exception());
        return false;
    }
}

} // namespace ui
