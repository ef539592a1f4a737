#pragma once

#include "ETerrainElements.h"
#include "ISceneNode.h"
#include "SColor.h"
#include "zozArray.h"

namespace zoz {
namespace io {
class IReadFile;
}
namespace scene {

class IDynamicMeshBuffer;
class IMeshBuffer;
class IMesh;

/// A scene node that draws a height-map terrain in patches, each at its
/// own level of detail.
class ITerrainSceneNode : public ISceneNode
{
public:
    ITerrainSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
                      const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    using ISceneNode::getBoundingBox;
    /// The world box of patch (patchX, patchZ).
    virtual const core::aabbox3d<f32>& getBoundingBox(s32 patchX, s32 patchZ) const = 0;
    /// Indices written by the last index pass.
    virtual u32 getIndexCount() const = 0;
    /// The source mesh in local grid coordinates.
    virtual IMesh* getMesh() = 0;
    /// World-space vertices and the per-frame index list.
    virtual IMeshBuffer* getRenderBuffer() = 0;
    /// Appends the whole terrain at one level of detail to the buffer.
    virtual void getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD = 0) const = 0;
    /// The indices of one patch; -1 for arguments out of range, -2 for a patch not drawn.
    virtual s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD = 0) = 0;
    /// Patches along one side of the terrain (it has this many squared).
    virtual s32 getPatchCount() const = 0;
    virtual s32 getCurrentLODOfPatches(core::array<s32>& LODs) const = 0;
    virtual void setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD = 0) = 0;
    virtual const core::vector3d<f32>& getTerrainCenter() const = 0;
    /// The terrain height under a world point; -999999.9 outside the grid.
    virtual f32 getHeight(f32 x, f32 z) const = 0;
    virtual void setCameraMovementDelta(f32 delta) = 0;
    virtual void setCameraRotationDelta(f32 delta) = 0;
    virtual void setDynamicSelectorUpdate(bool bVal) = 0;
    /// Sets the distance at which a level of detail starts; false outside the table.
    virtual bool overrideLODDistance(s32 LOD, f64 newDistance) = 0;
    virtual void scaleTexture(f32 scale = 1.0f, f32 scale2 = 0.0f) = 0;
    virtual bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                               s32 smoothFactor = 0) = 0;
    virtual bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel = 16,
                                  video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                                  s32 smoothFactor = 0) = 0;
};

} // namespace scene
} // namespace zoz
