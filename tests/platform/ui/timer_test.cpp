// A timer counting on a manual clock: ticks at its interval, a change of Enabled or Interval
// starts the count again, a stopped or destroyed timer leaves the clock, and without a clock it
// counts in real time again.
#include <platform/ui/timer.h>

#include <tests/support/ui_manualclock.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TimerOnClock, TicksWhenTheClockSays)
{
    tests::ManualClock clock;
    auto timer = std::make_unique<ui::Timer>(nullptr);
    int ticks = 0;
    timer->onTimer = [&](QObject *) { ++ticks; };
    timer->setInterval(6000);
    timer->setClock(&clock);

    clock.advance(5999);
    EXPECT_EQ(ticks, 0);
    clock.advance(1);
    EXPECT_EQ(ticks, 1);
    clock.advance(12000);
    EXPECT_EQ(ticks, 3);

    clock.advance(3000);
    timer->setEnabled(false);
    timer->setEnabled(true);
    clock.advance(5999);
    EXPECT_EQ(ticks, 3) << "re-enabling starts the count again";
    clock.advance(1);
    EXPECT_EQ(ticks, 4);

    timer->setEnabled(false);
    EXPECT_FALSE(clock.counting(*timer));
    clock.advance(60000);
    EXPECT_EQ(ticks, 4);

    // A tick that stops its own timer is the last one.
    timer->setEnabled(true);
    timer->onTimer = [&](QObject *) {
        ++ticks;
        timer->setEnabled(false);
    };
    clock.advance(60000);
    EXPECT_EQ(ticks, 5);

    // A destroyed timer is never ticked.
    timer->setEnabled(true);
    timer.reset();
    clock.advance(60000);
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(clock.pauses().isEmpty());
}

} // namespace
