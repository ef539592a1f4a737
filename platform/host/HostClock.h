#pragma once

// The host's clocks, in microseconds since the clock was made. The monotonic
// clock follows real time; the virtual clock only moves when the run loop
// steps it, so a headless run is the same on every machine.

#include <cstdint>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    /// Microseconds since the clock was made; never goes back.
    virtual int64_t nowMicros() const = 0;
    /// True for a clock that only moves when stepped.
    virtual bool isVirtual() const = 0;
    /// Moves a virtual clock forward to the given time; a real clock ignores it.
    virtual void advanceTo(int64_t micros) = 0;

    /// Milliseconds since the clock was made, as the engine clock reports them.
    uint32_t nowMillis() const { return static_cast<uint32_t>(nowMicros() / 1000); }
};

class MonotonicClock : public Clock {
public:
    MonotonicClock();
    int64_t nowMicros() const override;
    bool isVirtual() const override { return false; }
    void advanceTo(int64_t) override {}

private:
    int64_t m_origin;
};

class VirtualClock : public Clock {
public:
    int64_t nowMicros() const override { return m_now; }
    bool isVirtual() const override { return true; }
    /// Never moves backwards: an earlier time is ignored.
    void advanceTo(int64_t micros) override
    {
        if (micros > m_now)
            m_now = micros;
    }

private:
    int64_t m_now = 0;
};

/// The clock of the running application; null before one is installed.
Clock* hostClock();
/// Installs the application's clock (not owned) and hands it to the engine
/// clock when the engine offers a time source.
void setHostClock(Clock* clock);

} // namespace host
