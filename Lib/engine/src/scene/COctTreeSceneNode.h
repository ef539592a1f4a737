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
class IMesh;

// Stand-in: the real node draws a mesh through an octree; this one draws nothing.
class COctTreeSceneNode : public ISceneNode
{
public:
    COctTreeSceneNode(s32 id, s32 minimalPolysPerNode)
        : ISceneNode(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)minimalPolysPerNode;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_OCT_TREE; }
    /// Builds the octree from the mesh; the stand-in keeps nothing.
    bool createTree(IMesh* mesh)
    {
        (void)mesh;
        return false;
    }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
