#include "CBoneSceneNode.h"

#include "IAttributes.h"

namespace zoz {
namespace scene {

const c8* const BoneAnimationModeNames[] = {"automatic", "animated", "unanimated", 0};

CBoneSceneNode::CBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, u32 boneIndex, const c8* boneName)
    : IBoneSceneNode(parent, mgr, id), PositionHint(-1), ScaleHint(-1), RotationHint(-1), BoneIndex(boneIndex),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), AnimationMode(BONE_ANIMATION_AUTOMATIC),
      SkinningSpace(SKINNING_SPACE_LOCAL)
{
    setName(boneName ? boneName : "");
}

void CBoneSceneNode::OnAnimate(u32 timeMs)
{
    if (!isVisible())
        return;
    for (AnimatorList::Iterator it = Animators.begin(); it != Animators.end();) {
        // The animator may remove itself from the node.
        ISceneNodeAnimator* animator = *it;
        ++it;
        animator->animateNode(this, timeMs);
    }
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->OnAnimate(timeMs);
}

void CBoneSceneNode::updateAbsolutePositionOfAllChildren(ISceneNode* node)
{
    node->updateAbsolutePosition(false);
    const ChildList& children = node->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
        updateAbsolutePositionOfAllChildren(*it);
}

void CBoneSceneNode::updateAbsolutePositionOfAllChildren()
{
    // Recompute this node even when nothing marked it changed (its parent
    // may have moved in a frame that already cleared its own mark); each
    // recomputed node then marks itself, so its descendants follow.
    StateFlags |= ESNSF_PARENT_CHANGED;
    updateAbsolutePositionOfAllChildren(this);
}

void CBoneSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addInt("BoneIndex", (s32)BoneIndex);
    out->addEnum("AnimationMode", AnimationMode, BoneAnimationModeNames);
}

void CBoneSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    BoneIndex = (u32)in->getAttributeAsInt("BoneIndex");
    const s32 mode = in->getAttributeAsEnumeration("AnimationMode", BoneAnimationModeNames);
    if (mode >= BONE_ANIMATION_AUTOMATIC && mode <= BONE_ANIMATION_UNANIMATED)
        AnimationMode = (E_BONE_ANIMATION_MODE)mode;
    setName(in->getAttributeAsString("BoneName"));
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace zoz
