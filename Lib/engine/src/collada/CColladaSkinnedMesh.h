#pragma once

// A mesh deformed by a skeleton on the CPU: for every drawn buffer the
// skinned positions and normals (in world space) are written into storage
// the video driver hands out, per frame or kept for the mesh's life.

#include "CColladaMesh.h"
#include "ResFile.h"
#include "matrix4.h"

namespace zoz {
namespace collada {
struct SController;
struct SSkin;
class IRootSceneNode;
} // namespace collada

namespace scene {

class ISceneNode;

/// The interface shared by the skinned and the modular skinned mesh.
class IColladaSkinnedMesh : public IColladaMesh {
public:
    explicit IColladaSkinnedMesh(const collada::CColladaDatabase& database)
        : IColladaMesh(database), SkinningEnabled(true), BindShapeIdentity(true), Spare(false)
    {
    }

    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    using IMesh::getMeshBuffer;
    void setBoundingBox(const core::aabbox3d<f32>&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

    virtual void skin(u32 buffer) = 0;
    virtual void setIsSkinningEnabled(bool enable) { SkinningEnabled = enable; }
    bool isSkinningEnabled() const { return SkinningEnabled; }
    bool isBindShapeIdentity() const { return BindShapeIdentity; }

protected:
    bool SkinningEnabled;
    bool BindShapeIdentity;
    bool Spare;
};

class CColladaSkinnedMesh : public IColladaSkinnedMesh {
public:
    /// Without process buffers the driver keeps storage for every buffer
    /// from now on (a driver must then be given).
    CColladaSkinnedMesh(const collada::CColladaDatabase& database, const collada::SController* controller,
                        const res::vector<res::String>* skeletonNames, collada::IRootSceneNode* root,
                        bool useProcessBuffers, video::IVideoDriver* driver);
    ~CColladaSkinnedMesh() override;

    u32 getMeshBufferCount() const override;
    IMeshBuffer* getMeshBuffer(u32 i) const override { return Buffers[i].Proxy; }
    using IColladaSkinnedMesh::getMeshBuffer;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    E_TYPE getType() const override { return SKINNED; }
    void onAnimate(u32 timeMs) override;
    s32 onPrepareBufferForRendering(s32 step, video::IVideoDriver* driver, u32 buffer) override;
    void releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer) override;
    void skin(u32 buffer) override;
    void setIsSkinningEnabled(bool enable) override;

    /// Joints are looked up under this node from now on.
    void attach(ISceneNode* node);

    const collada::SSkin* getSkin() const { return Skin; }
    IColladaMesh* getSourceMesh() const { return Source; }
    /// The bind shape matrix of the skin record.
    core::CMatrix4<f32> getBindShapeMatrix() const;
    /// The matrix joint j moves bind-pose vertices with (after the last
    /// recomputation).
    const core::CMatrix4<f32>& getSkinningMatrix(u32 j) const { return Joints[j].Matrix; }

private:
    struct SJoint {
        core::CMatrix4<f32> Matrix;
        const core::CMatrix4<f32>* Absolute;
    };
    struct SBuffer {
        collada::CMeshBufferProxy* Proxy;
        u32 WeightOffset;
    };

    void instanciateMesh(collada::IRootSceneNode* root);
    void prepareSkinBuffers(bool useProcessBuffers, video::IVideoDriver* driver);
    void lookUpJoints();
    void computeJointMatrices();
    void computeBoundingBox();
    u32 components(u32 i) const;
    /// Skins vertices start to end of one buffer, reading influence pairs from
    /// index at; Floats: the source streams hold plain floats.
    template <bool Normals, bool Floats>
    void skinVertices(const video::S3DVertexComponentArrays& in, const video::S3DVertexComponentArrays& out, u32 at,
                      u32 start, u32 end) const;

    bool MatricesStale;
    bool JointPointersStale;
    bool SourceBufferHeld;
    core::array<SJoint> Joints;
    core::aabbox3d<f32> Box;
    core::array<SBuffer> Buffers;
    IColladaMesh* Source;
    const collada::SSkin* Skin;
    [[maybe_unused]] const res::vector<res::String>* SkeletonNames;
    ISceneNode* Attached;
};

} // namespace scene
} // namespace zoz
