/*
 * Runs onTimer from one of two sources: the object's own QTimer, or a Clock handed in through
 * setClock. The setters store their value and call update, which starts or stops the current
 * source.
 */
#include "timer.h"

#include "clock.h"
#include "guard.h"
#include "vclclass.h"

namespace ui {

Timer::Timer(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    setVclClass(this, "TTimer");
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
    update();
}

Timer::~Timer()
{
    // The clock was given this object by reference, so it is told to stop before the object goes.
    if (m_clock)
        m_clock->stop(*this);
}

void Timer::tick()
{
    if (onTimer)
        guard(this, [this] { onTimer(this); });
}

void Timer::setClock(Clock *clock)
{
    // update only speaks to the new clock, so the old one must be stopped first.
    if (m_clock)
        m_clock->stop(*this);
    m_clock = clock;
    update();
}

void Timer::setInterval(int ms)
{
    m_timer.setInterval(ms);
    update();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

void Timer::update()
{
    // Changing Interval or Enabled restarts the count, as in the original.
    const bool counting = m_enabled && m_timer.interval() > 0;
    if (m_clock) {
        // With a clock set, the QTimer stays stopped; otherwise tick would also run in real time.
        m_timer.stop();
        if (counting)
            m_clock->start(*this);
        else
            m_clock->stop(*this);
        return;
    }
    if (counting)
        m_timer.start();
    else
        m_timer.stop();
}

} // namespace ui
