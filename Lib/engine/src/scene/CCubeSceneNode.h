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

// Stand-in: the real node draws a cube; this one draws nothing.
class CCubeSceneNode : public ISceneNode
{
public:
    CCubeSceneNode(f32 size, s32 id, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : ISceneNode(id, position, ISceneNode::eulerToQuaternion(rotation), scale),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)size;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_CUBE; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
