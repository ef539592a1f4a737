/*
 * Computes a node's place on a circle directly from elapsed time, so skipped or uneven calls cause
 * no drift. init derives two unit vectors in the circle's plane from Direction and must run after
 * each change to it; animateNode only combines them.
 */
#include "CSceneNodeAnimatorFlyCircle.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "SceneMath.h"

#include <math.h>

namespace zoz {
namespace scene {

CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(u32 time, const core::vector3d<f32>& center,
                                                         f32 radius, f32 speed,
                                                         const core::vector3d<f32>& direction)
    : Center(center), Direction(direction), Radius(radius), Speed(speed), StartTime(time)
{
    init();
}

void CSceneNodeAnimatorFlyCircle::init()
{
    Direction = math::normalized(Direction);
    // The helper axis is chosen so that it cannot be parallel to Direction, which would make the
    // cross product zero. Direction (0, 1, 0) gives VecV (0, 0, -1) and VecU (-1, 0, 0).
    if (Direction.Y != 0.f)
        VecV = math::normalized(math::cross(Direction, core::vector3d<f32>(50, 0, 0)));
    else
        VecV = math::normalized(math::cross(Direction, core::vector3d<f32>(0, 50, 0)));
    VecU = math::normalized(math::cross(Direction, VecV));
}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    // An angle in radians; at speed 0.001 a full turn takes about 6283 ms.
    const f32 t = (f32)(u32)(timeMs - StartTime) * Speed;
    node->setPosition(Center + (VecU * cosf(t) + VecV * sinf(t)) * Radius);
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone()
{
    return new CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}

void CSceneNodeAnimatorFlyCircle::serializeAttributes(io::IAttributes* out,
                                                      io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    out->addVector3d("Center", Center, false);
    out->addFloat("Radius", Radius, false);
    out->addFloat("Speed", Speed, false);
    out->addVector3d("Direction", Direction, false);
}

void CSceneNodeAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in,
                                                        io::SAttributeReadWriteOptions* options)
{
    (void)options;
    if (!in)
        return;
    Center = in->getAttributeAsVector3d("Center");
    Radius = in->getAttributeAsFloat("Radius");
    Speed = in->getAttributeAsFloat("Speed");
    Direction = in->getAttributeAsVector3d("Direction");
    // The start time is not among the stored attributes, so the phase now counts from time zero.
    StartTime = 0;
    // A vector this short has no usable direction, so the circle falls back to lying level.
    if (fabsf(Direction.X) <= 1e-6f && fabsf(Direction.Y) <= 1e-6f && fabsf(Direction.Z) <= 1e-6f)
        Direction = core::vector3d<f32>(0, 1, 0);
    init();
}

} // namespace scene
} // namespace zoz
