/*
 * Binds the shared emission rule to a box: the base's emitt calls emitOnce for each due iteration,
 * and each call here appends one particle placed from Box.
 */
#pragma once

#include "CParticleEmitterBase.h"

namespace zoz {
namespace scene {

/// Emits at whole-number offsets inside a box.
class CParticleBoxEmitter : public particles::CParticleEmitterBase<IParticleBoxEmitter>
{
public:
    CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction, u32 minParticlesPerSecond,
                        u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                        const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
        : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                               lifeTimeMin, lifeTimeMax, maxAngleDegrees),
          Box(box)
    {
    }

    // Affects later emissions; particles already made keep their place.
    virtual void setBox(const core::aabbox3df& box) { Box = box; }
    virtual const core::aabbox3df& getBox() const { return Box; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0);
    virtual E_PARTICLE_EMITTER_KIND getType() const { return EPET_BOX; }

protected:
    virtual void emitOnce(u32 now);

private:
    // MinEdge is the base of the random offsets and the size limits them; an axis with no extent
    // pins particles to MinEdge there.
    core::aabbox3df Box;
};

} // namespace scene
} // namespace zoz
