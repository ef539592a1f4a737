#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real one adds the patch and level-of-detail operations.
/// A scene node that draws a height-map terrain in patches.
class ITerrainSceneNode : public ISceneNode
{
public:
    ITerrainSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
       const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }
};

} // namespace scene
} // namespace zoz
