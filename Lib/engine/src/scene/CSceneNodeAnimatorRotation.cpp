/*
 * Turns a node by a stored rotation scaled to the time since the last call, so the speed does not
 * depend on the frame rate. Each call builds on the node's current rotation and moves LastTime on,
 * so other code may turn the node between calls. Only the rotation is saved and loaded.
 */
#include "CSceneNodeAnimatorRotation.h"

#include "IAttributes.h"
#include "ISceneNode.h"

#include <math.h>

namespace zoz {
namespace scene {

CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(u32 time, const core::quaternion& rotation)
    : Rotation(rotation), LastTime(time)
{
}

void CSceneNodeAnimatorRotation::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || timeMs == LastTime)
        return;
    // The stored rotation covers 10 ms, so 25 ms give f 2.5, and a stored turn of 2 degrees
    // becomes a step of 5 degrees.
    const f32 f = (f32)(u32)(timeMs - LastTime) / 10.f;
    LastTime = timeMs;

    // The stored rotation as axis and angle; the step turns by f times that
    // angle and composes with the node's rotation, so the result stays a
    // unit quaternion.
    f32 w = Rotation.W;
    f32 x = Rotation.X, y = Rotation.Y, z = Rotation.Z;
    // A quaternion and its negative are the same rotation. Making w non-negative keeps the angle
    // at or below half a turn, so scaling it by f follows the shorter way.
    if (w < 0.f) {
        w = -w; x = -x; y = -y; z = -z;
    }
    const f32 s = sqrtf(x * x + y * y + z * z);
    // Without a vector part there is no axis, and the division by s below would fail. LastTime has
    // already moved on.
    if (s <= 1e-12f)
        return;
    const f32 angle = 2.f * atan2f(s, w) * f;
    // Dividing by s makes the axis unit length and the sine gives it the length a quaternion of
    // this angle needs.
    const f32 hs = sinf(angle * 0.5f) / s;
    const f32 dx = x * hs, dy = y * hs, dz = z * hs, dw = cosf(angle * 0.5f);

    const core::quaternion& q = node->getRotation();
    core::quaternion r;
    // Quaternion product with the step on the right; swapping the factors would turn the node
    // about different axes.
    r.W = q.W * dw - q.X * dx - q.Y * dy - q.Z * dz;
    r.X = q.W * dx + q.X * dw + q.Y * dz - q.Z * dy;
    r.Y = q.W * dy - q.X * dz + q.Y * dw + q.Z * dx;
    r.Z = q.W * dz + q.X * dy - q.Y * dx + q.Z * dw;
    // Rounding errors would add up over many frames, as each result is the next call's input.
    const f32 n = r.X * r.X + r.Y * r.Y + r.Z * r.Z + r.W * r.W;
    if (n > 0.f && n != 1.f) {
        const f32 inv = 1.f / sqrtf(n);
        r.X *= inv; r.Y *= inv; r.Z *= inv; r.W *= inv;
    }
    node->setRotation(r);
}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone()
{
    // The copy takes LastTime, so its first step covers the same span as the next one here.
    return new CSceneNodeAnimatorRotation(LastTime, Rotation);
}

void CSceneNodeAnimatorRotation::serializeAttributes(io::IAttributes* out,
                                                     io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (out)
        out->addQuaternion("Rotation", Rotation, false);
}

void CSceneNodeAnimatorRotation::deserializeAttributes(io::IAttributes* in,
                                                       io::SAttributeReadWriteOptions* options)
{
    (void)options;
    if (in)
        Rotation = in->getAttributeAsQuaternion("Rotation");
}

} // namespace scene
} // namespace zoz
