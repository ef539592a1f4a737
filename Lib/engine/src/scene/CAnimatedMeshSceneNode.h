#pragma once

#include "IAnimatedMeshSceneNode.h"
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
class IAnimatedMesh;

// Stand-in: the real node draws an animated mesh frame by frame; this one draws nothing.
class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
    CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation, const core::vector3d<f32>& scale)
        : IAnimatedMeshSceneNode(id, position, rotation, scale), Mesh(mesh),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)mesh;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_ANIMATED_MESH; }
    IAnimatedMesh* getMesh() { return Mesh; }

private:
    IAnimatedMesh* Mesh;
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
