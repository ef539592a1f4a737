#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real one adds the size and colour operations.
/// A scene node that draws a quad facing the camera.
class IBillboardSceneNode : public ISceneNode
{
public:
    IBillboardSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
       const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }
};

} // namespace scene
} // namespace zoz
