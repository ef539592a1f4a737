#pragma once

#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a sky dome in the sky box pass; this one draws nothing.
class CSkyDomeSceneNode : public CStandInSceneNode<ISceneNode, ESNT_SKY_DOME>
{
public:
    CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage, f64 spherePercentage, s32 id)
        : CStandInSceneNode<ISceneNode, ESNT_SKY_DOME>(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
    {
        (void)texture;
        (void)horiRes;
        (void)vertRes;
        (void)texturePercentage;
        (void)spherePercentage;
    }
};

} // namespace scene
} // namespace zoz
