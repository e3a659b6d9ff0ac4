#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace ui {

/// The application's exception handler: receives every exception that a guarded handler did
/// not handle, with the object whose handler raised it (may be null).
using ExceptionHandler = std::function<void(QObject *sender, std::exception_ptr error)>;

/// Replaces the application's exception handler; an empty handler restores the default, which
/// shows exceptionMessage() as an error through the Dialogs service.
void setApplicationExceptionHandler(ExceptionHandler handler);
ExceptionHandler applicationExceptionHandler();

/// The text of an exception: db::Error's message, what() of other exceptions (the shell's and the
/// printer's errors carry their UTF-8 text there), a fixed text for anything else.
QString exceptionMessage(std::exception_ptr error);
QString exceptionMessage(const std::exception &error);

/// Passes error to the application's exception handler (db::Abort is dropped silently).
/// Never throws: a failing handler falls back to the default error box.
void handleException(QObject *sender, std::exception_ptr error) noexcept;

/// Runs fn and keeps every exception inside: db::Abort silently, anything else through the
/// application's exception handler. Returns true when fn finished without an exception.
bool guard(QObject *sender, const std::function<void()> &fn) noexcept;

/// A callable for QObject::connect that runs fn through guard(); the arguments of the signal
/// are passed on when fn takes them.
template <typename F> auto guarded(QObject *sender, F fn)
{
    return [sender = QPointer<QObject>(sender), fn = std::move(fn)](auto &&...args) mutable {
        guard(sender.data(), [&] {
            if constexpr (std::is_invocable_v<F &, decltype(args)...>)
                fn(std::forward<decltype(args)>(args)...);
            else
                fn();
        });
    };
}

} // namespace ui
