#pragma once

namespace ui {

class Timer;

/// Where timers count and pauses wait, when not in real time: tests install a manual clock, so
/// that a 6-second timer ticks when the test says and a pause never waits.
class Clock
{
public:
    virtual ~Clock() = default;

    /// Blocks the caller for ms (the user-interface thread included, as a sleep does).
    virtual void pause(int ms) = 0;
    /// timer starts counting its interval from now (again, when it was counting).
    virtual void start(Timer &timer) = 0;
    /// timer stops counting; also called when it is destroyed.
    virtual void stop(Timer &timer) = 0;
};

/// A pause of ms on clock, or in real time without one.
void pause(Clock *clock, int ms);

} // namespace ui
