#pragma once

#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a cube; this one draws nothing.
class CCubeSceneNode : public CStandInSceneNode<ISceneNode, ESNT_CUBE>
{
public:
    CCubeSceneNode(f32 size, s32 id, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : CStandInSceneNode<ISceneNode, ESNT_CUBE>(id, position, ISceneNode::eulerToQuaternion(rotation), scale)
    {
        (void)size;
    }
};

} // namespace scene
} // namespace zoz
