#pragma once

#include "ISceneNode.h"
#include "SColor.h"

namespace zoz {
namespace scene {

/// A shaft of light drawn as translucent slices rising from a foot.
class IVolumeLightSceneNode : public ISceneNode
{
public:
    IVolumeLightSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
                          const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    virtual ESCENE_NODE_TYPE getType() const { return ESNT_CUBE; }
    /// Slices across X and across Z; each setter rebuilds the light.
    virtual void setSubDivideU(const u32 inU) = 0;
    virtual void setSubDivideV(const u32 inV) = 0;
    virtual u32 getSubDivideU() const = 0;
    virtual u32 getSubDivideV() const = 0;
    /// Colour of the foot and of the raised tips; each setter rebuilds the light.
    virtual void setFootColour(const video::SColor inColour) = 0;
    virtual void setTailColour(const video::SColor inColour) = 0;
    virtual video::SColor getFootColour() const = 0;
    virtual video::SColor getTailColour() const = 0;
};

} // namespace scene
} // namespace zoz
