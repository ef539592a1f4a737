#pragma once

#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a volume light; this one draws nothing.
class CVolumeLightSceneNode : public CStandInSceneNode<ISceneNode, ESNT_VOLUME_LIGHT>
{
public:
    CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot, video::SColor tail, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : CStandInSceneNode<ISceneNode, ESNT_VOLUME_LIGHT>(id, position, ISceneNode::eulerToQuaternion(rotation), scale)
    {
        (void)subdivU;
        (void)subdivV;
        (void)foot;
        (void)tail;
    }
};

} // namespace scene
} // namespace zoz
