#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

/// How a bone node is animated (stored and written to scene files only).
enum E_BONE_ANIMATION_MODE {
    BONE_ANIMATION_AUTOMATIC = 0,
    BONE_ANIMATION_ANIMATED,
    BONE_ANIMATION_UNANIMATED
};

/// Space of the matrix a bone node hands to its joint.
enum E_BONE_SKINNING_SPACE {
    /// Relative to the parent joint.
    SKINNING_SPACE_LOCAL = 0,
    /// The node's relative transformation is the joint's mesh-space matrix.
    SKINNING_SPACE_GLOBAL
};

/// Names of E_BONE_ANIMATION_MODE in value order, null-terminated.
extern const c8* const BoneAnimationModeNames[];

/// A scene node that exposes one joint of a skinned mesh. Draws nothing.
class IBoneSceneNode : public ISceneNode
{
public:
    IBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1)
        : ISceneNode(parent, mgr, id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1),
                     core::vector3d<f32>(1, 1, 1))
    {
    }

    /// The joint's name (the node's name).
    virtual const c8* getBoneName() const { return getName(); }
    virtual u32 getBoneIndex() const = 0;
    virtual bool setAnimationMode(E_BONE_ANIMATION_MODE mode) = 0;
    virtual E_BONE_ANIMATION_MODE getAnimationMode() const = 0;
    virtual void setSkinningSpace(E_BONE_SKINNING_SPACE space) = 0;
    virtual E_BONE_SKINNING_SPACE getSkinningSpace() const = 0;
    /// Brings this node's and every descendant's absolute transformation up to date.
    virtual void updateAbsolutePositionOfAllChildren() = 0;

    virtual void render(void* renderData) { (void)renderData; }
};

} // namespace scene
} // namespace zoz
