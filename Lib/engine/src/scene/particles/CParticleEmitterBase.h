#pragma once

// What every emitter kind shares: the rate, direction, life-time and colour
// rule of a new particle. The kinds differ only in where a particle starts.

#include "IParticleEmitter.h"
#include "zozArray.h"

namespace zoz {
namespace scene {
namespace particles {

/// Turns (a, b) by `degrees`: a' = a cos - b sin, b' = a sin + b cos,
/// evaluated in double precision.
void turnPair(f32& a, f32& b, f64 degrees);

/// Turns `v` about `center` in the XY, YZ and XZ planes, in that order.
void turnAbout(core::vector3df& v, const core::vector3df& center, f64 xy, f64 yz, f64 xz);

/// fmodf of a random draw by an extent; an empty extent gives no offset.
f32 randomOffset(f32 extent);

/// Interpolates each channel from min toward max by (1 - t), clamped and
/// truncated.
video::SColor lerpColor(const video::SColor& from, const video::SColor& to, f32 towardTo);

/// Common members and the emission rule over an emitter interface I.
template <class I>
class CParticleEmitterBase : public I
{
public:
    CParticleEmitterBase(const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                         const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
                         u32 lifeTimeMax, s32 maxAngleDegrees)
        : Direction(direction), MinParticlesPerSecond(minParticlesPerSecond),
          MaxParticlesPerSecond(maxParticlesPerSecond), MinStartColor(minStartColor), MaxStartColor(maxStartColor),
          MinLifeTime(lifeTimeMin), MaxLifeTime(lifeTimeMax), AccumulatedTime(0), MaxAngleDegrees(maxAngleDegrees)
    {
    }

    virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
    {
        const u32 amount = dueAmount(timeSinceLastCall);
        if (amount == 0)
            return 0;
        Particles.set_used(0);
        beginEmission();
        for (u32 i = 0; i < amount; ++i)
            emitOnce(now);
        outArray = Particles.pointer();
        return (s32)Particles.size();
    }

    virtual void setDirection(const core::vector3df& newDirection) { Direction = newDirection; }
    virtual void setMinParticlesPerSecond(u32 minPPS) { MinParticlesPerSecond = minPPS; }
    virtual void setMaxParticlesPerSecond(u32 maxPPS) { MaxParticlesPerSecond = maxPPS; }
    virtual void setMinStartColor(const video::SColor& color) { MinStartColor = color; }
    virtual void setMaxStartColor(const video::SColor& color) { MaxStartColor = color; }
    virtual const core::vector3df& getDirection() const { return Direction; }
    virtual u32 getMinParticlesPerSecond() const { return MinParticlesPerSecond; }
    virtual u32 getMaxParticlesPerSecond() const { return MaxParticlesPerSecond; }
    virtual const video::SColor& getMinStartColor() const { return MinStartColor; }
    virtual const video::SColor& getMaxStartColor() const { return MaxStartColor; }

    virtual u32 getMinLifeTime() const { return MinLifeTime; }
    virtual u32 getMaxLifeTime() const { return MaxLifeTime; }
    virtual s32 getMaxAngleDegrees() const { return MaxAngleDegrees; }

protected:
    /// Adds the time and returns how many particles are due now (the
    /// accumulated time is then spent); 0 when none is.
    u32 dueAmount(u32 timeSinceLastCall);

    /// Called once per emission before the particles are made.
    virtual void beginEmission() {}
    /// Makes the particles of one of the due iterations.
    virtual void emitOnce(u32 now) = 0;

    /// Completes a particle at `position` whose travel vector before the
    /// angle turn is `velocity`, and appends it.
    void addParticle(u32 now, const core::vector3df& position, const core::vector3df& velocity)
    {
        SParticle p;
        fillParticle(p, now, velocity);
        p.position = position;
        Particles.push_back(p);
    }

    /// The shared steps after the position: angle turn, life, colour.
    void fillParticle(SParticle& p, u32 now, const core::vector3df& velocity);

    core::array<SParticle> Particles;

public:
    core::vector3df Direction;
    u32 MinParticlesPerSecond;
    u32 MaxParticlesPerSecond;
    video::SColor MinStartColor;
    video::SColor MaxStartColor;
    u32 MinLifeTime;
    u32 MaxLifeTime;
    u32 AccumulatedTime;
    s32 MaxAngleDegrees;
};

} // namespace particles
} // namespace scene
} // namespace zoz

#include "CParticleEmitterBase.inl"
