/*
 * Declares an animator that advances a node's rotation step by step, with LastTime as the only
 * state that changes while animating.
 */
#pragma once

#include "ISceneNodeAnimator.h"
#include "quaternion.h"

namespace zoz {
namespace scene {

/// Turns a node steadily: every 10 ms by the stored rotation.
class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorRotation(u32 time, const core::quaternion& rotation);

    virtual void animateNode(ISceneNode* node, u32 timeMs);
    virtual ISceneNodeAnimator* createClone();
    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_ROTATION; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);

    // The turn per 10 ms, not the node's current rotation.
    const core::quaternion& getRotation() const { return Rotation; }

private:
    core::quaternion Rotation;
    // Time of the last step. A call with the same time does nothing, so animating twice in one
    // frame turns the node once.
    u32 LastTime;
};

} // namespace scene
} // namespace zoz
