#pragma once

#include "CMeshBuffer.h"
#include "IAnimatedMeshMD3.h"
#include "SMesh.h"

namespace zoz {
namespace io {
class IReadFile;
}
namespace scene {

/// A Quake 3 model: the file's surfaces and tags, and for the frame asked
/// for an interpolated mesh (one buffer per surface) and tag list.
class CAnimatedMeshMD3 : public IAnimatedMeshMD3 {
public:
    CAnimatedMeshMD3();
    ~CAnimatedMeshMD3() override;

    /// The buffers live in the mesh getMesh returns, not here.
    u32 getMeshBufferCount() const override { return 0; }
    IMeshBuffer* getMeshBuffer(u32) const override { return 0; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return 0; }
    const core::aabbox3d<f32>& getBoundingBox() const override { return interpolatedMesh.BoundingBox; }
    void setBoundingBox(const core::aabbox3d<f32>&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

    /// Key frames times 2^shift.
    u32 getFrameCount() const override;
    /// The mesh interpolated for the frame within the loop (end < 0: up to
    /// the last key frame); the detail level is ignored.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD3; }

    /// Stores both and forgets the frame built last, so the next request
    /// is built with them.
    void setInterpolationShift(u32 shift, u32 loopMode) override;
    SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override;
    SMD3Mesh* getOriginalMesh() override { return fileMesh; }

    /// Reads the whole file; false, with one log line, when it is not an
    /// MD3 file or its counts and offsets do not fit what it holds. The
    /// model index is not used.
    bool loadModelFile(u32 modelIndex, io::IReadFile* file);

private:
    struct SCacheInfo {
        s32 frame;
        s32 startFrameLoop;
        s32 endFrameLoop;
        bool operator==(const SCacheInfo& o) const
        {
            return frame == o.frame && startFrameLoop == o.startFrameLoop && endFrameLoop == o.endFrameLoop;
        }
    };

    CMeshBuffer<video::S3DVertex>* createMeshBuffer(const SMD3MeshBuffer* source);
    void buildVertexArray(u32 frameA, u32 frameB, f32 interpolate, const SMD3MeshBuffer* source,
                          CMeshBuffer<video::S3DVertex>* dest);
    void buildTagArray(u32 frameA, u32 frameB, f32 interpolate);

    SMD3Mesh* fileMesh;
    u32 interpolationShift;
    u32 loopMode;
    SCacheInfo cachedRequest;
    SMesh interpolatedMesh;
    SMD3QuaterionTagList interpolatedTags;
};

} // namespace scene
} // namespace zoz
