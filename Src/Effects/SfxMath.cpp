/*
 * Computes the rotations that effects use to face a direction or the camera. The camera helpers
 * ask SfxSceneManager for the active camera on each call and fall back to a fixed answer without
 * one; SfxBillboardRotation passes its result through SfxShortestArc.
 */
#include "SfxMath.h"

#include "SfxEngine.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"

#include <cmath>

using zoz::core::quaternion;
using zoz::core::vector3df;

quaternion SfxShortestArc(const vector3df& from, const vector3df& to)
{
    // Without a direction there is nothing to turn toward.
    if (from.getLength() == 0.0f)
        return quaternion(0, 0, 0, 1);
    vector3df d = from;
    d.normalize();
    const float c = d.dotProduct(to);
    if (c >= 1.0f)
        return quaternion(0, 0, 0, 1);
    // Opposite directions need their own branch because s below would be zero and the cross
    // product would give no axis.
    if (c <= -1.0f) {
        // Any axis perpendicular to d will do: cross with X, or with Y when d lies along X.
        vector3df axis = vector3df(1, 0, 0).crossProduct(d);
        if (axis.getLength() < 1e-6f)
            axis = vector3df(0, 1, 0).crossProduct(d);
        axis.normalize();
        return quaternion(axis.X, axis.Y, axis.Z, 0);
    }
    // s is twice the cosine of half the angle. From (1, 0, 0) to (0, 0, 1), c is 0, s is about
    // 1.414, and the result is (0, -0.707, 0, 0.707), a quarter turn.
    const float s = std::sqrt((1.0f + c) * 2.0f);
    const vector3df v = d.crossProduct(to) / s;
    return quaternion(v.X, v.Y, v.Z, s * 0.5f);
}

namespace {

zoz::scene::ICameraSceneNode* ActiveCamera()
{
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    return smgr ? smgr->getActiveCamera() : nullptr;
}

} // namespace

vector3df SfxCameraCurView()
{
    zoz::scene::ICameraSceneNode* camera = ActiveCamera();
    if (!camera)
        return vector3df(0, 0, 1);
    vector3df view = camera->getTarget() - camera->getAbsolutePosition();
    if (view.getLength() == 0.0f)
        return vector3df(0, 0, 1);
    return view.normalize();
}

quaternion SfxBillboardRotation(const vector3df& position)
{
    zoz::scene::ICameraSceneNode* camera = ActiveCamera();
    if (!camera)
        return quaternion(0, 0, 0, 1);
    vector3df toCamera = camera->getAbsolutePosition() - position;
    if (toCamera.getLength() == 0.0f)
        return quaternion(0, 0, 0, 1);
    return SfxShortestArc(vector3df(0, 0, 1), toCamera.normalize());
}
