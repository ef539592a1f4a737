/*
 * Emits single particles from one fixed spot and stores or restores the settings that emitters of
 * this kind share. The class methods pass their base members to two free functions, one writing
 * named attributes and the other reading them back with limits applied. The order of writing
 * matters, because the reader returns the position of the last entry and loading continues from
 * there.
 */
#include "CParticlePointEmitter.h"

#include "IAttributes.h"

namespace zoz {
namespace scene {

CParticlePointEmitter::CParticlePointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                             u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                             const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                             s32 maxAngleDegrees)
    : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                           lifeTimeMin, lifeTimeMax, maxAngleDegrees)
{
}

s32 CParticlePointEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
    if (dueAmount(timeSinceLastCall) == 0)
        return 0;
    // The position is saved and put back around fillParticle, so whatever that call does to it,
    // the particle starts where SingleParticle has stood since construction.
    const core::vector3df origin = SingleParticle.position;
    fillParticle(SingleParticle, now, Direction);
    SingleParticle.position = origin;
    // The caller gets a pointer to a member, not a copy. The next successful call overwrites it,
    // so the particle must be copied out before then.
    outArray = &SingleParticle;
    return 1;
}

void CParticlePointEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    particles::writeCommonEmitterAttributes(out, Direction, MinParticlesPerSecond, MaxParticlesPerSecond,
                                            MinStartColor, MaxStartColor, MinLifeTime, MaxLifeTime,
                                            MaxAngleDegrees);
}

s32 CParticlePointEmitter::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                 io::SAttributeReadWriteOptions* options)
{
    (void)startIndex;
    (void)options;
    return particles::readCommonEmitterAttributes(in, Direction, MinParticlesPerSecond, MaxParticlesPerSecond,
                                                  MinStartColor, MaxStartColor, MinLifeTime, MaxLifeTime,
                                                  MaxAngleDegrees);
}

namespace particles {

void writeCommonEmitterAttributes(io::IAttributes* out, const core::vector3df& direction, u32 minPPS, u32 maxPPS,
                                  const video::SColor& minColor, const video::SColor& maxColor, u32 minLife,
                                  u32 maxLife, s32 maxAngle)
{
    out->addVector3d("Direction", direction);
    out->addInt("MinParticlesPerSecond", (s32)minPPS);
    out->addInt("MaxParticlesPerSecond", (s32)maxPPS);
    out->addColor("MinStartColor", minColor);
    out->addColor("MaxStartColor", maxColor);
    out->addInt("MinLifeTime", (s32)minLife);
    out->addInt("MaxLifeTime", (s32)maxLife);
    // Keep this entry last: its index is what the reader returns as the end of the emitter's
    // block.
    out->addInt("MaxAngleDegrees", maxAngle);
}

s32 readCommonEmitterAttributes(io::IAttributes* in, core::vector3df& direction, u32& minPPS, u32& maxPPS,
                                video::SColor& minColor, video::SColor& maxColor, u32& minLife, u32& maxLife,
                                s32& maxAngle)
{
    direction = in->getAttributeAsVector3d("Direction");
    // A zero vector has no direction to emit along, so a tiny upward one replaces it.
    if (direction.getLength() == 0.f)
        direction.set(0.f, 0.01f, 0.f);

    s32 minRate = in->getAttributeAsInt("MinParticlesPerSecond");
    s32 maxRate = in->getAttributeAsInt("MaxParticlesPerSecond");
    if (minRate < 1)
        minRate = 1;
    if (maxRate < 1)
        maxRate = 1;
    // The ceiling is applied before the two rates are compared. Stored rates of 300 and 500 become
    // 200 and 200; comparing first would leave a minimum of 300 above a maximum of 200.
    if (maxRate > 200)
        maxRate = 200;
    if (minRate > maxRate)
        minRate = maxRate;
    minPPS = (u32)minRate;
    maxPPS = (u32)maxRate;

    minColor = in->getAttributeAsColor("MinStartColor");
    maxColor = in->getAttributeAsColor("MaxStartColor");
    minLife = (u32)in->getAttributeAsInt("MinLifeTime");
    maxLife = (u32)in->getAttributeAsInt("MaxLifeTime");
    maxAngle = in->getAttributeAsInt("MaxAngleDegrees");
    // Unlike the rates, where the minimum gives way, here the maximum is raised: 4000 and 2000
    // become 4000 and 4000.
    if (maxLife < minLife)
        maxLife = minLife;
    return in->findAttribute("MaxAngleDegrees");
}

} // namespace particles
} // namespace scene
} // namespace zoz
