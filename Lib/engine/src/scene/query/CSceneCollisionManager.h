#pragma once

#include "ISceneCollisionManager.h"
#include "zozArray.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace scene {

class ISceneManager;

/// Picking, screen and world conversions, and ellipsoid collide-and-slide.
/// Every selector query fills one scratch array, so queries are not re-entered.
class CSceneCollisionManager : public ISceneCollisionManager
{
public:
    /// The scene manager is not grabbed (it owns this object); the driver is.
    CSceneCollisionManager(ISceneManager* smgr, video::IVideoDriver* driver);
    ~CSceneCollisionManager() override;

    bool getCollisionPoint(const core::line3d<f32>& ray, ITriangleSelector* selector,
                           core::vector3df& outCollisionPoint, core::triangle3df& outTriangle) override;
    core::vector3df getCollisionResultPosition(ITriangleSelector* selector, const core::vector3df& ellipsoidPosition,
                                               const core::vector3df& ellipsoidRadius,
                                               const core::vector3df& ellipsoidDirectionAndSpeed,
                                               core::triangle3df& triout, bool& outFalling, f32 slidingSpeed,
                                               const core::vector3df& gravityDirectionAndSpeed) override;
    core::line3d<f32> getRayFromScreenCoordinates(core::position2d<s32> pos, ICameraSceneNode* camera = 0) override;
    core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                             ICameraSceneNode* camera = 0) override;
    ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask = 0,
                                                    bool bNoDebugObjects = false) override;
    ISceneNode* getSceneNodeFromRayBB(core::line3d<f32> ray, s32 idBitMask = 0, bool bNoDebugObjects = false,
                                      ISceneNode* root = 0) override;
    ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask = 0,
                                         bool bNoDebugObjects = false) override;

    /// The state of one ellipsoid movement.
    struct SCollisionData
    {
        core::vector3df eRadius;
        core::vector3df R3Velocity;
        core::vector3df R3Position;
        core::vector3df velocity;
        core::vector3df normalizedVelocity;
        core::vector3df basePoint;
        bool foundCollision;
        f32 nearestDistance;
        core::vector3df intersectionPoint;
        core::triangle3df intersectionTriangle;
        s32 triangleHits;
        f32 slidingSpeed;
        ITriangleSelector* selector;
    };

private:
    void getPickedNodeBB(ISceneNode* root, const core::line3df& ray, s32 bits, bool noDebugObjects,
                         f32& outbestdistance, ISceneNode*& outbestnode);
    core::vector3df collideWithWorld(s32 recursionDepth, SCollisionData& colData, core::vector3df pos,
                                     core::vector3df vel);
    /// The swept unit sphere of colData against one triangle in ellipsoid space.
    void testTriangleIntersection(SCollisionData* colData, const core::triangle3df& triangle);
    /// Makes the scratch array hold at least the selector's triangle count.
    void growScratch(const ITriangleSelector* selector);

    ISceneManager* SceneManager;
    video::IVideoDriver* Driver;
    core::array<core::triangle3df> Triangles;
};

} // namespace scene
} // namespace zoz
