#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real one adds the text and colour operations.
/// A scene node that draws a text at a 3D position.
class ITextSceneNode : public ISceneNode
{
public:
    ITextSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
       const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }
};

} // namespace scene
} // namespace zoz
