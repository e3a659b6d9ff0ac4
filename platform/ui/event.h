#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

/// A replaceable event handler, as the original's OnShow/OnExit/OnClick properties.
///
/// The handler can be read (to keep it), cleared and restored at run time:
///     auto kept = edit->onExit.take();   // detach
///     ...                                 // no exit handler runs here
///     edit->onExit = kept;                // re-attach
/// Calling an Event runs the handler directly and lets exceptions through; the components run
/// their own events through ui::guard, so an exception never reaches the Qt event loop.
template <typename... Args> class Event
{
public:
    using Function = std::function<void(Args...)>;

    Event() = default;

    /// Assigns a handler taking the event's arguments.
    template <typename F, std::enable_if_t<std::is_invocable_v<F &, Args...>, int> = 0>
    Event &operator=(F &&f)
    {
        m_function = Function(std::forward<F>(f));
        return *this;
    }

    /// Assigns a handler that ignores the arguments (most handlers do not read the sender).
    template <
        typename F,
        std::enable_if_t<!std::is_invocable_v<F &, Args...> && std::is_invocable_v<F &>, int> = 0>
    Event &operator=(F f)
    {
        m_function = [f = std::move(f)](Args...) mutable { f(); };
        return *this;
    }

    Event &operator=(std::nullptr_t)
    {
        m_function = nullptr;
        return *this;
    }

    /// The current handler (empty when none is attached).
    Function handler() const { return m_function; }
    /// Detaches the current handler and returns it.
    Function take() { return std::exchange(m_function, nullptr); }
    void clear() { m_function = nullptr; }
    bool isAssigned() const { return bool(m_function); }
    explicit operator bool() const { return bool(m_function); }

    /// Runs the handler when one is attached. A copy runs, so the handler may replace itself.
    void operator()(Args... args) const
    {
        if (m_function) {
            Function f = m_function;
            f(args...);
        }
    }

private:
    Function m_function;
};

/// Handler with the sender only (TNotifyEvent).
using NotifyEvent = Event<QObject *>;

} // namespace ui
