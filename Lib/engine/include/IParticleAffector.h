/*
 * Describes how particles that are already alive get changed: a base affector with an on/off flag
 * and a per-step call, plus one abstract interface per kind that adds typed parameters. A particle
 * system node keeps its affectors as base pointers and hands affect the particle array, to be
 * edited in place. Code that needs the parameters asks getType and casts to the matching
 * interface. The enum, the name table and the getType overrides therefore have to stay in step.
 */
#pragma once

#include "IAttributeExchangingObject.h"
#include "SParticle.h"

namespace zoz {
namespace scene {

/// Affector kinds, numbered as ParticleAffectorTypeNames.
enum E_PARTICLE_AFFECTOR_KIND {
    // These values are positions in ParticleAffectorTypeNames: EPAT_GRAVITY is 3, so its name must
    // be the fourth entry. Inserting a kind in the middle shifts every later one and needs the
    // same insertion in the table.
    EPAT_NONE = 0,
    EPAT_ATTRACT,
    EPAT_FADE_OUT,
    EPAT_GRAVITY,
    EPAT_ROTATE,
    EPAT_SCALE,
    EPAT_SPIN,
    // Stands at 7 because EPAT_NONE is counted too; it is a bound for loops over the kinds, not a
    // kind.
    EPAT_COUNT
};

/// Names of the affector kinds, ended by a null entry.
extern const c8* const ParticleAffectorTypeNames[];

/// Changes the live particles of a particle system scene node once per step.
class IParticleAffector : public virtual io::IAttributeExchangingObject
{
public:
    using io::IAttributeExchangingObject::deserializeAttributes;

    IParticleAffector() : Enabled(true) {}
    virtual ~IParticleAffector() {}

    /// Changes `count` particles in place at time `now` (ms).
    virtual void affect(u32 now, SParticle* particlearray, u32 count) = 0;

    // The base only stores the flag. An override that reacts to switching must still update
    // Enabled, or getEnabled reports the old state.
    virtual void setEnabled(bool enabled) { Enabled = enabled; }
    virtual bool getEnabled() const { return Enabled; }

    /// Reads the affector's attributes by position from `startIndex`;
    /// returns the index of the first attribute not read.
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0)
    {
        (void)startIndex;
        (void)in;
        (void)options;
        return 0;
    }

    // Has no default, so a concrete affector cannot be built without naming its kind. The
    // interfaces below derive non-virtually from this class, so a static_cast down is allowed once
    // the kind is known.
    virtual E_PARTICLE_AFFECTOR_KIND getType() const = 0;

protected:
    bool Enabled;
};

class IParticleAttractionAffector : public IParticleAffector
{
public:
    virtual void setPoint(const core::vector3df& point) = 0;
    virtual void setAttract(bool attract) = 0;
    virtual void setAffectX(bool affect) = 0;
    virtual void setAffectY(bool affect) = 0;
    virtual void setAffectZ(bool affect) = 0;
    // Returns a reference, so an implementation must return stored data and not a temporary;
    // callers should copy the value if they need it beyond the affector's lifetime.
    virtual const core::vector3df& getPoint() const = 0;
    virtual bool getAttract() const = 0;
    virtual bool getAffectX() const = 0;
    virtual bool getAffectY() const = 0;
    virtual bool getAffectZ() const = 0;
    virtual E_PARTICLE_AFFECTOR_KIND getType() const { return EPAT_ATTRACT; }
};

class IParticleFadeOutAffector : public IParticleAffector
{
public:
    virtual void setTargetColor(const video::SColor& targetColor) = 0;
    // Takes a float while the node's factory takes a u32, so a fractional time can only be given
    // here.
    virtual void setFadeOutTime(f32 fadeOutTime) = 0;
    virtual const video::SColor& getTargetColor() const = 0;
    virtual f32 getFadeOutTime() const = 0;
    virtual E_PARTICLE_AFFECTOR_KIND getType() const { return EPAT_FADE_OUT; }
};

class IParticleGravityAffector : public IParticleAffector
{
public:
    virtual void setTimeForceLost(f32 timeForceLost) = 0;
    virtual void setGravity(const core::vector3df& gravity) = 0;
    virtual f32 getTimeForceLost() const = 0;
    virtual const core::vector3df& getGravity() const = 0;
    virtual E_PARTICLE_AFFECTOR_KIND getType() const { return EPAT_GRAVITY; }
};

class IParticleRotationAffector : public IParticleAffector
{
public:
    virtual void setPivotPoint(const core::vector3df& point) = 0;
    virtual void setSpeed(const core::vector3df& speed) = 0;
    virtual const core::vector3df& getPivotPoint() const = 0;
    virtual const core::vector3df& getSpeed() const = 0;
    virtual E_PARTICLE_AFFECTOR_KIND getType() const { return EPAT_ROTATE; }
};

// Reports EPAT_SCALE, so lookups by kind must use that name and not one built from "size".
class IParticleSizeAffector : public IParticleAffector
{
public:
    virtual void setTargetSize(f32 targetSize) = 0;
    virtual void setVariation(f32 variation) = 0;
    virtual void setGrowForTime(f32 time) = 0;
    virtual void setFadeForTime(f32 time) = 0;
    virtual f32 getTargetSize() const = 0;
    virtual f32 getVariation() const = 0;
    virtual f32 getGrowForTime() const = 0;
    virtual f32 getFadeForTime() const = 0;
    virtual E_PARTICLE_AFFECTOR_KIND getType() const { return EPAT_SCALE; }
};

// Unlike the rotation affector, it has no pivot and no speed vector, only a time and a variation,
// hence a separate kind.
class IParticleSpinAffector : public IParticleAffector
{
public:
    virtual void setSpinTime(f32 spinTime) = 0;
    virtual void setVariation(f32 variation) = 0;
    virtual f32 getSpinTime() const = 0;
    virtual f32 getVariation() const = 0;
    virtual E_PARTICLE_AFFECTOR_KIND getType() const { return EPAT_SPIN; }
};

} // namespace scene
} // namespace zoz
