#pragma once

#include "ISceneNode.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

class IMeshBuffer;

// Stand-in: the real one adds the rest of the patch and level-of-detail operations.
/// A scene node that draws a height-map terrain in patches.
class ITerrainSceneNode : public ISceneNode
{
public:
    ITerrainSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
       const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    using ISceneNode::getBoundingBox;
    /// The box of patch (patchX, patchZ).
    virtual core::aabbox3d<f32> getBoundingBox(s32 patchX, s32 patchZ) const
    {
        (void)patchX;
        (void)patchZ;
        return core::aabbox3d<f32>(0, 0, 0, 0, 0, 0);
    }
    /// The buffer the terrain draws: S3DVertex2TCoords vertices in the terrain's vertex space.
    virtual IMeshBuffer* getRenderBuffer() { return 0; }
    /// Fills indices with the triangle list of a patch at a level of detail (-1: the
    /// patch's current one) and returns their count; -1 for a patch or level out of
    /// range, -2 when the level to use is negative.
    virtual s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD = 0)
    {
        (void)indices;
        (void)patchX;
        (void)patchZ;
        (void)LOD;
        return -1;
    }
    /// Patches along one side of the terrain.
    virtual s32 getPatchCount() const { return 0; }
};

} // namespace scene
} // namespace zoz
