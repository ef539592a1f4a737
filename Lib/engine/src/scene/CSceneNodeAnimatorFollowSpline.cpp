/*
 * Places a node on a closed curve through a list of points, using Hermite interpolation between
 * neighbouring points. The position follows from the time since StartTime alone, so frames may be
 * skipped without drift. The points, speed and tightness can be saved and loaded as attributes;
 * StartTime is not among them and keeps its value on loading.
 */
#include "CSceneNodeAnimatorFollowSpline.h"

#include "IAttributes.h"
#include "ISceneNode.h"

#include <math.h>
#include <stdio.h>

namespace zoz {
namespace scene {

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(u32 startTime,
                                                               const core::array<core::vector3d<f32>>& points,
                                                               f32 speed, f32 tightness)
    : Points(points), Speed(speed), Tightness(tightness), StartTime(startTime)
{
}

// Wraps by at most one size. With two or more points that covers idx - 1 to idx + 2 in
// animateNode: for size 4, -1 gives 3 and 5 gives 1.
s32 CSceneNodeAnimatorFollowSpline::clamp(s32 idx, s32 size) const
{
    return idx < 0 ? size + idx : (idx >= size ? idx - size : idx);
}

void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    const u32 pSize = Points.size();
    if (pSize == 0)
        return;
    // One point has no neighbours, and a single wrap in clamp could not bring idx + 2 back into
    // range, so it is handled apart.
    if (pSize == 1) {
        node->setPosition(Points[0]);
        return;
    }
    // dt counts points passed: its whole part picks the segment and its fraction u the place in
    // it. At Speed 1, 2500 ms give dt 2.5, so with 4 points the segment runs from point 2 to point
    // 3 at u 0.5, with points 1 and 0 as outer neighbours.
    const f32 dt = (f32)(u32)(timeMs - StartTime) * Speed * 0.001f;
    const f32 whole = floorf(dt);
    const f32 u = dt - whole;
    const s32 idx = (s32)((u32)(s32)whole % pSize);
    const s32 n = (s32)pSize;

    const core::vector3d<f32>& p0 = Points[clamp(idx - 1, n)];
    const core::vector3d<f32>& p1 = Points[clamp(idx + 0, n)];
    const core::vector3d<f32>& p2 = Points[clamp(idx + 1, n)];
    const core::vector3d<f32>& p3 = Points[clamp(idx + 2, n)];

    // Hermite weights: h1 and h2 blend the segment's ends, h3 and h4 their tangents. At u 0 only
    // h1 is 1 and the rest are 0, so the curve passes exactly through p1; at u 0.5 they are 0.5,
    // 0.5, 0.125 and -0.125.
    const f32 h1 = 2.0f * u * u * u - 3.0f * u * u + 1.0f;
    const f32 h2 = -2.0f * u * u * u + 3.0f * u * u;
    const f32 h3 = u * u * u - 2.0f * u * u + u;
    const f32 h4 = u * u * u - u * u;

    // Each tangent comes from the points on both sides, so adjoining segments share it and the
    // direction does not jump at a point.
    const core::vector3d<f32> t1 = (p2 - p0) * Tightness;
    const core::vector3d<f32> t2 = (p3 - p1) * Tightness;
    node->setPosition(p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4);
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone()
{
    return new CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness);
}

void CSceneNodeAnimatorFollowSpline::serializeAttributes(io::IAttributes* out,
                                                         io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addFloat("Speed", Speed, false);
    out->addFloat("Tightness", Tightness, false);
    u32 count = Points.size();
    // This flag bit adds one more entry after the real points, written as a zero vector.
    if (options && (options->Flags & 2))
        ++count;
    char name[32];
    for (u32 i = 0; i < count; ++i) {
        snprintf(name, sizeof(name), "Point%u", i + 1);
        out->addVector3d(name, i < Points.size() ? Points[i] : core::vector3d<f32>(0, 0, 0), false);
    }
}

void CSceneNodeAnimatorFollowSpline::deserializeAttributes(io::IAttributes* in,
                                                           io::SAttributeReadWriteOptions* options)
{
    (void)options;
    if (!in)
        return;
    Speed = in->getAttributeAsFloat("Speed");
    Tightness = in->getAttributeAsFloat("Tightness");
    Points.clear();
    char name[32];
    // Names count from 1 without gaps; the first missing one ends the list, so later points would
    // not be read.
    for (u32 i = 1;; ++i) {
        snprintf(name, sizeof(name), "Point%u", i);
        if (!in->existsAttribute(name))
            break;
        Points.push_back(in->getAttributeAsVector3d(name));
    }
}

} // namespace scene
} // namespace zoz
