#pragma once

#include "ISceneNode.h"
#include "ETerrainElements.h"
#include "SColor.h"
#include "dimension2d.h"

namespace zoz {
namespace gui {
class IGUIFont;
}
namespace io {
class IFileSystem;
class IReadFile;
}
namespace video {
class ITexture;
}
namespace scene {

class ISceneCollisionManager;

// Stand-in: the real node draws a volume light; this one draws nothing.
class CVolumeLightSceneNode : public ISceneNode
{
public:
    CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot, video::SColor tail, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : ISceneNode(id, position, ISceneNode::eulerToQuaternion(rotation), scale),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)subdivU;
        (void)subdivV;
        (void)foot;
        (void)tail;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_VOLUME_LIGHT; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
