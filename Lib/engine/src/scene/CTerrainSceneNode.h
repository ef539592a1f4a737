#pragma once

#include "ITerrainSceneNode.h"
#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a height-map terrain; this one draws nothing.
class CTerrainSceneNode : public CStandInSceneNode<ITerrainSceneNode, ESNT_TERRAIN>
{
public:
    CTerrainSceneNode(io::IFileSystem* fs, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize, const core::vector3d<f32>& position, const core::quaternion& rotation, const core::vector3d<f32>& scale)
        : CStandInSceneNode<ITerrainSceneNode, ESNT_TERRAIN>(id, position, rotation, scale)
    {
        (void)fs;
        (void)maxLOD;
        (void)patchSize;
    }

    /// Reads the height map and builds the terrain; the stand-in builds none.
    bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                       s32 smoothFactor = 0)
    {
        (void)file;
        (void)vertexColor;
        (void)smoothFactor;
        return false;
    }
};

} // namespace scene
} // namespace zoz
