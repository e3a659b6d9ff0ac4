/*
 * Small waiting helpers: processEventsFor alternates event passes with 1 ms sleeps until its
 * deadline.
 */
#include "eventloop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace ui {

void processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void sleepFor(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

void processEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    // The deadline is tested last, so 0 ms still gives one pass.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    } while (!deadline.hasExpired());
}

} // namespace ui
