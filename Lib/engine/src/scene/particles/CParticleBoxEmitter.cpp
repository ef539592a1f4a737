/*
 * Places each new particle at a random spot in an axis-aligned box and hands it to addParticle,
 * which adds the shared angle, life-time and colour. The box also travels through attributes,
 * reduced to its half size, next to the common emitter values.
 */
#include "CParticleBoxEmitter.h"

#include "CParticlePointEmitter.h"
#include "IAttributes.h"

namespace zoz {
namespace scene {

void CParticleBoxEmitter::emitOnce(u32 now)
{
    const core::vector3df extent = Box.MaxEdge - Box.MinEdge;
    core::vector3df pos;
    // With MinEdge.X at -5 and an extent of 10, a draw of 37 gives -5 + 7 = 2.
    pos.X = Box.MinEdge.X + particles::randomOffset(extent.X);
    pos.Y = Box.MinEdge.Y + particles::randomOffset(extent.Y);
    pos.Z = Box.MinEdge.Z + particles::randomOffset(extent.Z);
    addParticle(now, pos, Direction);
}

void CParticleBoxEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    out->addVector3d("Box", (Box.MaxEdge - Box.MinEdge) * 0.5f);
    particles::writeCommonEmitterAttributes(out, Direction, MinParticlesPerSecond, MaxParticlesPerSecond,
                                            MinStartColor, MaxStartColor, MinLifeTime, MaxLifeTime,
                                            MaxAngleDegrees);
}

s32 CParticleBoxEmitter::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                               io::SAttributeReadWriteOptions* options)
{
    (void)startIndex;
    (void)options;
    const core::vector3df b = in->getAttributeAsVector3d("Box");
    // The half sizes are laid out evenly around the origin, so (5, 10, 15) yields a box from (-5,
    // -10, -15) to (5, 10, 15). A component of zero or less becomes 1, so no axis collapses.
    const f32 half[3] = {b.X > 0.f ? b.X : 1.f, b.Y > 0.f ? b.Y : 1.f, b.Z > 0.f ? b.Z : 1.f};
    Box.MinEdge.set(-half[0], -half[1], -half[2]);
    Box.MaxEdge.set(half[0], half[1], half[2]);
    return particles::readCommonEmitterAttributes(in, Direction, MinParticlesPerSecond, MaxParticlesPerSecond,
                                                  MinStartColor, MaxStartColor, MinLifeTime, MaxLifeTime,
                                                  MaxAngleDegrees);
}

} // namespace scene
} // namespace zoz
