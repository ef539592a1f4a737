/*
 * Declares the concrete affectors as small parameter holders: the setters and getters here only
 * store or return fields, and the work happens in affect, which reads those fields each time. A
 * change made through a setter therefore takes effect from the next affect call on, without
 * rebuilding anything. Fade-out, gravity, size and spin also write and read their parameters as
 * attributes; attraction and rotation declare no such methods.
 */
#pragma once

// The six affector kinds of the particle system scene node.

#include "IParticleAffector.h"

namespace zoz {
namespace scene {

/// Moves particle positions toward (or away from) a point.
class CParticleAttractionAffector : public IParticleAttractionAffector
{
public:
    CParticleAttractionAffector(const core::vector3df& point = core::vector3df(), f32 speed = 1.f,
                                bool attract = true, bool affectX = true, bool affectY = true, bool affectZ = true);

    virtual void affect(u32 now, SParticle* particlearray, u32 count);
    virtual void setPoint(const core::vector3df& point) { Point = point; }
    virtual void setAttract(bool attract) { Attract = attract; }
    virtual void setAffectX(bool affect) { AffectX = affect; }
    virtual void setAffectY(bool affect) { AffectY = affect; }
    virtual void setAffectZ(bool affect) { AffectZ = affect; }
    virtual const core::vector3df& getPoint() const { return Point; }
    virtual bool getAttract() const { return Attract; }
    virtual bool getAffectX() const { return AffectX; }
    virtual bool getAffectY() const { return AffectY; }
    virtual bool getAffectZ() const { return AffectZ; }
    // Used as units per second; a negative value reverses the direction, just as clearing Attract
    // does.
    virtual void setSpeed(f32 speed) { Speed = speed; }
    virtual f32 getSpeed() const { return Speed; }

private:
    core::vector3df Point;
    f32 Speed;
    bool AffectX;
    bool AffectY;
    bool AffectZ;
    bool Attract;
    // Time of the last affect call, with 0 meaning none yet. No setter touches it, so a new point
    // or speed does not restart the interval.
    u32 PreviousTime;
};

/// Blends colours toward a target colour near the end of life.
class CParticleFadeOutAffector : public IParticleFadeOutAffector
{
public:
    // A fadeOutTime of 0 is stored as 1, so the ratio built by affect has a non-zero divisor from
    // the start.
    CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime);

    virtual void affect(u32 now, SParticle* particlearray, u32 count);
    virtual void setTargetColor(const video::SColor& targetColor) { TargetColor = targetColor; }
    virtual void setFadeOutTime(f32 fadeOutTime) { FadeOutTime = fadeOutTime; }
    virtual const video::SColor& getTargetColor() const { return TargetColor; }
    virtual f32 getFadeOutTime() const { return FadeOutTime; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0);

private:
    video::SColor TargetColor;
    // Length of the fade window before deathTime, in the same milliseconds as the time given to
    // affect.
    f32 FadeOutTime;
};

/// Bends travel vectors from their start value to a gravity vector.
class CParticleGravityAffector : public IParticleGravityAffector
{
public:
    CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost);

    virtual void affect(u32 now, SParticle* particlearray, u32 count);
    // Zero or less makes affect use Gravity in full from the first call.
    virtual void setTimeForceLost(f32 timeForceLost) { TimeForceLost = timeForceLost; }
    virtual void setGravity(const core::vector3df& gravity) { Gravity = gravity; }
    virtual f32 getTimeForceLost() const { return TimeForceLost; }
    virtual const core::vector3df& getGravity() const { return Gravity; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0);

private:
    // Age at which the birth velocity has been fully replaced; being a float, it keeps the
    // fraction when affect divides by it.
    f32 TimeForceLost;
    // Acts as a velocity, not an acceleration: the blend ends at this value and does not build up
    // beyond it.
    core::vector3df Gravity;
};

/// Turns positions about a pivot.
class CParticleRotationAffector : public IParticleRotationAffector
{
public:
    CParticleRotationAffector(const core::vector3df& speed = core::vector3df(5.f, 5.f, 5.f),
                              const core::vector3df& pivotPoint = core::vector3df());

    virtual void affect(u32 now, SParticle* particlearray, u32 count);
    virtual void setPivotPoint(const core::vector3df& point) { PivotPoint = point; }
    virtual void setSpeed(const core::vector3df& speed) { Speed = speed; }
    virtual const core::vector3df& getPivotPoint() const { return PivotPoint; }
    virtual const core::vector3df& getSpeed() const { return Speed; }

private:
    core::vector3df PivotPoint;
    // Degrees per second for each axis; a component of 0 skips the turn about that axis.
    core::vector3df Speed;
    u32 PreviousTime;
};

/// Grows particles to a target size and shrinks them before death.
class CParticleSizeAffector : public IParticleSizeAffector
{
public:
    CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime);

    virtual void affect(u32 now, SParticle* particlearray, u32 count);
    virtual void setTargetSize(f32 targetSize) { TargetSize = targetSize; }
    virtual void setVariation(f32 variation) { Variation = variation; }
    virtual void setGrowForTime(f32 time) { GrowForTime = time; }
    virtual void setFadeForTime(f32 time) { FadeForTime = time; }
    virtual f32 getTargetSize() const { return TargetSize; }
    virtual f32 getVariation() const { return Variation; }
    virtual f32 getGrowForTime() const { return GrowForTime; }
    virtual f32 getFadeForTime() const { return FadeForTime; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0);

private:
    f32 TargetSize;
    // Upper bound, in percent of TargetSize, of the random reduction; 20 gives sizes above 80 and
    // up to 100 percent.
    f32 Variation;
    f32 GrowForTime;
    // Counted back from deathTime, while GrowForTime is counted from birthTime.
    f32 FadeForTime;
};

/// Spins particles once per period.
class CParticleSpinAffector : public IParticleSpinAffector
{
public:
    // A spinTime of 0 becomes 1000, giving one turn per second.
    CParticleSpinAffector(u32 spinTime, f32 variation);

    virtual void affect(u32 now, SParticle* particlearray, u32 count);
    // The cast drops the fraction, so 1500.7 is kept as 1500 and getSpinTime returns 1500.
    virtual void setSpinTime(f32 spinTime) { SpinTime = (u32)spinTime; }
    virtual void setVariation(f32 variation) { Variation = variation; }
    virtual f32 getSpinTime() const { return (f32)SpinTime; }
    virtual f32 getVariation() const { return Variation; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0);

private:
    // Milliseconds for one full turn before variation, so a larger value spins slower.
    u32 SpinTime;
    // Percent by which a particle's period may be shortened, so a positive value can only make
    // particles spin faster.
    f32 Variation;
};

} // namespace scene
} // namespace zoz
