#pragma once

#include "IAnimatedMeshMD2.h"
#include "IBoneSceneNode.h"
#include "ISceneNode.h"

namespace zoz {
namespace scene {

class IAnimatedMesh;
class IAnimatedMeshSceneNode;
class IMesh;
class IShadowVolumeSceneNode;
struct SMD3TagEntry;

/// Who moves the joints of a skinned mesh.
enum E_JOINT_UPDATE_ON_RENDER {
    /// The mesh animates itself; the bone nodes are not touched.
    JOINT_UPDATE_NONE = 0,
    /// After animating, the joint poses are copied into the bone nodes.
    JOINT_UPDATE_READ,
    /// The bone nodes drive the mesh.
    JOINT_UPDATE_CONTROL
};

/// Told when a non-looping animation has reached its end.
class IAnimationEndCallBack : public virtual IReferenceCounted
{
public:
    virtual void OnAnimationEnded(IAnimatedMeshSceneNode* node) = 0;
};

/// A scene node that plays an animated mesh.
class IAnimatedMeshSceneNode : public ISceneNode
{
public:
    IAnimatedMeshSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
                           const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    /// Continues the loop from this frame.
    virtual void setCurrentFrame(f32 frame) = 0;
    /// Plays the frames begin to end (either order), clamped to the mesh.
    virtual bool setFrameLoop(s32 begin, s32 end) = 0;
    /// Frames per second; negative plays backwards.
    virtual void setAnimationSpeed(f32 framesPerSecond) = 0;
    /// Attaches a stencil shadow of the mesh (or of shadowMesh); null when
    /// the driver has no stencil buffer or the node already has one.
    virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1,
                                                             bool zfailmethod = true, f32 infinity = 10000.0f) = 0;
    /// The bone node of a joint of a skinned mesh, or null.
    virtual IBoneSceneNode* getJointNode(const c8* jointName) = 0;
    virtual IBoneSceneNode* getJointNode(u32 jointID) = 0;
    virtual u32 getJointCount() const = 0;
    virtual IBoneSceneNode* getMS3DJointNode(const c8* jointName) = 0;
    virtual IBoneSceneNode* getXJointNode(const c8* jointName) = 0;
    /// Plays a built-in MD2 animation; false unless the mesh is MD2.
    virtual bool setMD2Animation(EMD2_ANIMATION_TYPE anim) = 0;
    /// Plays a named MD2 animation; false when there is none.
    virtual bool setMD2Animation(const c8* animationName) = 0;
    virtual f32 getFrameNr() const = 0;
    virtual s32 getStartFrame() const = 0;
    virtual s32 getEndFrame() const = 0;
    virtual void setLoopMode(bool playAnimationLooped) = 0;
    virtual void setAnimationEndCallback(IAnimationEndCallBack* callback = 0) = 0;
    virtual void setReadOnlyMaterials(bool readonly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
    virtual void setMesh(IAnimatedMesh* mesh) = 0;
    virtual IAnimatedMesh* getMesh() = 0;
    /// The absolute placement of an MD3 tag of this node's mesh.
    virtual const SMD3TagEntry* getMD3TagTransformation(const core::stringc& tagname) = 0;
    virtual void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) = 0;
    /// Blends from the current pose into the next animation over this time.
    virtual void setTransitionTime(f32 seconds) = 0;
    /// Poses the bone nodes for the current frame (and transition).
    virtual void animateJoints(bool calculateAbsolutePositions = true) = 0;
    /// Draws with the identity world transform.
    virtual void setRenderFromIdentity(bool on) = 0;
};

} // namespace scene
} // namespace zoz
