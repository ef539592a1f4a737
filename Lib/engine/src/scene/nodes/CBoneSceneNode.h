#pragma once

#include "IBoneSceneNode.h"

namespace zoz {
namespace scene {

/// One joint of a skinned mesh as a scene node. The skinned mesh writes and
/// reads its pose and key hints.
class CBoneSceneNode : public IBoneSceneNode
{
public:
    CBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1, u32 boneIndex = 0,
                   const c8* boneName = 0);

    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);

    /// Runs the animators and the children's OnAnimate; leaves the absolute
    /// transformation to updateAbsolutePositionOfAllChildren.
    virtual void OnAnimate(u32 timeMs);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }

    virtual u32 getBoneIndex() const { return BoneIndex; }
    virtual bool setAnimationMode(E_BONE_ANIMATION_MODE mode)
    {
        AnimationMode = mode;
        return true;
    }
    virtual E_BONE_ANIMATION_MODE getAnimationMode() const { return AnimationMode; }
    virtual void setSkinningSpace(E_BONE_SKINNING_SPACE space) { SkinningSpace = space; }
    virtual E_BONE_SKINNING_SPACE getSkinningSpace() const { return SkinningSpace; }
    virtual void updateAbsolutePositionOfAllChildren();

    /// Key-lookup hints exchanged with the joint.
    s32 PositionHint;
    s32 ScaleHint;
    s32 RotationHint;

private:
    void updateAbsolutePositionOfAllChildren(ISceneNode* node);

    u32 BoneIndex;
    core::aabbox3d<f32> Box;
    E_BONE_ANIMATION_MODE AnimationMode;
    E_BONE_SKINNING_SPACE SkinningSpace;
};

} // namespace scene
} // namespace zoz
