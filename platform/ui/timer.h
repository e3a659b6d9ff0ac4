#pragma once

#include "event.h"

#include <QObject>
#include <QTimer>

namespace ui {

/// A timer (TTimer): Interval in milliseconds (1000), Enabled (on from creation, as in the
/// original), OnTimer run through the guard.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *parent, const QString &name = {});

    int interval() const { return m_timer.interval(); }
    void setInterval(int ms);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    NotifyEvent onTimer;

private:
    void update();

    QTimer m_timer;
    bool m_enabled = true;
    int m_tag = 0;
};

} // namespace ui
