/*
 * Runs timers against a virtual clock, so firing times can be checked to the microsecond.
 * Scheduling goes through a static call that names no loop, so the fixture's loop must exist
 * before a test schedules anything. Stepping moves the clock to the next due timer and runs its
 * action, which may itself schedule, replace or stop; an invalidated timer is passed over.
 */
#include "RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::NSTimer;
using host::NSTimerRef;

class RunLoopTest : public ::testing::Test {
protected:
    // Declared before the loop because members are constructed in declaration order and the loop
    // is built from this clock.
    host::VirtualClock clock;
    host::RunLoop loop{clock};
};

TEST_F(RunLoopTest, OneShotTimerReArmedEachTickMovesTheVirtualClockByItsInterval)
{
    std::vector<int64_t> fired;
    NSTimerRef pending;
    std::function<void()> tick = [&] {
        fired.push_back(clock.nowMicros());
        // Re-arming comes before the stop check, so the fifth firing still leaves one timer
        // pending. Each delay counts from the current firing: armed at 9000, due at 18000.
        pending = NSTimer::scheduledTimerWithTimeInterval(0.009, tick, false);
        if (fired.size() == 5)
            loop.stop();
    };
    pending = NSTimer::scheduledTimerWithTimeInterval(0.009, tick, false);
    loop.run();
    EXPECT_EQ(fired, (std::vector<int64_t>{9000, 18000, 27000, 36000, 45000}));
    EXPECT_EQ(loop.pendingTimers(), 1u);
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFiresAndInvalidatingAFiredTimerIsHarmless)
{
    int a = 0, b = 0;
    NSTimerRef first = NSTimer::scheduledTimerWithTimeInterval(0.010, [&] { ++a; }, false);
    NSTimerRef second = NSTimer::scheduledTimerWithTimeInterval(0.005, [&] { ++b; }, false);
    first->invalidate();
    EXPECT_FALSE(first->isValid());
    EXPECT_TRUE(loop.stepToNextTimer());
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(second->isValid());
    second->invalidate();
    // The clock stays at 5000 afterwards: the cancelled 10 ms timer must not pull time forward to
    // 10000.
    EXPECT_FALSE(loop.stepToNextTimer());
    EXPECT_EQ(a, 0);
    EXPECT_EQ(clock.nowMicros(), 5000);
}

TEST_F(RunLoopTest, TimersFireInTimeOrderAndEqualTimesInSchedulingOrder)
{
    std::vector<int> order;
    auto t3 = NSTimer::scheduledTimerWithTimeInterval(0.003, [&] { order.push_back(3); }, false);
    auto t1a = NSTimer::scheduledTimerWithTimeInterval(0.001, [&] { order.push_back(1); }, false);
    auto t1b = NSTimer::scheduledTimerWithTimeInterval(0.001, [&] { order.push_back(2); }, false);
    while (loop.stepToNextTimer()) {
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalAndALateOneFiresOnce)
{
    int count = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0 / 15.0, [&] { ++count; }, true);
    for (int i = 0; i < 3; ++i)
        loop.stepToNextTimer();
    EXPECT_EQ(count, 3);
    // A fifteenth of a second is 66666.67 microseconds, kept as 66667, so three firings land on
    // 200001, not 200000.
    EXPECT_EQ(clock.nowMicros(), 3 * 66667);
    // Half a second late: one reading, not seven.
    clock.advanceTo(clock.nowMicros() + 500000);
    loop.runDue();
    EXPECT_EQ(count, 4);
    timer->invalidate();
    EXPECT_FALSE(loop.stepToNextTimer());
}

TEST_F(RunLoopTest, TimerReplacedFromItsOwnActionStaysAlive)
{
    // The only reference to the firing timer is dropped by its own action.
    NSTimerRef holder;
    int fired = 0;
    holder = NSTimer::scheduledTimerWithTimeInterval(0.001, [&] {
        ++fired;
        holder = NSTimer::scheduledTimerWithTimeInterval(0.001, [&] { ++fired; }, false);
    }, false);
    loop.stepToNextTimer();
    loop.stepToNextTimer();
    EXPECT_EQ(fired, 2);
}

TEST_F(RunLoopTest, VirtualRunWithNothingLeftEndsByItself)
{
    int fired = 0;
    auto t = NSTimer::scheduledTimerWithTimeInterval(0.002, [&] { ++fired; }, false);
    // No action calls stop() here; run() has to return once its last timer has fired.
    loop.run();
    EXPECT_EQ(fired, 1);
}

} // namespace
