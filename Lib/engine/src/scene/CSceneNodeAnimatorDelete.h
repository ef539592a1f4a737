#pragma once

#include "ISceneNodeAnimator.h"

namespace zoz {
namespace scene {

class ISceneManager;

/// Queues its node for deletion once a time has passed.
class CSceneNodeAnimatorDelete : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorDelete(ISceneManager* manager, u32 deleteTime);

    virtual void animateNode(ISceneNode* node, u32 timeMs);
    virtual ISceneNodeAnimator* createClone();
    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_DELETION; }

private:
    u32 DeleteTime;
    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace zoz
