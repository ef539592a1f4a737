#pragma once

#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a sky box in the sky box pass; this one draws nothing.
class CSkyBoxSceneNode : public CStandInSceneNode<ISceneNode, ESNT_SKY_BOX>
{
public:
    CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right, video::ITexture* front, video::ITexture* back, s32 id)
        : CStandInSceneNode<ISceneNode, ESNT_SKY_BOX>(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
    {
        (void)top;
        (void)bottom;
        (void)left;
        (void)right;
        (void)front;
        (void)back;
    }
};

} // namespace scene
} // namespace zoz
