/*
 * Sends a pause to the clock, or sleeps the calling thread.
 */
#include "clock.h"

#include <QThread>

namespace ui {

void pause(Clock *clock, int ms)
{
    if (clock)
        clock->pause(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace ui
