#pragma once

#include "ITerrainSceneNode.h"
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

// Stand-in: the real node draws a height-map terrain; this one draws nothing.
class CTerrainSceneNode : public ITerrainSceneNode
{
public:
    CTerrainSceneNode(io::IFileSystem* fs, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize, const core::vector3d<f32>& position, const core::quaternion& rotation, const core::vector3d<f32>& scale)
        : ITerrainSceneNode(id, position, rotation, scale),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)fs;
        (void)maxLOD;
        (void)patchSize;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_TERRAIN; }
    /// Reads the height map and builds the terrain; the stand-in builds none.
    bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                       s32 smoothFactor = 0)
    {
        (void)file;
        (void)vertexColor;
        (void)smoothFactor;
        return false;
    }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
