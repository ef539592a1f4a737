#pragma once

#include "IShadowVolumeSceneNode.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

class IMesh;

/// Stencil shadow volumes of the parent's mesh, one per shadow-casting
/// light near enough, rebuilt when the owner asks and drawn in the shadow pass.
class CShadowVolumeSceneNode : public IShadowVolumeSceneNode
{
public:
    /// One volume: a triangle list of `count` vertices in a buffer of `size`.
    struct SShadowVolume
    {
        SShadowVolume() : vertices(0), count(0), size(0) {}
        core::vector3d<f32>* vertices;
        s32 count;
        s32 size;
    };

    CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
                           bool zfailmethod = true, f32 infinity = 10000.0f);
    virtual ~CShadowVolumeSceneNode();

    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_SHADOW_VOLUME; }
    virtual void setShadowMesh(const IMesh* mesh);
    virtual void updateShadowVolumes();

    /// Volumes built by the last update.
    s32 getShadowVolumesUsed() const { return ShadowVolumesUsed; }
    const SShadowVolume& getShadowVolume(u32 i) const { return ShadowVolumes[i]; }

private:
    void createShadowVolume(const core::vector3d<f32>& light);
    void createZPassVolume(s32 faceCount, s32& edgeCount, core::vector3d<f32> light, SShadowVolume* svp, bool caps);

    core::aabbox3d<f32> Box;
    core::array<SShadowVolume> ShadowVolumes;
    core::vector3d<f32>* Vertices;
    u16* Indices;
    u16* Edges;
    const IMesh* ShadowMesh;
    s32 IndexCountAllocated;
    s32 VertexCountAllocated;
    s32 IndexCount;
    s32 VertexCount;
    s32 EdgeCount;
    s32 ShadowVolumesUsed;
    f32 Infinity;
    bool UseZFailMethod;
};

} // namespace scene
} // namespace zoz
