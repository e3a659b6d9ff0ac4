#pragma once

#include "event.h"

#include <QObject>
#include <QTimer>

namespace ui {

class Clock;

/// A timer (TTimer): Interval in milliseconds (1000), Enabled (on from creation, as in the
/// original), OnTimer run through the guard.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *parent, const QString &name = {});
    ~Timer() override;

    int interval() const { return m_timer.interval(); }
    void setInterval(int ms);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    NotifyEvent onTimer;

    /// Counts on clock instead of in real time (nullptr: real time again). The clock calls tick.
    void setClock(Clock *clock);
    /// One expiry of the interval: OnTimer through the guard.
    void tick();

private:
    void update();

    QTimer m_timer;
    Clock *m_clock = nullptr;
    bool m_enabled = true;
    int m_tag = 0;
};

} // namespace ui
