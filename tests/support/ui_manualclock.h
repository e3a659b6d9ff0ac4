#pragma once

#include <platform/ui/clock.h>

#include <QList>

#include <map>

namespace tests {

/// A clock that moves only when the test says: timers counting on it tick in advance, pauses
/// return at once and are recorded. Install it with `ui::Timer::setClock` (or a form's own
/// setter); it must outlive the timers on it or be removed from them first.
class ManualClock : public ui::Clock
{
public:
    ~ManualClock() override;

    void pause(int ms) override { m_pauses.append(ms); }
    void start(ui::Timer &timer) override;
    void stop(ui::Timer &timer) override;

    /// Moves the time on by ms: every timer due ticks, in the order of its due times (a
    /// periodic timer as often as its interval fits).
    void advance(int ms);
    /// Whether timer is counting on this clock.
    bool counting(const ui::Timer &timer) const { return m_due.count(&timer) > 0; }
    /// The pauses asked for, in milliseconds, in order.
    const QList<int> &pauses() const { return m_pauses; }

private:
    qint64 m_now = 0;
    std::map<const ui::Timer *, qint64> m_due;
    QList<int> m_pauses;
};

} // namespace tests
