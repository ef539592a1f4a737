#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real one adds the frame, speed and joint operations.
/// A scene node that draws an animated mesh.
class IAnimatedMeshSceneNode : public ISceneNode
{
public:
    IAnimatedMeshSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
       const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }
};

} // namespace scene
} // namespace zoz
