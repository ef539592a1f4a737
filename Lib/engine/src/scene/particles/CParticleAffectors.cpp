/*
 * Changes particles in place, with one pass over the array per affect call. Fade-out, gravity,
 * size and spin compute their result afresh from birth or death time and stored birth values, so
 * repeated calls do not compound. Attraction and rotation instead step the current position by the
 * time since their last call, which they remember in PreviousTime. Small helpers serve these
 * methods: one limits ratios, one draws per-particle spread, and one lets attributes be read back
 * in the order they were written.
 */
#include "CParticleAffectors.h"

#include "IAttributes.h"
#include "os.h"
#include "zozFloatCast.h"

#include <cmath>
#include <cstring>

namespace zoz {
namespace scene {

const c8* const ParticleAffectorTypeNames[] = {"None", "Attract", "FadeOut", "Gravity", "Rotate", "Size", "Spin", 0};

namespace {

/// Clamps a ratio to [0, 1]; a NaN (from a zero time) counts as 0.
f32 clampUnit(f32 v)
{
    // Written as a negated test because every comparison with NaN is false: v <= 0.f would let a
    // NaN through, and it would then be returned unchanged.
    if (!(v > 0.f))
        return 0.f;
    return v > 1.f ? 1.f : v;
}

/// Whether the attribute at `index` is named `name`.
bool nameAt(io::IAttributes* in, s32 index, const c8* name)
{
    const c8* n = in->getAttributeName(index);
    return n && std::strcmp(n, name) == 0;
}

/// A per-particle reduction in percent below `variation`, in steps of 0.01.
f32 drawVariation(f32 variation)
{
    if (!(variation > 0.f))
        return 0.f;
    // For a variation of 2.5, v is 250, and a draw of 1234 gives 234 / 100 = 2.34.
    const s32 v = core::checkedFloatToInt<s32>(variation * 100.f);
    if (v <= 0)
        return 0.f;
    return (f32)(os::Randomizer::rand() % v) / 100.f;
}

} // namespace

// Attraction ---------------------------------------------------------------

CParticleAttractionAffector::CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
                                                         bool affectX, bool affectY, bool affectZ)
    : Point(point), Speed(speed), AffectX(affectX), AffectY(affectY), AffectZ(affectZ), Attract(attract),
      PreviousTime(0)
{
}

void CParticleAttractionAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    // Zero marks that no earlier call has been seen: the first call only records the time, since
    // there is no interval to move over yet.
    if (PreviousTime == 0) {
        PreviousTime = now;
        return;
    }
    const f32 dt = (f32)(now - PreviousTime) / 1000.f;
    // Stored before the Enabled test, so the clock keeps up while affect is called on a disabled
    // affector, and enabling it again does not move particles by the whole pause.
    PreviousTime = now;
    if (!Enabled || count == 0)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particlearray[i];
        core::vector3df d = Point - p.position;
        if (d.getLengthSQ() != 0.f)
            d.normalize();
        // The step depends on speed and time but not on distance: a speed of 10 over 50 ms moves
        // the particle 0.5 units along the unit vector.
        d *= Speed * dt;
        if (!Attract)
            d = -d;
        // The vector was normalised over all three axes first, so switching one axis off drops its
        // share without lengthening the others.
        if (AffectX)
            p.position.X += d.X;
        if (AffectY)
            p.position.Y += d.Y;
        if (AffectZ)
            p.position.Z += d.Z;
    }
}

// Fade-out -----------------------------------------------------------------

CParticleFadeOutAffector::CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
    : TargetColor(targetColor), FadeOutTime(fadeOutTime ? (f32)fadeOutTime : 1.f)
{
}

void CParticleFadeOutAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled || count == 0)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particlearray[i];
        const f32 left = (f32)(p.deathTime - now);
        if (!(left < FadeOutTime))
            continue;
        // With FadeOutTime 1000 and 250 ms left, d is 0.25 and k is 0.75, so an alpha of 200
        // fading to 0 becomes 50.
        const f32 d = clampUnit(left / FadeOutTime);
        const f32 k = 1.f - d;
        auto channel = [k](u32 start, u32 target) -> u32 {
            f32 c = (f32)start + k * ((f32)target - (f32)start);
            if (!(c >= 0.f))
                c = 0.f;
            if (c > 255.f)
                c = 255.f;
            return (u32)c;
        };
        // Blending starts from the birth colour, not the current one; otherwise each call would
        // fade the already faded value again.
        p.currentColor.set(channel(p.birthColor.getAlpha(), TargetColor.getAlpha()),
                           channel(p.birthColor.getRed(), TargetColor.getRed()),
                           channel(p.birthColor.getGreen(), TargetColor.getGreen()),
                           channel(p.birthColor.getBlue(), TargetColor.getBlue()));
    }
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addColor("TargetColor", TargetColor);
    out->addFloat("FadeOutTime", FadeOutTime);
}

// Reads by position, checking each name first, and returns the index of the first attribute it did
// not take. From startIndex 4 a full read returns 6; if the second name differs it returns 5, with
// TargetColor already replaced and FadeOutTime unchanged.
s32 CParticleFadeOutAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions*)
{
    s32 i = startIndex;
    if (!nameAt(in, i, "TargetColor"))
        return i;
    TargetColor = in->getAttributeAsColor(i++);
    if (!nameAt(in, i, "FadeOutTime"))
        return i;
    FadeOutTime = in->getAttributeAsFloat(i++);
    return i;
}

// Gravity ------------------------------------------------------------------

CParticleGravityAffector::CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost)
    : TimeForceLost((f32)timeForceLost), Gravity(gravity)
{
}

void CParticleGravityAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled || count == 0)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particlearray[i];
        const f32 age = (f32)(now - p.birthTime);
        // With no time to lose the force the particle travels with gravity
        // at once.
        const f32 d = TimeForceLost > 0.f ? clampUnit(age / TimeForceLost) : 1.f;
        // At age 250 with TimeForceLost 1000 this is three quarters of the birth velocity plus one
        // quarter of Gravity; from age 1000 on it equals Gravity.
        p.velocity = p.birthVelocity * (1.f - d) + Gravity * d;
    }
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addVector3d("Gravity", Gravity);
    out->addFloat("TimeForceLost", TimeForceLost);
}

s32 CParticleGravityAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions*)
{
    s32 i = startIndex;
    if (!nameAt(in, i, "Gravity"))
        return i;
    Gravity = in->getAttributeAsVector3d(i++);
    if (!nameAt(in, i, "TimeForceLost"))
        return i;
    TimeForceLost = in->getAttributeAsFloat(i++);
    return i;
}

// Rotation -----------------------------------------------------------------

CParticleRotationAffector::CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint)
    : PivotPoint(pivotPoint), Speed(speed), PreviousTime(0)
{
}

void CParticleRotationAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (PreviousTime == 0) {
        PreviousTime = now;
        return;
    }
    const f32 dt = (f32)(now - PreviousTime) / 1000.f;
    PreviousTime = now;
    if (!Enabled || count == 0)
        return;
    const f64 toRad = 3.14159265358979323846 / 180.0;
    // Speed is in degrees per second: 90 over 500 ms gives a turn of 45 degrees, here converted to
    // radians.
    const f64 a = (f64)(Speed.X * dt) * toRad;
    const f64 b = (f64)(Speed.Y * dt) * toRad;
    const f64 c = (f64)(Speed.Z * dt) * toRad;
    const core::vector3df& p = PivotPoint;
    for (u32 i = 0; i < count; ++i) {
        core::vector3df& v = particlearray[i].position;
        // The turns run about the X, Y and Z axes in that order, each on the result of the one
        // before; reordering them would change the path.
        if (Speed.X != 0.f) {
            // Both offsets are taken before either coordinate is written, because the second
            // formula needs the old Y as well.
            const f64 y = v.Y - p.Y, z = v.Z - p.Z;
            v.Y = (f32)(p.Y + y * std::cos(a) - z * std::sin(a));
            v.Z = (f32)(p.Z + y * std::sin(a) + z * std::cos(a));
        }
        if (Speed.Y != 0.f) {
            const f64 x = v.X - p.X, z = v.Z - p.Z;
            v.X = (f32)(p.X + x * std::cos(b) - z * std::sin(b));
            v.Z = (f32)(p.Z + x * std::sin(b) + z * std::cos(b));
        }
        if (Speed.Z != 0.f) {
            const f64 x = v.X - p.X, y = v.Y - p.Y;
            v.X = (f32)(p.X + x * std::cos(c) - y * std::sin(c));
            v.Y = (f32)(p.Y + x * std::sin(c) + y * std::cos(c));
        }
    }
}

