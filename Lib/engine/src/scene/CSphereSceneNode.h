#pragma once

#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a sphere mesh made by the geometry creator; this one draws nothing.
class CSphereSceneNode : public CStandInSceneNode<ISceneNode, ESNT_SPHERE>
{
public:
    CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : CStandInSceneNode<ISceneNode, ESNT_SPHERE>(parent, mgr, id, position, ISceneNode::eulerToQuaternion(rotation), scale)
    {
        (void)radius;
        (void)polyCountX;
        (void)polyCountY;
    }
};

} // namespace scene
} // namespace zoz
