#pragma once

#include "aabbox3d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "vector3d.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

/// A camera's view volume: six planes with normals pointing out, their box
/// and the matrices they were made from.
struct SViewFrustum
{
    enum VFPLANES {
        VF_FAR_PLANE = 0,
        VF_NEAR_PLANE,
        VF_LEFT_PLANE,
        VF_RIGHT_PLANE,
        VF_BOTTOM_PLANE,
        VF_TOP_PLANE,
        VF_PLANE_COUNT
    };

    /// Matrix slots: 0 view, 1 world, 2 projection (the driver's
    /// transformation states), then the frustum's own products.
    enum E_FRUSTUM_MATRIX {
        ETS_VIEW = 0,
        ETS_WORLD = 1,
        ETS_PROJECTION = 2,
        ETS_VIEW_PROJECTION = 3,
        ETS_VIEW_INVERSE = 4,
        ETS_WORLD_VIEW_PROJECTION = 5,
        ETS_COUNT_FRUSTUM = 6
    };

    SViewFrustum()
        : boundingBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        cameraPosition = core::vector3d<f32>(0, 0, 0);
    }

    /// Rebuilds the products after matrix `state` changed: 0 the
    /// view-projection and the inverse view, 1 the world-view-projection;
    /// other states change nothing.
    void setTransformState(u32 state);

    /// The corner where three planes meet; (0,0,0) when they do not meet in
    /// one point.
    core::vector3d<f32> getIntersection(u32 planeA, u32 planeB, u32 planeC) const;

    core::vector3d<f32> getFarLeftUp() const { return getIntersection(VF_FAR_PLANE, VF_TOP_PLANE, VF_LEFT_PLANE); }
    core::vector3d<f32> getFarRightUp() const { return getIntersection(VF_FAR_PLANE, VF_TOP_PLANE, VF_RIGHT_PLANE); }
    core::vector3d<f32> getFarLeftDown() const { return getIntersection(VF_FAR_PLANE, VF_BOTTOM_PLANE, VF_LEFT_PLANE); }
    core::vector3d<f32> getFarRightDown() const { return getIntersection(VF_FAR_PLANE, VF_BOTTOM_PLANE, VF_RIGHT_PLANE); }

    const core::aabbox3d<f32>& getBoundingBox() const { return boundingBox; }

    core::vector3d<f32> cameraPosition;
    core::plane3d<f32> planes[VF_PLANE_COUNT];
    core::aabbox3d<f32> boundingBox;
    core::CMatrix4<f32> Matrices[ETS_COUNT_FRUSTUM];
};

} // namespace scene
} // namespace zoz
