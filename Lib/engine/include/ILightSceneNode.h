#pragma once

#include "ISceneNode.h"
#include "SLight.h"

namespace zoz {
namespace scene {

/// A scene node that places one dynamic light of the driver.
class ILightSceneNode : public ISceneNode
{
public:
    ILightSceneNode(s32 id, const core::vector3d<f32>& position)
        : ISceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
    {
    }

    /// Copies the whole light description; applied at the next registration.
    virtual void setLightData(const video::SLight& light) = 0;
    virtual const video::SLight& getLightData() const = 0;
    virtual video::SLight& getLightData() = 0;
};

} // namespace scene
} // namespace zoz
