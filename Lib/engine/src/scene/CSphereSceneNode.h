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

// Stand-in: the real node draws a sphere mesh made by the geometry creator; this one draws nothing.
class CSphereSceneNode : public ISceneNode
{
public:
    CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : ISceneNode(parent, mgr, id, position, ISceneNode::eulerToQuaternion(rotation), scale),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)radius;
        (void)polyCountX;
        (void)polyCountY;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_SPHERE; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
