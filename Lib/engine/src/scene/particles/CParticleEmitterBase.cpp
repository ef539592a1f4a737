/*
 * Holds the arithmetic the emitters share: turns in a coordinate plane, chained by turnAbout, a
 * bounded random offset and a colour blend. Nothing is stored between calls except the state of
 * os::Randomizer, which randomOffset advances.
 */
#include "CParticleEmitterBase.h"

#include <cmath>

namespace zoz {
namespace scene {

const c8* const ParticleEmitterTypeNames[] = {"Point", "AnimatedMesh", "Box", "Cylinder", "Mesh", "Ring", "Sphere", 0};

namespace particles {

void turnPair(f32& a, f32& b, f64 degrees)
{
    const f64 r = degrees * (3.14159265358979323846 / 180.0);
    const f64 c = std::cos(r);
    const f64 s = std::sin(r);
    // Copies are taken because a is overwritten before b is computed.
    const f64 x = a;
    const f64 y = b;
    a = (f32)(x * c - y * s);
    b = (f32)(x * s + y * c);
}

void turnAbout(core::vector3df& v, const core::vector3df& center, f64 xy, f64 yz, f64 xz)
{
    core::vector3df d = v - center;
    turnPair(d.X, d.Y, xy);
    turnPair(d.Y, d.Z, yz);
    turnPair(d.X, d.Z, xz);
    v = center + d;
}

f32 randomOffset(f32 extent)
{
    // Drawn before the extent test, so an empty extent still uses up one draw and the random
    // sequence stays in step.
    const f32 r = (f32)os::Randomizer::rand();
    if (extent == 0.f)
        return 0.f;
    return std::fmod(r, extent);
}

video::SColor lerpColor(const video::SColor& from, const video::SColor& to, f32 towardTo)
{
    auto channel = [towardTo](u32 a, u32 b) -> u32 {
        // Going from 100 to 200 with towardTo 0.25 gives 125.
        f32 c = (f32)a + towardTo * ((f32)b - (f32)a);
        if (!(c >= 0.f))
            c = 0.f;
        if (c > 255.f)
            c = 255.f;
        return (u32)c;
    };
    return video::SColor(channel(from.getAlpha(), to.getAlpha()), channel(from.getRed(), to.getRed()),
                         channel(from.getGreen(), to.getGreen()), channel(from.getBlue(), to.getBlue()));
}

} // namespace particles
} // namespace scene
} // namespace zoz
