#pragma once

// The axes of a quad that faces the camera: V the view direction, H the
// horizontal axis across it.

#include "ICameraSceneNode.h"
#include "vector3d.h"

namespace zoz {
namespace scene {

struct CameraFacing
{
    explicit CameraFacing(const ICameraSceneNode* camera)
    {
        const core::vector3d<f32> up = camera->getUpVector();
        View = camera->getTarget() - camera->getAbsolutePosition();
        if (View.getLengthSQ() != 0.f)
            View.normalize();
        Horizontal = View.crossProduct(up);
        if (Horizontal.getLength() == 0.f)
            Horizontal.set(up.Y, up.X, up.Z);
        if (Horizontal.getLengthSQ() != 0.f)
            Horizontal.normalize();
    }

    /// The vertical half axis of a quad whose horizontal half axis is `half`,
    /// scaled to half the height.
    core::vector3d<f32> vertical(const core::vector3d<f32>& half, f32 height) const
    {
        core::vector3d<f32> v = View.crossProduct(half);
        if (v.getLengthSQ() != 0.f)
            v.normalize();
        return v * (height * 0.5f);
    }

    core::vector3d<f32> View;
    core::vector3d<f32> Horizontal;
};

} // namespace scene
} // namespace zoz
