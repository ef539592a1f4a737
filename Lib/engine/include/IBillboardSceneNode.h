#pragma once

#include "ISceneNode.h"
#include "SColor.h"
#include "dimension2d.h"

namespace zoz {
namespace scene {

/// The size and colour operations of a camera-facing quad.
class IBillboardOperations
{
public:
    virtual ~IBillboardOperations() {}
    /// World width and height; a 0 component is stored as 1.
    virtual void setSize(const core::dimension2d<f32>& size) = 0;
    virtual const core::dimension2d<f32>& getSize() const = 0;
    /// One colour for every vertex.
    virtual void setColor(const video::SColor& overallColor) = 0;
    virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor) = 0;
    virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const = 0;
};

/// A scene node that draws a quad facing the camera.
class IBillboardSceneNode : public ISceneNode, public IBillboardOperations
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
