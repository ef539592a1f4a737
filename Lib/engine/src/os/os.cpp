/*
 * Provides process-wide byte swapping, message output, pseudo-random numbers and a virtual clock.
 * Their state is static, so all callers share one logger, one seed and one clock. The virtual time
 * is a base value plus the real time since that base, scaled by the speed; stopping, starting,
 * setting the time and changing the speed all work by moving that base.
 */
#include "os.h"

#include "LogLine.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace zoz {
namespace os {

// ---------------------------------------------------------------- Byteswap

u16 Byteswap::byteswap(u16 num)
{
    // The shifts work on a promoted int, and the cast drops the surplus high byte: 0x1234 becomes
    // 0x3412.
    return (u16)((num >> 8) | (num << 8));
}

s16 Byteswap::byteswap(s16 num)
{
    return (s16)byteswap((u16)num);
}

u32 Byteswap::byteswap(u32 num)
{
    return (num >> 24) | ((num >> 8) & 0xFF00u) | ((num << 8) & 0xFF0000u) | (num << 24);
}

s32 Byteswap::byteswap(s32 num)
{
    return (s32)byteswap((u32)num);
}

f32 Byteswap::byteswap(f32 num)
{
    u32 bits;
    // The bits are copied, not converted, so the integer swap works on the float's exact pattern.
    std::memcpy(&bits, &num, 4);
    bits = byteswap(bits);
    f32 out;
    std::memcpy(&out, &bits, 4);
    return out;
}

// ---------------------------------------------------------------- Printer

ILogger* Printer::Logger = nullptr;

void Printer::print(const c8* message)
{
    // Writes directly to stdout without consulting Logger, so a logger can call it without looping
    // back into itself.
    LogLine::write(stdout, message);
}

void Printer::log(const c8* message, ELOG_LEVEL ll)
{
    if (Logger)
        Logger->log(message, ll);
}

void Printer::log(const c8* message, const c8* hint, ELOG_LEVEL ll)
{
    if (Logger)
        Logger->log(message, hint, ll);
}

void Printer::log(const wchar_t* message, ELOG_LEVEL ll)
{
    if (Logger)
        Logger->log(message, ll);
}

void Printer::log(const wchar_t* message, const wchar_t* hint, ELOG_LEVEL ll)
{
    if (Logger)
        Logger->log(message, hint, ll);
}

void Printer::setLogLevel(ELOG_LEVEL ll)
{
    if (Logger)
        Logger->setLogLevel(ll);
}

ELOG_LEVEL Printer::getLogLevel()
{
    return Logger ? Logger->getLogLevel() : ELL_NONE;
}

// ---------------------------------------------------------------- Randomizer

s32 Randomizer::seed = 0x0F0F0F0F;

// The seed is the whole state, so the same value replays the same sequence.
void Randomizer::reset(s32 value)
{
    seed = value;
}

s32 Randomizer::rand()
{
    // Schrage's method: seed * 40692 mod 2147483399 without overflow.
    const s32 m = 2147483399;
    const s32 a = 40692;
    const s32 q = m / a; // 52774
    const s32 r = m % a; // 3791
    // Both products fit in 32 bits, and their difference may fall below zero by less than m. A
    // seed of 52774 gives 0 - 3791, and adding m yields 2147479608.
    seed = a * (seed % q) - r * (seed / q);
    if (seed < 0)
        seed += m;
    return seed;
}

// ---------------------------------------------------------------- Timer

namespace {

u32 monotonicMilliseconds(void*)
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (u32)((u64)ts.tv_sec * 1000u + (u64)(ts.tv_nsec / 1000000));
}

Timer::RealTimeSource g_timeSource = monotonicMilliseconds;
void* g_timeContext = nullptr;

} // namespace

f32 Timer::VirtualTimerSpeed = 1.0f;
// 0 while running. Each stop subtracts one and each start adds one, so nested stops need as many
// starts.
s32 Timer::VirtualTimerStopCounter = 0;
u32 Timer::LastVirtualTime = 0;
u32 Timer::StartRealTime = 0;
u32 Timer::StaticTime = 0;
u32 Timer::TickCount = 0;

void Timer::setRealTimeSource(RealTimeSource source, void* context)
{
    // A null source brings back the monotonic clock and drops the context with it.
    g_timeSource = source ? source : monotonicMilliseconds;
    g_timeContext = source ? context : nullptr;
}

u32 Timer::getRealTime()
{
    return g_timeSource(g_timeContext);
}

void Timer::initTimer()
{
    StaticTime = StartRealTime = getRealTime();
}

void Timer::tick()
{
    // Running virtual time moves on here, not in getTime, so calls between two ticks agree unless
    // the clock is adjusted.
    StaticTime = getRealTime();
    ++TickCount;
}

u32 Timer::getTime()
{
    if (isStopped())
        return LastVirtualTime;
    // The span is taken as an unsigned difference, so it survives the wrap
    // of the 32-bit real clock.
    const u32 span = StaticTime - StartRealTime;
    // With a base of 1000, a span of 200 and a speed of 0.5 the result is 1100.
    return LastVirtualTime + (u32)((f32)span * VirtualTimerSpeed);
}

void Timer::setTime(u32 time)
{
    // Equal real times make the span zero, so getTime returns exactly the given time until the
    // next tick.
    StaticTime = StartRealTime = getRealTime();
    LastVirtualTime = time;
}

void Timer::stopTimer()
{
    // The time must be saved before the counter changes, because a stopped clock answers with
    // LastVirtualTime.
    if (!isStopped())
        LastVirtualTime = getTime();
    --VirtualTimerStopCounter;
}

void Timer::startTimer()
{
    ++VirtualTimerStopCounter;
    // Restarting the span here keeps the paused real time out of the virtual time.
    if (VirtualTimerStopCounter == 0)
        StaticTime = StartRealTime = getRealTime();
}

bool Timer::isStopped()
{
    return VirtualTimerStopCounter != 0;
}

void Timer::setSpeed(f32 speed)
{
    // The span so far is banked at the old speed; otherwise the new speed would rescale time
    // already passed.
    if (!isStopped())
        LastVirtualTime = getTime();
    VirtualTimerSpeed = speed;
    StaticTime = StartRealTime = getRealTime();
    // A negative speed becomes 0, so the clock stands still and does not run backwards.
    if (VirtualTimerSpeed < 0.0f)
        VirtualTimerSpeed = 0.0f;
}

f32 Timer::getSpeed()
{
    return VirtualTimerSpeed;
}

u32 Timer::getTickCount()
{
    return TickCount;
}

void Timer::resetForTests()
{
    VirtualTimerSpeed = 1.0f;
    VirtualTimerStopCounter = 0;
    LastVirtualTime = 0;
    StartRealTime = 0;
    StaticTime = 0;
    TickCount = 0;
}

} // namespace os
} // namespace zoz
