#pragma once

#include "IAnimatedMeshMD3.h"
#include "IAnimatedMeshSceneNode.h"
#include "zozArray.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace scene {

class IAnimatedMesh;
class IShadowVolumeSceneNode;

/// Plays an animated mesh: frame loops in time, skinned-mesh joints and
/// their bone nodes, blended transitions, MD2 animations and MD3 tags.
class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
    CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3d<f32>& position,
                           const core::quaternion& rotation, const core::vector3d<f32>& scale);
    virtual ~CAnimatedMeshSceneNode();

    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual void OnRegisterSceneNode();
    virtual void OnAnimate(u32 timeMs);
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const;
    virtual bool removeChild(ISceneNode* child);
    virtual video::SMaterial& getMaterial(u32 i);
    virtual u32 getMaterialCount() const { return Materials.size(); }
    virtual void updateAbsolutePosition(bool recursive);
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_ANIMATED_MESH; }
    virtual ISceneNode* clone();

    virtual void setCurrentFrame(f32 frame);
    virtual bool setFrameLoop(s32 begin, s32 end);
    virtual void setAnimationSpeed(f32 framesPerSecond) { FramesPerMs = framesPerSecond * 0.001f; }
    virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1,
                                                             bool zfailmethod = true, f32 infinity = 10000.0f);
    virtual IBoneSceneNode* getJointNode(const c8* jointName);
    virtual IBoneSceneNode* getJointNode(u32 jointID);
    virtual u32 getJointCount() const;
    virtual IBoneSceneNode* getMS3DJointNode(const c8* jointName) { return getJointNode(jointName); }
    virtual IBoneSceneNode* getXJointNode(const c8* jointName) { return getJointNode(jointName); }
    virtual bool setMD2Animation(EMD2_ANIMATION_TYPE anim);
    virtual bool setMD2Animation(const c8* animationName);
    virtual f32 getFrameNr() const { return CurrentFrame; }
    virtual s32 getStartFrame() const { return StartFrame; }
    virtual s32 getEndFrame() const { return EndFrame; }
    virtual void setLoopMode(bool playAnimationLooped) { Looping = playAnimationLooped; }
    virtual void setAnimationEndCallback(IAnimationEndCallBack* callback = 0);
    virtual void setReadOnlyMaterials(bool readonly) { ReadOnlyMaterials = readonly; }
    virtual bool isReadOnlyMaterials() const { return ReadOnlyMaterials; }
    virtual void setMesh(IAnimatedMesh* mesh);
    virtual IAnimatedMesh* getMesh() { return Mesh; }
    virtual const SMD3TagEntry* getMD3TagTransformation(const core::stringc& tagname);
    virtual void setJointMode(E_JOINT_UPDATE_ON_RENDER mode);
    virtual void setTransitionTime(f32 seconds);
    virtual void animateJoints(bool calculateAbsolutePositions = true);
    virtual void setRenderFromIdentity(bool on) { RenderFromIdentity = on; }

    /// The frame at time t (ms) in the current loop; also advances a
    /// running transition and calls the end callback of a finished loop.
    f32 buildFrameNr(u32 timeMs);

    /// Name of the parent's MD3 tag that this node follows.
    void setMD3TagName(const core::stringc& name) { MD3TagName = name; }
    E_JOINT_UPDATE_ON_RENDER getJointMode() const { return JointMode; }
    u32 getTransitionTime() const { return TransitionTime; }
    f32 getTransitionBlend() const { return TransitionBlend; }

private:
    void checkJoints();
    void beginTransition();
    bool isTransparent(const video::SMaterial& material) const;
    void applyBufferTransform(video::IVideoDriver* driver, const IMeshBuffer* mb, bool skinned);
    void renderDebug(video::IVideoDriver* driver, IMesh* m, bool skinned);
    IAnimatedMesh* debugArrow(const c8* name, video::SColor cylinder, video::SColor cone, f32 height,
                              f32 cylinderHeight, f32 cylinderWidth, f32 coneWidth);

    core::array<video::SMaterial> Materials;
    core::aabbox3d<f32> Box;
    IAnimatedMesh* Mesh;
    u32 BeginFrameTime;
    s32 StartFrame;
    s32 EndFrame;
    f32 FramesPerMs;
    f32 CurrentFrame;
    E_JOINT_UPDATE_ON_RENDER JointMode;
    bool JointsCreated;
    u32 TransitionTime;
    f32 TransitionRate;
    f32 TransitionBlend;
    bool Looping;
    bool ReadOnlyMaterials;
    IAnimationEndCallBack* EndCallback;
    u32 PassCount;
    IShadowVolumeSceneNode* Shadow;
    core::array<IBoneSceneNode*> JointNodes;
    core::array<core::CMatrix4<f32> > SavedJointTransforms;
    bool RenderFromIdentity;
    core::stringc MD3TagName;
    SMD3QuaterionTagList MD3AbsoluteTags;
};

} // namespace scene
} // namespace zoz
