#include "ui_manualclock.h"

#include <platform/ui/timer.h>

namespace tests {

ManualClock::~ManualClock()
{
    // Timers still on the clock count in real time again.
    while (!m_due.empty())
        const_cast<ui::Timer *>(m_due.begin()->first)->setClock(nullptr);
}

void ManualClock::start(ui::Timer &timer)
{
    m_due[&timer] = m_now + timer.interval();
}

void ManualClock::stop(ui::Timer &timer)
{
    m_due.erase(&timer);
}

void ManualClock::advance(int ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        auto next = m_due.end();
        for (auto it = m_due.begin(); it != m_due.end(); ++it) {
            if (it->second <= end && (next == m_due.end() || it->second < next->second))
                next = it;
        }
        if (next == m_due.end())
            break;
        ui::Timer *timer = const_cast<ui::Timer *>(next->first);
        m_now = next->second;
        next->second = m_now + timer->interval();
        // The tick may stop or restart any timer, this one included.
        timer->tick();
    }
    m_now = end;
}

} // namespace tests
