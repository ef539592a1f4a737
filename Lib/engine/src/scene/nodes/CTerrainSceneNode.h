/*
 * Turns a height map into terrain drawn from patches, where every patch holds its own current
 * level of detail. The loaders supply the heights, and position, rotation and scale then have to
 * reach the render vertices themselves. Before drawing, preRenderLODCalculations has to choose the
 * levels first and preRenderIndicesCalculations has to follow, because the index list is written
 * for the levels in force. These stages meet in shared state: the patch array, the mesh, the
 * render buffer and the index count.
 */
#pragma once

#include "ITerrainSceneNode.h"
#include "SMesh.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IFileSystem;
}
namespace scene {

// A forward declaration is enough because this header only handles pointers to the buffer; code
// that calls its members needs the full type.
class CDynamicMeshBuffer;

/// A square height field split into patches drawn at levels of detail by
/// camera distance, with stitched edges. Render vertices are kept in world
/// space and drawn with the identity world matrix.
class CTerrainSceneNode : public ITerrainSceneNode
{
public:
    // The defaults place the terrain at the origin with unit scale, and the quaternion (0, 0, 0,
    // 1) is the identity, so no rotation applies.
    CTerrainSceneNode(io::IFileSystem* fs, s32 id, s32 maxLOD = 5, E_TERRAIN_PATCH_SIZE patchSize = ETPS_17,
                      const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
                      const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
                      const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1));
    virtual ~CTerrainSceneNode();

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
    void OnRegisterSceneNode() override;
    void render(void* renderData) override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
    video::SMaterial& getMaterial(u32 i) override;
    // One material is counted per mesh buffer, so the valid indices for getMaterial follow the
    // buffers held in Mesh.
    u32 getMaterialCount() const override { return Mesh.getMeshBufferCount(); }
    const core::vector3d<f32>& getScale() const override { return Scale; }
    void setScale(const core::vector3d<f32>& scale) override;
    const core::quaternion& getRotation() const override { return Rotation; }
    void setRotation(const core::quaternion& rotation) override;
    const core::vector3d<f32>& getPosition() const override { return Position; }
    // Storing the new position alone would not move the terrain: the vertices are in world space
    // under an identity matrix, so they must be rewritten. The same holds for setRotation and
    // setScale.
    void setPosition(const core::vector3d<f32>& newpos) override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_TERRAIN; }

    const core::aabbox3d<f32>& getBoundingBox(s32 patchX, s32 patchZ) const override;
    // The count is stored signed and cast here, so it must never be negative: -1 would come out as
    // 4294967295.
    u32 getIndexCount() const override { return (u32)RenderIndexCount; }
    // The mesh is a member of the node, so the pointer is good only while the node lives and
    // callers must not delete it.
    IMesh* getMesh() override { return &Mesh; }
    IMeshBuffer* getRenderBuffer() override;
    void getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD = 0) const override;
    s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD = 0) override;
    s32 getCurrentLODOfPatches(core::array<s32>& LODs) const override;
    void setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD = 0) override;
    const core::vector3d<f32>& getTerrainCenter() const override { return Center; }
    f32 getHeight(f32 x, f32 z) const override;
    // Only stores the value; no level of detail is recalculated by this call.
    void setCameraMovementDelta(f32 delta) override { CameraMovementDelta = delta; }
    void setCameraRotationDelta(f32 delta) override { CameraRotationDelta = delta; }
    void setDynamicSelectorUpdate(bool bVal) override { DynamicSelectorUpdate = bVal; }
    bool overrideLODDistance(s32 LOD, f64 newDistance) override;
    void scaleTexture(f32 scale = 1.0f, f32 scale2 = 0.0f) override;
    bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                       s32 smoothFactor = 0) override;
    // Raw data has no header to describe its samples, so the caller must give their size. At 16
    // bits a sample has 65536 possible values, at 8 bits only 256.
    bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel = 16,
                          video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                          s32 smoothFactor = 0) override;

    /// The point the rotation turns about; used from the next transform change.
    virtual void setRotationPivot(const core::vector3d<f32>& pivot);
    /// A copy under newParent (or this node's parent), loaded from the same height map.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager = 0);
    using ISceneNode::clone;
    /// Chooses each patch's level of detail from the camera (registers the node).
    virtual void preRenderLODCalculations();
    /// Writes the index list for the current levels of detail.
    virtual void preRenderIndicesCalculations();

    s32 getMaxLOD() const { return MaxLOD; }
    s32 getPatchCount() const override { return PatchCount; }
    // Returns the live array, not a copy, so a held reference sees later changes to the
    // thresholds.
    const core::array<f64>& getLODThresholds() const { return LODThresholds; }

private:
    struct TerrainPatch
    {
        // A new patch has level -1, below the 0 that setLODOfPatch uses by default, a placeholder
        // box from -1 to 1 on each axis, and no neighbours. Real values must be filled in before
        // the patch is used.
        TerrainPatch()
            : CurrentLOD(-1), BoundingBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), PrevX(0),
              NextX(0), NextZ(0), PrevZ(0)
        {
        }
        s32 CurrentLOD;
        core::aabbox3d<f32> BoundingBox;
        core::vector3d<f32> Center;
        // The four links are plain pointers and may be null, so test them before following one.
        // They do not keep a neighbour alive, and must be set again if the patches are
        // reallocated.
        TerrainPatch* PrevX;
        TerrainPatch* NextX;
        TerrainPatch* NextZ;
        TerrainPatch* PrevZ;
    };

    void clampMaxLOD();
    void finishLoad(CDynamicMeshBuffer* source, s32 smoothFactor);
    // Takes z before x in both pairs, unlike emitPatch and the public patch methods. Swapped
    // arguments still compile, since the types match.
    u32 getIndex(s32 pz, s32 px, s32 patchIndex, u32 oz, u32 ox) const;
    /// Hands each of one patch's quads at the given step to emit, six indices at a time.
    template <class Emit>
    void emitPatch(s32 px, s32 pz, s32 step, Emit emit) const;
    void smoothTerrain(IDynamicMeshBuffer* mb, s32 smoothFactor);
    void calculateNormals(IDynamicMeshBuffer* mb);
    void calculatePatchData();
    void calculateDistanceThresholds(bool scalechanged = false);
    void applyTransformation();
    f32 sourceHeight(s32 ix, s32 iz) const;

    s32 GridSize;
    core::vector3d<f32> Position;
    core::quaternion Rotation;
    core::vector3d<f32> RotationPivot;
    core::vector3d<f32> Scale;
    core::vector3d<f32> Center;
    s32 PatchSize;
    s32 PatchCells;
    s32 PatchCount;
    s32 MaxLOD;
    core::aabbox3d<f32> BoundingBox;
    core::array<f64> LODThresholds;
    TerrainPatch* Patches;

    // Held by value, which is why SMesh.h is included in full.
    SMesh Mesh;
    CDynamicMeshBuffer* RenderBuffer;
    s32 RenderIndexCount;
    bool DynamicSelectorUpdate;
    bool LODDistanceOverridden;
    bool UseCenterAsPivot;
    bool ForceLODUpdate;
    core::vector3d<f32> LastCameraPosition;
    core::vector3d<f32> LastCameraRotation;
    f32 LastCameraFOV;
    f32 CameraMovementDelta;
    f32 CameraRotationDelta;
    f32 CameraFOVDelta;
    f32 TextureScale1;
    f32 TextureScale2;
    core::stringc HeightmapName;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace zoz
