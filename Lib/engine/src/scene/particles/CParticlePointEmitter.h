#pragma once

#include "CParticleEmitterBase.h"

namespace zoz {
namespace scene {

/// Emits at most one particle per call, at the origin.
class CParticlePointEmitter : public particles::CParticleEmitterBase<IParticleEmitter>
{
public:
    CParticlePointEmitter(const core::vector3df& direction = core::vector3df(0.f, 0.03f, 0.f),
                          u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
                          const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
                          const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255),
                          u32 lifeTimeMin = 2000, u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0);

    virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray);
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0);
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_POINT; }

protected:
    virtual void emitOnce(u32 now) { (void)now; }

private:
    SParticle SingleParticle;
};

namespace particles {
/// Writes the attributes the point and box emitters share.
void writeCommonEmitterAttributes(io::IAttributes* out, const core::vector3df& direction, u32 minPPS, u32 maxPPS,
                                  const video::SColor& minColor, const video::SColor& maxColor, u32 minLife,
                                  u32 maxLife, s32 maxAngle);
/// Reads them back by name with their limits; returns the index of
/// "MaxAngleDegrees".
s32 readCommonEmitterAttributes(io::IAttributes* in, core::vector3df& direction, u32& minPPS, u32& maxPPS,
                                video::SColor& minColor, video::SColor& maxColor, u32& minLife, u32& maxLife,
                                s32& maxAngle);
} // namespace particles

} // namespace scene
} // namespace zoz
