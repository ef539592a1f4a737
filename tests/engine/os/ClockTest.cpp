/*
 * Drives the engine's static Timer from a hand-stepped real clock, so every elapsed span is exact.
 * Timer state is shared by the whole process, which is why the fixture resets it before and after
 * each test. A test sets the real clock, calls initTimer to make that moment virtual zero, then
 * moves the clock and ticks. The last test uses the default source instead.
 */
#include <gtest/gtest.h>

#include "CTimer.h"
#include "os.h"
#include "zozMath.h"

using namespace zoz;
using os::Timer;

namespace {

// A real clock that the test steps by hand.
struct ManualClock {
    u32 now = 0;
    static u32 read(void* self) { return static_cast<ManualClock*>(self)->now; }
};

class Clock : public ::testing::Test {
protected:
    void SetUp() override
    {
        Timer::resetForTests();
        Timer::setRealTimeSource(&ManualClock::read, &clock);
    }
    void TearDown() override
    {
        // The source points into this fixture, so it must be removed before the fixture is
        // destroyed.
        Timer::setRealTimeSource(nullptr);
        Timer::resetForTests();
    }
    void advance(u32 ms)
    {
        clock.now += ms;
        Timer::tick();
    }

    ManualClock clock;
};

TEST_F(Clock, VirtualTimeMovesOnlyAtTicks)
{
    clock.now = 10000;
    Timer::initTimer();
    EXPECT_EQ(0u, Timer::getTime());
    clock.now += 500;
    EXPECT_EQ(0u, Timer::getTime());
    Timer::tick();
    EXPECT_EQ(500u, Timer::getTime());
    EXPECT_EQ(1u, Timer::getTickCount());
}

TEST_F(Clock, SpeedRebasesAndScales)
{
    struct Case {
        f32 speed;
        u32 after100;
    };
    // Time up to the change is kept and only the next 100 ms are scaled: at speed 2, 1000 + 2 *
    // 100 = 1200. A negative speed is held at 0.
    const Case cases[] = {{2.0f, 1200}, {0.5f, 1050}, {1.0f, 1100}, {-1.0f, 1000}, {0.0f, 1000}};
    for (const Case& c : cases) {
        Timer::resetForTests();
        clock.now = 5000;
        Timer::initTimer();
        advance(1000);
        ASSERT_EQ(1000u, Timer::getTime());
        Timer::setSpeed(c.speed);
        EXPECT_EQ(c.speed < 0 ? 0.0f : c.speed, Timer::getSpeed());
        advance(100);
        EXPECT_EQ(c.after100, Timer::getTime()) << c.speed;
    }
}

TEST_F(Clock, StopsNest)
{
    clock.now = 100;
    Timer::initTimer();
    advance(300);
    Timer::stopTimer();
    Timer::stopTimer();
    advance(1000);
    // Two stops need two starts, so the clock still stands after this one. The 2000 ms that pass
    // meanwhile are never made up.
    Timer::startTimer();
    EXPECT_TRUE(Timer::isStopped());
    advance(1000);
    EXPECT_EQ(300u, Timer::getTime());
    Timer::startTimer();
    EXPECT_FALSE(Timer::isStopped());
    EXPECT_EQ(300u, Timer::getTime());
    advance(50);
    EXPECT_EQ(350u, Timer::getTime());
}

TEST_F(Clock, SetTimeRebases)
{
    clock.now = 777;
    Timer::initTimer();
    advance(100);
    Timer::setTime(5000);
    EXPECT_EQ(5000u, Timer::getTime());
    advance(20);
    EXPECT_EQ(5020u, Timer::getTime());
}

TEST_F(Clock, SurvivesTheWrapOfTheRealClock)
{
    clock.now = 0xFFFFFF00u;
    Timer::initTimer();
    advance(0x80);
    EXPECT_EQ(0x80u, Timer::getTime());
    // The real clock goes from 0xFFFFFF80 to 0x80, yet the unsigned difference is still 0x100.
    advance(0x100); // past the wrap
    EXPECT_EQ(0x180u, Timer::getTime());
    EXPECT_LT(clock.now, 0x1000u);
}

TEST_F(Clock, LongSpansRoundThroughSinglePrecision)
{
    clock.now = 0;
    Timer::initTimer();
    advance(16777217u); // 2^24 + 1 is not a float
    EXPECT_EQ(16777216u, Timer::getTime());
}

TEST_F(Clock, TimerObjectForwards)
{
    CTimer timer;
    clock.now = 40;
    Timer::initTimer();
    EXPECT_EQ(40u, timer.getRealTime());
    clock.now = 90;
    timer.tick();
    EXPECT_EQ(50u, timer.getTime());
    timer.stop();
    EXPECT_TRUE(timer.isStopped());
    timer.start();
    timer.setSpeed(3.0f);
    EXPECT_EQ(3.0f, timer.getSpeed());
    timer.setTime(7);
    EXPECT_EQ(7u, Timer::getTime());
}

TEST(RealClock, DefaultSourceIsMonotonic)
{
    Timer::setRealTimeSource(nullptr);
    const u32 a = Timer::getRealTime();
    const u32 b = Timer::getRealTime();
    // Compares by difference, so a wrap between the two readings doesn't matter.
    EXPECT_GE(core::timeDiff(b, a), 0);
}

} // namespace
