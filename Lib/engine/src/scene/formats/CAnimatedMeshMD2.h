#pragma once

#include "CMeshBuffer.h"
#include "IAnimatedMeshMD2.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IReadFile;
}
namespace scene {

/// A named range of key frames read from the frame names of a file.
struct SMD2Animation {
    core::stringc name;
    s32 begin;
    s32 end;
    s32 fps;
};

/// A Quake 2 model: key frames of vertices, one buffer whose positions and
/// normals are interpolated between two key frames for the frame asked for.
class CAnimatedMeshMD2 : public IAnimatedMeshMD2 {
public:
    CAnimatedMeshMD2();
    ~CAnimatedMeshMD2() override;

    u32 getMeshBufferCount() const override { return 1; }
    /// The interpolation buffer, whatever the index.
    IMeshBuffer* getMeshBuffer(u32) const override { return interpolationBuffer; }
    /// The interpolation buffer when its material equals the given one.
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3d<f32>& box) override;
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;

    /// Key frames times 4.
    u32 getFrameCount() const override;
    /// This mesh with the buffer interpolated for the frame; a loop of
    /// (-1, -1) is the whole range. The detail level is ignored.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD2; }

    void getFrameLoop(EMD2_ANIMATION_TYPE type, s32& outBegin, s32& outEnd, s32& outFPS) const override;
    bool getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const override;
    s32 getAnimationCount() const override;
    const c8* getAnimationName(s32 nr) const override;

    /// Reads the whole file; false, with one log line, when it is not an
    /// MD2 file or its counts and indices do not fit what it holds.
    bool loadFile(io::IReadFile* file);
    /// The buffer's box: the origin grown by every position of key frame 1
    /// (key frame 0 when there is only one).
    void calculateBoundingBox();

private:
    void updateInterpolationBuffer(s32 frame, s32 startFrame, s32 endFrame);

    CMeshBuffer<video::S3DVertex>* interpolationBuffer;
    core::array<core::array<video::S3DVertex>> keyFrames;
    core::array<core::aabbox3d<f32>> keyFrameBoxes;
    core::array<SMD2Animation> animations;
    u32 keyFrameCount;
    s32 triangleCount;
};

} // namespace scene
} // namespace zoz
