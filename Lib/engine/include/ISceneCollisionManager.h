#pragma once

#include "IReferenceCounted.h"
#include "line3d.h"
#include "position2d.h"
#include "triangle3d.h"
#include "vector3d.h"

namespace zoz {
namespace scene {

class ICameraSceneNode;
class ISceneNode;
class ITriangleSelector;

/// The scene manager's geometric queries: segments under screen points, screen
/// points of world positions, nodes hit by segments, segment hits on triangles
/// and the ellipsoid collide-and-slide movement.
class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
    virtual ~ISceneCollisionManager() {}

    /// The nearest point where the segment meets one of the selector's
    /// triangles; the out values change only when there is one.
    virtual bool getCollisionPoint(const core::line3d<f32>& ray, ITriangleSelector* selector,
                                   core::vector3df& outCollisionPoint, core::triangle3df& outTriangle) = 0;

    /// Moves the ellipsoid by the movement, sliding along the selector's
    /// triangles, then by the gravity; reports whether the gravity pass touched
    /// nothing (falling) and the last triangle touched.
    virtual core::vector3df getCollisionResultPosition(ITriangleSelector* selector,
                                                       const core::vector3df& ellipsoidPosition,
                                                       const core::vector3df& ellipsoidRadius,
                                                       const core::vector3df& ellipsoidDirectionAndSpeed,
                                                       core::triangle3df& triout, bool& outFalling,
                                                       f32 slidingSpeed, const core::vector3df& gravityDirectionAndSpeed) = 0;

    /// The world-space segment from the camera through a screen position to the
    /// far plane (the zero segment without camera); null camera: the active one.
    virtual core::line3d<f32> getRayFromScreenCoordinates(core::position2d<s32> pos,
                                                          ICameraSceneNode* camera = 0) = 0;

    /// The screen position of a world point; (-1000, -1000) without camera and
    /// (-10000, -10000) behind it.
    virtual core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                     ICameraSceneNode* camera = 0) = 0;

    /// The node whose bounding box the segment under the screen position meets nearest.
    virtual ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask = 0,
                                                            bool bNoDebugObjects = false) = 0;

    /// The descendant of root (the scene's root when null) whose bounding box
    /// the segment meets nearest; idBitMask 0 takes every id.
    virtual ISceneNode* getSceneNodeFromRayBB(core::line3d<f32> ray, s32 idBitMask = 0,
                                              bool bNoDebugObjects = false, ISceneNode* root = 0) = 0;

    /// The node whose bounding box the camera's view line meets nearest.
    virtual ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask = 0,
                                                 bool bNoDebugObjects = false) = 0;
};

} // namespace scene
} // namespace zoz
