#pragma once

#include <utility>
#include <vector>

#include "ISkinnedMesh.h"

namespace zoz {
namespace scene {

class IAnimatedMeshSceneNode;
class IBoneSceneNode;
class ISceneManager;

/// The engine's skinned mesh: buffers, joints with keys and weights, CPU
/// skinning, and the exchange of joint poses with bone scene nodes.
class CSkinnedMesh : public ISkinnedMesh
{
public:
    CSkinnedMesh();
    virtual ~CSkinnedMesh();

    // IMesh
    virtual u32 getMeshBufferCount() const;
    virtual IMeshBuffer* getMeshBuffer(u32 i) const;
    /// The first buffer whose material equals the given one, or null.
    virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const;
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BoundingBox; }
    virtual void setBoundingBox(const core::aabbox3d<f32>& box) { BoundingBox = box; }
    virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue);

    // IAnimatedMesh
    virtual u32 getFrameCount() const;
    /// The mesh posed at a frame; frame -1 returns it untouched.
    virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1);
    virtual E_ANIMATED_MESH_TYPE getMeshType() const { return EAMT_SKINNED; }

    // ISkinnedMesh
    virtual u32 getJointCount() const { return Joints.size(); }
    virtual const c8* getJointName(u32 number) const;
    virtual s32 getJointNumber(const c8* name) const;
    virtual bool useAnimationFrom(const ISkinnedMesh* mesh);
    virtual void updateNormalsWhenAnimating(bool on) { NormalsAnimated = on; }
    virtual void setInterpolationMode(E_INTERPOLATION_MODE mode) { Interpolation = mode; }
    virtual void animateMesh(f32 frame, f32 blend);
    virtual void skinMesh();
    virtual void convertMeshToTangents();
    virtual bool setHardwareSkinning(bool on);
    virtual core::array<SSkinMeshBuffer*>& getMeshBuffers() { return Buffers; }
    virtual core::array<SJoint*>& getAllJoints() { return Joints; }
    virtual const core::array<SJoint*>& getAllJoints() const { return Joints; }
    virtual void finalize();
    virtual SSkinMeshBuffer* createBuffer();
    virtual SJoint* createJoint(SJoint* parent = 0);
    virtual SVertexWeight* createWeight(SJoint* joint);
    virtual SJointPositionKey* createPositionKey(SJoint* joint);
    virtual SJointScaleKey* createScaleKey(SJoint* joint);
    virtual SJointRotationKey* createRotationKey(SJoint* joint);
    virtual bool isStatic() { return !IsAnimated; }

    /// Copies each joint's animated local pose and hints into bone node i.
    virtual void recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes);
    /// Takes each joint's local animated pose and hints from bone node i.
    virtual void transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes);
    /// Takes only the key hints from the bone nodes.
    virtual void transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes);
    /// Makes one bone node per joint under the mesh node, along the hierarchy.
    virtual void createJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes,
                              IAnimatedMeshSceneNode* animatedMeshSceneNode, ISceneManager* smgr);

    f32 getAnimationLength() const { return AnimationLength; }

    /// R(q): the rotation matrix of a quaternion (identity flag off).
    static core::CMatrix4<f32> rotationMatrix(const core::quaternion& q);
    /// Q(M): the quaternion of a matrix's rotation, so that R(Q(M)) gives it back.
    static core::quaternion rotationFromMatrix(const core::CMatrix4<f32>& m);
    /// S: spherical interpolation from q1 (t = 0) to q2 (t = 1).
    static core::quaternion slerp(const core::quaternion& q1, const core::quaternion& q2, f32 t);

private:
    void checkForAnimation();
    void normalizeWeights();
    /// The joints below the roots, each with the parent it is reached from.
    typedef std::vector<std::pair<SJoint*, SJoint*>> JointWalk;
    JointWalk walkJoints() const;
    void calculateGlobalMatrices(SJoint* joint, SJoint* parent);
    void buildLocalAnimatedMatrices();
    void buildAllGlobalAnimatedMatrices(SJoint* joint, SJoint* parent);
    void buildAllGlobalAnimatedMatrices();
    void skinJoint(SJoint* joint);
    void getFrameData(f32 frame, SJoint* joint, core::vector3d<f32>& position, s32& positionHint,
                      core::vector3d<f32>& scale, s32& scaleHint, core::quaternion& rotation, s32& rotationHint);
    void clearMovedFlags();
    void calculateTangents(video::S3DVertexTangents& v0, const video::S3DVertexTangents& v1,
                           const video::S3DVertexTangents& v2);

    core::array<SSkinMeshBuffer*>* TargetBuffers;
    core::array<SSkinMeshBuffer*> Buffers;
    core::array<SJoint*> Joints;
    core::array<SJoint*> Roots;
    bool IsAnimated;
    bool SkinningPrepared;
    bool Finalized;
    f32 AnimationLength;
    f32 AnimatedFrame;
    bool NormalsAnimated;
    bool HardwareSkinned;
    E_INTERPOLATION_MODE Interpolation;
    core::aabbox3d<f32> BoundingBox;
    core::array<core::array<bool> > VertexMovedFlags;
};

} // namespace scene
} // namespace zoz
