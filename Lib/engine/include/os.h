#pragma once

// The engine's contacts with the operating system that are neither files nor
// windows: the clock, the log front end, random numbers and byte order. All
// static: one clock and one logger slot per process.

#include "ILogger.h"
#include "zozTypes.h"

namespace zoz {
namespace os {

class Byteswap {
public:
    static u16 byteswap(u16 num);
    static s16 byteswap(s16 num);
    static u32 byteswap(u32 num);
    static s32 byteswap(s32 num);
    /// The four bytes of the bit pattern reversed, no numeric conversion.
    static f32 byteswap(f32 num);
};

class Printer {
public:
    /// Writes the text and a line break to standard output, logger or not.
    static void print(const c8* message);
    /// Passes the message to the installed logger; nothing without one.
    static void log(const c8* message, ELOG_LEVEL ll = ELL_INFORMATION);
    static void log(const c8* message, const c8* hint, ELOG_LEVEL ll = ELL_INFORMATION);
    static void log(const wchar_t* message, ELOG_LEVEL ll = ELL_INFORMATION);
    static void log(const wchar_t* message, const wchar_t* hint, ELOG_LEVEL ll = ELL_INFORMATION);
    static void setLogLevel(ELOG_LEVEL ll);
    /// The installed logger's level; ELL_NONE without one.
    static ELOG_LEVEL getLogLevel();

    /// The installed logger (not counted here; the device holds a reference).
    static ILogger* Logger;
};

class Randomizer {
public:
    /// Restarts the sequence.
    static void reset(s32 value = 0x0F0F0F0F);
    /// The next number in [1, 2147483398].
    static s32 rand();

private:
    static s32 seed;
};

class Timer {
public:
    /// A source of real time in milliseconds; context is passed back.
    typedef u32 (*RealTimeSource)(void* context);

    /// Installs the source of real time (tests and virtual clocks); null
    /// restores the default, the system's monotonic clock.
    static void setRealTimeSource(RealTimeSource source, void* context = nullptr);

    /// Real time in milliseconds, 32 bits (wraps after about 49.7 days).
    static u32 getRealTime();

    /// Starts the clock: the real time now begins the running span.
    static void initTimer();
    /// Samples the real clock; the virtual time moves only at ticks.
    static void tick();
    /// The virtual time.
    static u32 getTime();
    static void setTime(u32 time);
    static void stopTimer();
    static void startTimer();
    static bool isStopped();
    /// Sets the speed of the virtual time; below 0 it becomes 0.
    static void setSpeed(f32 speed);
    static f32 getSpeed();
    /// Number of ticks so far.
    static u32 getTickCount();

    /// Puts every clock value back to its state at process start (tests).
    static void resetForTests();

private:
    static f32 VirtualTimerSpeed;
    static s32 VirtualTimerStopCounter;
    static u32 LastVirtualTime;
    static u32 StartRealTime;
    static u32 StaticTime;
    static u32 TickCount;
};

} // namespace os
} // namespace zoz
