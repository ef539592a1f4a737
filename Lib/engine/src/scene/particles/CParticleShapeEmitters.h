/*
 * Three emitters that differ only in how they pick a start position: around a point, on a flat
 * ring, or in a cylinder. Each emitOnce draws a random distance, offsets the centre by it along
 * two or three axes at once, turns the result about the centre by random angles and hands it to
 * addParticle with the base class's Direction. The shape members are read afresh for each
 * particle, so a setter affects later particles and leaves those already emitted alone.
 */
#pragma once

#include "CParticleEmitterBase.h"

namespace zoz {
namespace scene {

/// Emits around a centre, at up to radius times the square root of 3.
class CParticleSphereEmitter : public particles::CParticleEmitterBase<IParticleSphereEmitter>
{
public:
    CParticleSphereEmitter(const core::vector3df& center, f32 radius, const core::vector3df& direction,
                           u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                           const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                           s32 maxAngleDegrees)
        : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                               lifeTimeMin, lifeTimeMax, maxAngleDegrees),
          Center(center), Radius(radius)
    {
    }

    virtual void setCenter(const core::vector3df& center) { Center = center; }
    virtual void setRadius(f32 radius) { Radius = radius; }
    virtual const core::vector3df& getCenter() const { return Center; }
    virtual f32 getRadius() const { return Radius; }
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_SPHERE; }

protected:
    virtual void emitOnce(u32 now)
    {
        // The bound goes into randomOffset multiplied by 1000 and the result is scaled back by
        // 0.001, so d is in the same units as Radius.
        const f32 d = particles::randomOffset(Radius * 1000.f) * 0.001f;
        // The same d goes on all three axes, so the distance from the centre is d times the square
        // root of 3: d = 2 gives the offset (2, 2, 2), about 3.46 away. The turn that follows
        // changes the direction but not this distance.
        core::vector3df pos = Center + core::vector3df(d, d, d);
        const s32 a = os::Randomizer::rand() % 360;
        const s32 b = os::Randomizer::rand() % 360;
        const s32 c = os::Randomizer::rand() % 360;
        particles::turnAbout(pos, Center, a, b, c);
        addParticle(now, pos, Direction);
    }

private:
    core::vector3df Center;
    f32 Radius;
};

/// Emits on a flat ring around a centre, at the centre's height.
class CParticleRingEmitter : public particles::CParticleEmitterBase<IParticleRingEmitter>
{
public:
    CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                         const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                         const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
                         u32 lifeTimeMax, s32 maxAngleDegrees)
        : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                               lifeTimeMin, lifeTimeMax, maxAngleDegrees),
          Center(center), Radius(radius), RingThickness(ringThickness)
    {
    }

    virtual void setCenter(const core::vector3df& center) { Center = center; }
    virtual void setRadius(f32 radius) { Radius = radius; }
    virtual void setRingThickness(f32 ringThickness) { RingThickness = ringThickness; }
    virtual const core::vector3df& getCenter() const { return Center; }
    virtual f32 getRadius() const { return Radius; }
    virtual f32 getRingThickness() const { return RingThickness; }
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_RING; }

protected:
    virtual void emitOnce(u32 now)
    {
        // Half the thickness is the bound because the random sign below spreads the band to both
        // sides of Radius. With Radius 10 and d = 1, r becomes 11 or 9.
        f32 d = particles::randomOffset(RingThickness * 0.5f * 1000.f) * 0.001f;
        if (os::Randomizer::rand() & 1)
            d = -d;
        const f32 r = Radius + d;
        // Moving by r on both X and Z puts the point r times the square root of 2 from the centre;
        // r = 11 lands about 15.6 away. Y is left at the centre's height.
        core::vector3df pos(Center.X + r, Center.Y, Center.Z + r);
        // Angles come in steps of a tenth of a degree, from 0 to 359.9; a remainder of 1234 gives
        // 123.4.
        const f64 angle = (f64)(os::Randomizer::rand() % 3600) * 0.1;
        particles::turnAbout(pos, Center, 0, 0, angle);
        addParticle(now, pos, Direction);
    }

private:
    core::vector3df Center;
    f32 Radius;
    f32 RingThickness;
};

/// Emits inside (or on the outline of) a cylinder along a normal.
class CParticleCylinderEmitter : public particles::CParticleEmitterBase<IParticleCylinderEmitter>
{
public:
    CParticleCylinderEmitter(const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
                             bool outlineOnly, const core::vector3df& direction, u32 minParticlesPerSecond,
                             u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                             const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                             s32 maxAngleDegrees)
        : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                               lifeTimeMin, lifeTimeMax, maxAngleDegrees),
          Center(center), Normal(normal), Radius(radius), Length(length), OutlineOnly(outlineOnly)
    {
    }

    virtual void setCenter(const core::vector3df& center) { Center = center; }
    virtual void setNormal(const core::vector3df& normal) { Normal = normal; }
    virtual void setRadius(f32 radius) { Radius = radius; }
    virtual void setLength(f32 length) { Length = length; }
    virtual void setOutlineOnly(bool outlineOnly = true) { OutlineOnly = outlineOnly; }
    virtual const core::vector3df& getCenter() const { return Center; }
    virtual const core::vector3df& getNormal() const { return Normal; }
    virtual f32 getRadius() const { return Radius; }
    virtual f32 getLength() const { return Length; }
    virtual bool getOutlineOnly() const { return OutlineOnly; }
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_CYLINDER; }

protected:
    virtual void emitOnce(u32 now)
    {
        // With OutlineOnly the distance is constant, so particles start on the side surface only.
        // Otherwise it is drawn anew for each particle and fills the inside.
        const f32 d = OutlineOnly ? Radius : particles::randomOffset(Radius * 1000.f) * 0.001f;
        core::vector3df pos(Center.X + d, Center.Y, Center.Z + d);
        const s32 angle = os::Randomizer::rand() % 360;
        particles::turnAbout(pos, Center, 0, 0, angle);
        const f32 l = particles::randomOffset(Length * 1000.f) * 0.001f;
        // Normal is used as it stands, without being normalised, so its length scales the shift: l
        // = 5 with a normal of (0, 2, 0) moves the point 10 up. It sets only this shift; the
        // offset from the centre is laid out in X and Z whichever way Normal points.
        pos += Normal * l;
        addParticle(now, pos, Direction);
    }

private:
    core::vector3df Center;
    core::vector3df Normal;
    f32 Radius;
    f32 Length;
    bool OutlineOnly;
};

} // namespace scene
} // namespace zoz