// Size ---------------------------------------------------------------------

CParticleSizeAffector::CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime)
    : TargetSize(targetSize), Variation(variation), GrowForTime((f32)growForTime), FadeForTime((f32)fadeForTime)
{
}

void CParticleSizeAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled || count == 0)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particlearray[i];
        // The spread is drawn only in a call whose time equals the birth time; later calls reuse
        // the stored value, so the size does not flicker.
        if (p.birthTime == now)
            p.sizeVariation = drawVariation(Variation);
        // sizeVariation is a percentage taken off: TargetSize 10 with a variation of 20 gives 8.
        const f32 base = TargetSize + TargetSize * p.sizeVariation / -100.f;
        p.quadSize = base;
        const f32 age = (f32)(now - p.birthTime);
        const f32 left = (f32)(p.deathTime - now);
        if (GrowForTime > 0.f && age < GrowForTime)
            p.quadSize = base * age / GrowForTime;
        // Assigned after the growth step, so when a short-lived particle is in both windows the
        // shrinking size wins.
        if (FadeForTime > 0.f && left < FadeForTime)
            p.quadSize = base * left / FadeForTime;
    }
}

void CParticleSizeAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addFloat("TargetSize", TargetSize);
    out->addFloat("Variation", Variation);
    out->addFloat("GrowForTime", GrowForTime);
    out->addFloat("FadeForTime", FadeForTime);
}

s32 CParticleSizeAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                 io::SAttributeReadWriteOptions*)
{
    // The two tables are matched by index and must keep the order used in serializeAttributes.
    f32* const fields[4] = {&TargetSize, &Variation, &GrowForTime, &FadeForTime};
    const c8* const names[4] = {"TargetSize", "Variation", "GrowForTime", "FadeForTime"};
    s32 i = startIndex;
    for (int k = 0; k < 4; ++k) {
        if (!nameAt(in, i, names[k]))
            return i;
        *fields[k] = in->getAttributeAsFloat(i++);
    }
    return i;
}

// Spin ---------------------------------------------------------------------

CParticleSpinAffector::CParticleSpinAffector(u32 spinTime, f32 variation)
    : SpinTime(spinTime ? spinTime : 1000), Variation(variation)
{
}

void CParticleSpinAffector::affect(u32 now, SParticle* particlearray, u32 count)
{
    if (!Enabled || count == 0)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particlearray[i];
        if (p.birthTime == now)
            p.spinVariation = drawVariation(Variation);
        // Reset first so that a period of zero or less leaves the particle unrotated, for example
        // a SpinTime of 1000 with a variation of 150, which gives -500.
        p.spinAngle = 0.f;
        const s32 period = core::checkedFloatToInt<s32>((f32)SpinTime + (f32)SpinTime * p.spinVariation / -100.f);
        if (period > 0) {
            const s32 age = (s32)(now - p.birthTime);
            // The remainder gives the place within the current turn: age 1000 with a period of 800
            // leaves 200, a quarter turn, or about 1.57 radians.
            p.spinAngle = (f32)(age % period) / (f32)period * 3.14159265f * 2.f;
        }
    }
}

void CParticleSpinAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addFloat("SpinTime", (f32)SpinTime);
    out->addFloat("Variation", Variation);
}

s32 CParticleSpinAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                 io::SAttributeReadWriteOptions*)
{
    s32 i = startIndex;
    if (!nameAt(in, i, "SpinTime"))
        return i;
    SpinTime = core::checkedFloatToInt<u32>(in->getAttributeAsFloat(i++));
    if (!nameAt(in, i, "Variation"))
        return i;
    Variation = in->getAttributeAsFloat(i++);
    return i;
}

} // namespace scene
} // namespace zoz
