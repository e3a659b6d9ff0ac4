#include "timer.h"

#include "guard.h"
#include "vclclass.h"

namespace ui {

Timer::Timer(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    setVclClass(this, "TTimer");
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (onTimer)
            guard(this, [this] { onTimer(this); });
    });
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
    if (m_enabled && m_timer.interval() > 0)
        m_timer.start();
    else
        m_timer.stop();
}

} // namespace ui
