/*
 * Implements three shapes that can test a point, produce a random one and be placed by a matrix.
 * Matrices are applied to row vectors, with the translation in elements 12 to 14. Each generate
 * takes its randomness from the caller's generator, so the number and order of draws are part of
 * the result. Box and cylinder start again from their stored sizes on each transform, so repeated
 * placements do not add up.
 */
#include "PDomain.h"

#include <cmath>

namespace zoz {
namespace ps {

namespace {

// Shifts draws between 0 and 1 to the range -0.5 to 0.5, centred on the origin.
const core::vector3df vHalf(0.5f, 0.5f, 0.5f);

core::vector3df point(const f32* m, const core::vector3df& v)
{
    return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8] + m[12], v.X * m[1] + v.Y * m[5] + v.Z * m[9] + m[13],
                           v.X * m[2] + v.Y * m[6] + v.Z * m[10] + m[14]);
}

// Leaves out the translation, because an axis may be turned or scaled but must not be moved.
core::vector3df direction(const f32* m, const core::vector3df& v)
{
    return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                           v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

} // namespace

// Box ----------------------------------------------------------------------

PDBox::PDBox(f32 width, f32 height, f32 depth)
    : Min(-width / 2.f, -height / 2.f, -depth / 2.f), Max(width / 2.f, height / 2.f, depth / 2.f),
      Extent(width, height, depth), ExtentSum(width + height + depth), BaseSize(width, height, depth)
{
}

// The corners may come in any order: (2, 0, 0) and (-1, 3, 0) give Min (-1, 0, 0), Max (2, 3, 0)
// and an ExtentSum of 6.
PDBox::PDBox(const core::vector3df& a, const core::vector3df& b)
    : Min(std::fmin(a.X, b.X), std::fmin(a.Y, b.Y), std::fmin(a.Z, b.Z)),
      Max(std::fmax(a.X, b.X), std::fmax(a.Y, b.Y), std::fmax(a.Z, b.Z))
{
    Extent = Max - Min;
    ExtentSum = Extent.X + Extent.Y + Extent.Z;
    // Transforming rebuilds from the sizes, centred on the origin.
    BaseSize = Extent;
}

bool PDBox::within(const core::vector3df& p) const
{
    return p.X >= Min.X && p.X <= Max.X && p.Y >= Min.Y && p.Y <= Max.Y && p.Z >= Min.Z && p.Z <= Max.Z;
}

core::vector3df PDBox::generate(PSRandom& rand) const
{
    // Separate statements fix the order x, y, z; as arguments of one call the draws could be
    // evaluated in any order.
    const f32 x = rand.draw();
    const f32 y = rand.draw();
    const f32 z = rand.draw();
    return Min + core::vector3df(x * Extent.X, y * Extent.Y, z * Extent.Z);
}

void PDBox::transform(const f32* m)
{
    // With BaseSize (2, 2, 2) and a pure translation by (5, 0, 0), Min becomes (4, -1, -1) and Max
    // (6, 1, 1), whatever they were before.
    const core::vector3df lo = BaseSize * -0.5f;
    const core::vector3df hi = BaseSize * 0.5f;
    Min = point(m, lo);
    Max = point(m, hi);
    Extent = Max - Min;
}

// Sphere -------------------------------------------------------------------

PDSphere::PDSphere(const core::vector3df& center, f32 radiusA, f32 radiusB) : Center(center)
{
    OuterRadius = radiusA > radiusB ? radiusA : radiusB;
    InnerRadius = radiusA > radiusB ? radiusB : radiusA;
    OuterRadiusSq = OuterRadius * OuterRadius;
    InnerRadiusSq = InnerRadius * InnerRadius;
    Thickness = OuterRadius - InnerRadius;
    SurfaceOnly = radiusA == radiusB;
    // A shell without thickness has no volume, so its surface area stands in: radius 2 gives about
    // 50.3.
    if (SurfaceOnly)
        Volume = (f32)(12.566370614359172 * OuterRadiusSq);
    else
        Volume = (f32)(4.1887903296220665 * OuterRadiusSq * OuterRadius -
                       4.1887903296220665 * InnerRadiusSq * InnerRadius);
}

bool PDSphere::within(const core::vector3df& p) const
{
    const f32 d = (p - Center).getLengthSQ();
    return d >= InnerRadiusSq && d <= OuterRadiusSq;
}

core::vector3df PDSphere::generate(PSRandom& rand) const
{
    core::vector3df d;
    // Draws again until the point falls in the ball of radius 0.5 (0.25 squared); without this the
    // cube's corners would favour diagonal directions. The number of draws therefore varies.
    do {
        const f32 x = rand.draw();
        const f32 y = rand.draw();
        const f32 z = rand.draw();
        d = core::vector3df(x, y, z) - vHalf;
    } while (d.getLengthSQ() > 0.25f);
    // A draw exactly at the centre has no direction; d stays zero and the result is Center.
    if (d.getLength() != 0.f)
        d.normalize();
    // Radii 1 and 3 with a draw of 0.5 give r = 2. A surface-only sphere skips this draw.
    const f32 r = SurfaceOnly ? OuterRadius : InnerRadius + rand.draw() * Thickness;
    return Center + d * r;
}

// Takes the translation alone and replaces Center; the radii stay as they are.
void PDSphere::transform(const f32* m) { Center.set(m[12], m[13], m[14]); }

// Cylinder -----------------------------------------------------------------

PDCylinder::PDCylinder(f32 height, f32 radius)
    : OuterRadius(radius), InnerRadius(0.f), OuterRadiusSq(radius * radius), InnerRadiusSq(0.f), Thickness(radius),
      Height(height), Flag(0)
{
    rebuild();
    Volume = (f32)(3.14159265358979323846 * radius * radius * std::fabs(height));
}

void PDCylinder::rebuild()
{
    // Rebuilds the unplaced frame: Base is the middle of the lower end, Axis spans the whole
    // height, and U and V span the cross-section. For a positive height V is (0, 0, 1). A height
    // of zero gives a zero inverse, which avoids the division.
    Base.set(0.f, -Height / 2.f, 0.f);
    Axis.set(0.f, Height, 0.f);
    InvAxisLengthSq = Height != 0.f ? 1.f / (Height * Height) : 0.f;
    U.set(1.f, 0.f, 0.f);
    core::vector3df a = Axis;
    if (a.getLengthSQ() != 0.f)
        a.normalize();
    V = U.crossProduct(a);
}

bool PDCylinder::within(const core::vector3df& p) const
{
    const core::vector3df rel = p - Base;
    // Position along the axis, 0 at Base and 1 at the far end. With height 4, the point (1, 0, 0)
    // gives 8 / 16 = 0.5 and a squared distance from the axis of 1.
    const f32 t = rel.dotProduct(Axis) * InvAxisLengthSq;
    if (!(t >= 0.f && t <= 1.f))
        return false;
    const f32 r = (rel - Axis * t).getLengthSQ();
    return r >= InnerRadiusSq && r <= OuterRadiusSq;
}

core::vector3df PDCylinder::generate(PSRandom& rand) const
{
    const f32 along = rand.draw();
    const f32 angle = 6.2831853f * rand.draw();
    const f32 radius = InnerRadius + rand.draw() * Thickness;
    return Base + Axis * along + U * (radius * std::cos(angle)) + V * (radius * std::sin(angle));
}

void PDCylinder::transform(const f32* m)
{
    // Must come first, or the matrix would be applied on top of the previous placement.
    rebuild();
    Base = point(m, Base);
    Axis = direction(m, Axis);
    U = direction(m, U);
    V = direction(m, V);
}

} // namespace ps
} // namespace zoz
