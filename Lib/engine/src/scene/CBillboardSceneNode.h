#pragma once

#include "IBillboardSceneNode.h"
#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a quad facing the camera; this one draws nothing.
class CBillboardSceneNode : public CStandInSceneNode<IBillboardSceneNode, ESNT_BILLBOARD>
{
public:
    CBillboardSceneNode(s32 id, const core::vector3d<f32>& position, const core::dimension2d<f32>& size, video::SColor colorTop, video::SColor colorBottom)
        : CStandInSceneNode<IBillboardSceneNode, ESNT_BILLBOARD>(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
    {
        (void)size;
        (void)colorTop;
        (void)colorBottom;
    }
};

} // namespace scene
} // namespace zoz
