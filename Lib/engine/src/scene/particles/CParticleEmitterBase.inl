// Template bodies of CParticleEmitterBase; included by its header.

#include "os.h"
#include "zozFloatCast.h"

namespace zoz {
namespace scene {
namespace particles {

template <class I>
u32 CParticleEmitterBase<I>::dueAmount(u32 timeSinceLastCall)
{
    AccumulatedTime += timeSinceLastCall;
    u32 pps = MinParticlesPerSecond;
    if (MaxParticlesPerSecond != MinParticlesPerSecond)
        pps = MinParticlesPerSecond + (u32)os::Randomizer::rand() % (MaxParticlesPerSecond - MinParticlesPerSecond);
    // A rate of 0 never becomes due.
    if (pps == 0)
        return 0;
    const f32 every = 1000.f / (f32)pps;
    if (every >= (f32)AccumulatedTime)
        return 0;
    u32 amount = core::checkedFloatToInt<u32>((f32)AccumulatedTime / every + 0.5f);
    AccumulatedTime = 0;
    if (amount > MaxParticlesPerSecond * 2)
        amount = MaxParticlesPerSecond * 2;
    return amount;
}

template <class I>
void CParticleEmitterBase<I>::fillParticle(SParticle& p, u32 now, const core::vector3df& velocity)
{
    p.velocity = velocity;
    if (MaxAngleDegrees != 0) {
        // A negative limit spreads as its absolute value.
        // Worked in 64 bits: twice the limit of a file's extreme value
        // does not fit 32.
        const s64 limit = MaxAngleDegrees < 0 ? -(s64)MaxAngleDegrees : (s64)MaxAngleDegrees;
        const s32 a = (s32)((s64)os::Randomizer::rand() % (2 * limit) - limit);
        turnPair(p.velocity.X, p.velocity.Y, a);
        const s32 b = (s32)((s64)os::Randomizer::rand() % (2 * limit) - limit);
        turnPair(p.velocity.Y, p.velocity.Z, b);
        const s32 c = (s32)((s64)os::Randomizer::rand() % (2 * limit) - limit);
        turnPair(p.velocity.X, p.velocity.Z, c);
    }
    p.birthTime = now;
    if (MaxLifeTime == MinLifeTime)
        p.deathTime = now + MinLifeTime;
    else
        p.deathTime = now + MinLifeTime + (u32)os::Randomizer::rand() % (MaxLifeTime - MinLifeTime);
    const f32 t = (f32)(os::Randomizer::rand() % 100) / 100.f;
    p.currentColor = lerpColor(MinStartColor, MaxStartColor, 1.f - t);
    p.birthColor = p.currentColor;
    p.birthVelocity = p.velocity;
    p.quadSize = 0.f;
    p.sizeVariation = 0.f;
    p.spinAngle = 0.f;
    p.spinVariation = 0.f;
}

} // namespace particles
} // namespace scene
} // namespace zoz
