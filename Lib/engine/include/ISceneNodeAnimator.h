#pragma once

#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "ESceneNodeAnimatorTypes.h"
#include "ITimelineController.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class ISceneNode;

/// Changes a scene node every frame: the node calls animateNode while it
/// animates. Reference counted; a node holds a reference to each of its
/// animators.
class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver
{
public:
    ISceneNodeAnimator() : TimelineCtrl(0) {}

    /// Drops the timeline controller.
    virtual ~ISceneNodeAnimator()
    {
        if (TimelineCtrl)
            TimelineCtrl->drop();
    }

    /// Changes the node for the time (milliseconds).
    virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;

    /// Called on time-only passes instead of animateNode.
    virtual void updateTime(u32 timeMs) { (void)timeMs; }

    /// A new animator of the same kind and settings, or null.
    virtual ISceneNodeAnimator* createClone() = 0;

    /// Whether this animator wants input events.
    virtual bool isEventReceiverEnabled() const { return false; }

    virtual bool OnEvent(const SEvent& event) { (void)event; return false; }

    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_UNKNOWN; }

    /// The node added this animator.
    virtual void onBind(ISceneNode* node) { (void)node; }

    /// The node removed this animator or is being deleted.
    virtual void onUnbind(ISceneNode* node) { (void)node; }

    /// Plays the clip at this index on the timeline controller; nothing
    /// without a controller.
    virtual void setAnimationClip(s32 clipIndex)
    {
        if (TimelineCtrl)
            TimelineCtrl->setClip(clipIndex);
    }

    /// Plays the clip of this name; nothing without a controller.
    virtual void setAnimationClip(const char* clipName)
    {
        if (TimelineCtrl)
            TimelineCtrl->setClip(clipName);
    }

    /// The index of the clip of this name; -1 without a controller.
    virtual s32 getAnimationClipIndex(const char* clipName) const
    {
        return TimelineCtrl ? TimelineCtrl->getClipIndex(clipName) : -1;
    }

    /// Replaces the timeline controller (counted).
    virtual void setTimelineCtrl(ITimelineController* ctrl)
    {
        if (ctrl)
            ctrl->grab();
        if (TimelineCtrl)
            TimelineCtrl->drop();
        TimelineCtrl = ctrl;
    }

    virtual const ITimelineController* getTimelineCtrl() const { return TimelineCtrl; }
    virtual ITimelineController* getTimelineCtrl() { return TimelineCtrl; }

    /// Length of the animation in milliseconds; 0 for animators without one.
    virtual u32 getLength() const { return 0; }

    /// Hooks for timeline-driven animators: compute and apply the values of
    /// a time.
    virtual void computeAnimationValues(u32 timeMs) { (void)timeMs; }
    virtual void applyAnimationValues(u32 timeMs) { (void)timeMs; }

protected:
    ITimelineController* TimelineCtrl;
};

} // namespace scene
} // namespace zoz
