/*
 * Applies gravity, wind and a bouncing rectangle to a range of particles, `first` included and
 * `last` excluded. Gravity changes velocities, wind moves positions, and the deflector rewrites
 * both for particles whose path crosses it in this step. Each force reads its settings and world
 * matrix from its block on every call, with the identity in place of a null matrix. The deflector
 * also remembers its last matrix, so its own motion can be passed on.
 */
#include "PForces.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zoz {
namespace ps {

namespace {

const f32 kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

core::vector3df row(const f32* m, int r) { return core::vector3df(m[r * 4], m[r * 4 + 1], m[r * 4 + 2]); }
core::vector3df translation(const f32* m) { return core::vector3df(m[12], m[13], m[14]); }

/// Direction and distance of a gravity or wind force at a particle.
void pull(const f32* m, s32 type, const core::vector3df& position, core::vector3df& d, f32& r)
{
    const core::vector3df t = translation(m);
    // A non-zero type pulls towards the matrix's origin; type 0 pushes along its third row, with r
    // the distance from the plane through that origin.
    if (type != 0) {
        d = t - position;
        r = d.getLength();
        if (r != 0.f)
            d.normalize();
    } else {
        d = row(m, 2);
        if (d.getLength() != 0.f)
            d.normalize();
        r = std::fabs((position - t).dotProduct(d));
    }
}

f32 magnitude(f32 strength, f32 decay, f32 r)
{
    // Strength 10, decay 0.5 and distance 2 give 10 * exp(-1), about 3.68. Without a positive
    // decay the distance has no effect.
    return decay > 0.f ? (f32)(strength * std::exp(-(f64)decay * r)) : strength;
}

void turn(f32& a, f32& b, f32 degrees)
{
    const f64 rad = degrees * (3.14159265358979323846 / 180.0);
    const f64 c = std::cos(rad);
    const f64 s = std::sin(rad);
    // Both inputs are copied first, because a is overwritten before b is computed.
    const f64 x = a;
    const f64 y = b;
    a = (f32)(x * c - y * s);
    b = (f32)(x * s + y * c);
}

} // namespace

void PGravity::apply(u32 first, u32 last, IParticleContext& context)
{
    const f32* m = Block->World ? Block->World : kIdentity;
    const f32 dt = context.Dt;
    for (u32 i = first; i < last; ++i) {
        SParticle& p = context.Particles[i];
        core::vector3df d;
        f32 r;
        pull(m, Block->Type, p.position, d, r);
        p.velocity += d * (magnitude(Block->Strength, Block->Decay, r) * dt);
    }
}

void PWind::apply(u32 first, u32 last, IParticleContext& context)
{
    const f32* m = Block->World ? Block->World : kIdentity;
    const f32 dt = context.Dt;
    for (u32 i = first; i < last; ++i) {
        SParticle& p = context.Particles[i];
        core::vector3df d;
        f32 r;
        pull(m, Block->Type, p.position, d, r);
        core::vector3df w = d * (magnitude(Block->Strength, Block->Decay, r) * dt);
        if (Block->Turbulence > 0.f) {
            const f32 k = Block->Turbulence * Block->Frequency * dt;
            // These draws use the global std::rand sequence, so they do not shift the context
            // generator that the deflector draws from.
            w.X += k * (f32)((f64)std::rand() / 2147483648.0);
            w.Y += k * (f32)((f64)std::rand() / 2147483648.0);
            w.Z += k * (f32)((f64)std::rand() / 2147483648.0);
        }
        // Velocity is untouched, so the particle keeps no momentum from the wind.
        p.position += w * dt;
    }
}

PDeflector::PDeflector(const SDeflectorBlock* block) : Block(block)
{
    // Starting from the current matrix keeps the first step from seeing a jump from the identity.
    std::memcpy(Previous, block && block->World ? block->World : kIdentity, sizeof(Previous));
}

void PDeflector::apply(u32 first, u32 last, IParticleContext& context)
{
    const f32* m = Block->World ? Block->World : kIdentity;
    const f32 dt = context.Dt;
    core::vector3df N = row(m, 2);
    if (N.getLength() != 0.f)
        N.normalize();
    const core::vector3df X = row(m, 0);
    const core::vector3df Y = row(m, 1);
    const core::vector3df T = translation(m);
    // Half extents, scaled by the length of the matrix row: Length 10 with a row of length 2 gives
    // 10.
    const f32 hL = Y.getLength() * Block->Length * 0.5f;
    const f32 hW = X.getLength() * Block->Width * 0.5f;
    PSRandom& rand = context.getPRand();

    for (u32 i = first; i < last; ++i) {
        SParticle& p = context.Particles[i];
        const core::vector3df v = p.velocity;
        const core::vector3df d = v * dt;
        const f32 den = d.dotProduct(N);
        // No movement along the normal means no crossing, and the division below would be by zero.
        if (den == 0.f)
            continue;
        // Share of the step before the hit: 1 unit above the plane and moving 4 units down gives
        // -1 / -4 = 0.25. Hits from either side count.
        const f32 t = (T - p.position).dotProduct(N) / den;
        if (!(t > 0.f && t <= 1.f))
            continue;
        const core::vector3df h = p.position + d * t - T;
        // A rectangle of no extent is never hit.
        if (hL == 0.f || hW == 0.f)
            continue;
        const f32 u = h.dotProduct(-Y) / hL;
        const f32 w = h.dotProduct(X) / hW;
        if (!(u >= -1.f && u <= 1.f && w >= -1.f && w <= 1.f))
            continue;

        // Bounce 0.8 and Variation 0.5 spread e from 0.6 to 1.0 for draws between 0 and 1.
        f32 e = Block->Bounce;
        if (Block->Bounce * Block->Variation != 0.f)
            e += Block->Bounce * Block->Variation * (rand.draw() - 0.5f);
        const f32 vn = v.dotProduct(N);
        const core::vector3df vt = v - N * vn;
        // The normal part is reversed and scaled: vn = -4 with e = 0.5 leaves at 2.
        const f32 b = -vn * e;

        f32 f;
        if (Block->Friction == 0.f) {
            f = 1.f;
        } else if (Block->Friction == 1.f) {
            // Handled apart because the logarithm below would be taken of zero.
            f = 0.f;
        } else {
            const f32 tau = dt * (1.f - t);
            // Equals (1 - Friction) raised to tau, the time left in the step after the hit.
            const f32 g = (f32)std::exp(tau * std::log(1.0 - Block->Friction));
            const f32 vtLen = vt.getLength();
            if (b >= 0.07f * vtLen) {
                f = 1.f - Block->Friction;
            } else if (b < 0.035f * vtLen) {
                f = g;
            } else {
                // Blends between the two cases above: q = 1 gives g and q = 2 gives 1 - Friction,
                // so f does not jump at either threshold. A zero vtLen is caught by an earlier
                // branch and never divides here.
                const f32 q = b / (0.035f * vtLen);
                f = (1.f - Block->Friction) * (q - 1.f) + (2.f - q) * g;
            }
        }

        core::vector3df n = vt * f + N * b;
        if (Block->Chaos > 0.f) {
            // Chaos 0.5 turns by -45 to 45 degrees, once in each coordinate plane.
            const f32 a1 = -90.f * Block->Chaos + 180.f * Block->Chaos * rand.draw();
            turn(n.X, n.Y, a1);
            const f32 a2 = -90.f * Block->Chaos + 180.f * Block->Chaos * rand.draw();
            turn(n.Y, n.Z, a2);
            const f32 a3 = -90.f * Block->Chaos + 180.f * Block->Chaos * rand.draw();
            turn(n.X, n.Z, a3);
            // Turning may point the particle back through the surface; mirroring changes a normal
            // component of -1 to +1.
            if (n.dotProduct(N) < 0.f)
                n += N * (-2.f * n.dotProduct(N));
        }
        if (Block->InheritVelocity > 0.f) {
            // Finds where the same spot of the rectangle lay at the last call. The signs must
            // mirror those used for u and w above.
            const core::vector3df before =
                translation(Previous) + (-row(Previous, 1)) * (u * hL) + row(Previous, 0) * (w * hW);
            n += ((T + h) - before) * Block->InheritVelocity;
        }
        // Lifts the particle off the plane on the normal's side, so the next step does not start
        // on the surface.
        p.position = T + h + N * 0.3f;
        p.velocity = n;
    }
    // Saved after the loop, which still needs the old matrix, and also when nothing was hit. A
    // second call with an unchanged matrix therefore sees no motion.
    std::memcpy(Previous, m, sizeof(Previous));
}

} // namespace ps
} // namespace zoz
