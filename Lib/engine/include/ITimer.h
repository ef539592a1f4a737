#pragma once

// The engine clock as an object; every operation forwards to os::Timer.

#include "IReferenceCounted.h"

namespace zoz {

class ITimer : public virtual IReferenceCounted {
public:
    virtual ~ITimer() {}

    /// Real time in milliseconds (32 bits, wraps).
    virtual u32 getRealTime() const = 0;
    /// Virtual time in milliseconds as of the last tick.
    virtual u32 getTime() const = 0;
    virtual void setTime(u32 time) = 0;
    /// Stops the virtual time; stops nest.
    virtual void stop() = 0;
    virtual void start() = 0;
    virtual void setSpeed(f32 speed = 1.0f) = 0;
    virtual f32 getSpeed() const = 0;
    virtual bool isStopped() const = 0;
    /// Samples the real clock; the virtual time moves only here.
    virtual void tick() = 0;
};

} // namespace zoz
