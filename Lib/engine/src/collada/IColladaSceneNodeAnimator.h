#pragma once

// The base of the animators built from binary Collada files: binds each
// track to the value it writes (found by name under the node the animator
// was added to), drives the timeline from the scene clock and delivers the
// named events stored at key times as the timeline passes over them.

#include "ISceneNodeAnimator.h"
#include "zozTypes.h"

namespace zoz {
namespace collada {

struct SChannel;
struct STriggeredEvents;
class IAnimationTrackEx;

/// One delivered event: how far (ms) the timeline's current time lies past
/// the event's key time, and the event's text (owned by the file).
struct STriggeredEvent {
    s32 TimeOffset;
    const c8* Text;
};

typedef void (*TriggeredEventHandler)(const STriggeredEvent& event, void* userData);

/// The default handler: logs that the event was not handled.
void FxEchoNotHandledEvents(const STriggeredEvent& event, void* userData);

/// The triggered events of a document and where they are delivered.
class CEventsManager : public IReferenceCounted {
public:
    CEventsManager(const STriggeredEvents* record, TriggeredEventHandler handler, void* userData)
        : Record(record), Handler(handler), UserData(userData)
    {
    }

    const STriggeredEvents* getRecord() const { return Record; }
    TriggeredEventHandler getHandler() const { return Handler; }
    void* getUserData() const { return UserData; }
    void setHandler(TriggeredEventHandler handler, void* userData)
    {
        Handler = handler;
        UserData = userData;
    }

    /// Delivers the events of every key time in the range, ascending; the low
    /// end belongs to the range only when lowInclusive. offsetBase + (end of
    /// the range - key time) is the offset each delivery carries.
    void deliver(s32 low, bool lowInclusive, s32 high, s32 offsetBase) const;

private:
    const STriggeredEvents* Record;
    TriggeredEventHandler Handler;
    void* UserData;
};

class ISceneNodeAnimator : public scene::ISceneNodeAnimator {
public:
    ISceneNodeAnimator();
    ~ISceneNodeAnimator() override;

    void serializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions* = 0) const override {}
    void deserializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions* = 0) override {}
    /// Advances the timeline to the clock time and delivers the events whose
    /// key times it passed.
    void updateTime(u32 timeMs) override;
    scene::ISceneNodeAnimator* createClone() override { return nullptr; }
    void onBind(scene::ISceneNode* node) override;
    void onUnbind(scene::ISceneNode* node) override;
    u32 getLength() const override { return (u32)Length; }

    /// The channel record of binding i.
    virtual const SChannel* getAnimationTrack(s32 i) const = 0;
    virtual IAnimationTrackEx* getAnimationTrackEx(s32 i) const = 0;
    virtual bool hasCompatibleTarget(const SChannel& channel) const;
    /// Gives the target to the first binding that accepts the channel.
    virtual bool setCompatibleTarget(const SChannel& channel, void* target);
    /// Gives the target to the first binding whose bind URI is name.
    virtual void setTarget(const c8* name, void* target);
    virtual void setTarget(s32 i, void* target) = 0;
    virtual const c8* getBindURI(s32 i) const = 0;
    virtual s32 getTargetCount() const = 0;
    virtual s32 getTargetSize(s32 i) const = 0;
    virtual s32 getTargetsSize() const = 0;
    virtual void onUnbindAll() { forceUnbindAll(); }

    /// Binds every binding under the bound root (nothing without one).
    void forceBind();
    /// Leaves every node it registered with, clears every target and forgets
    /// the root (nothing without a bound root).
    void forceUnbindAll();
    void setEventsCallback(TriggeredEventHandler handler, void* userData);
    /// Replaces the events manager (the animator takes the reference given).
    void setEventsManager(CEventsManager* manager);
    CEventsManager* getEventsManager() const { return EventsManager; }
    TriggeredEventHandler getEventsCallback() const { return EventsCallback; }
    void* getEventsUserData() const { return EventsUserData; }
    scene::ISceneNode* getBoundRoot() const { return BoundRoot; }

protected:
    /// 1: keys are taken at or before the time, without interpolation.
    s32 EvaluationMode;
    scene::ISceneNode* BoundRoot;
    s32 Length;
    CEventsManager* EventsManager;
    TriggeredEventHandler EventsCallback;
    void* EventsUserData;

private:
    /// Whether a delivery already covered the key times at EventsCoveredTo,
    /// so that the next range starts just after it.
    bool EventsCovered;
    s32 EventsCoveredTo;
    /// Set while every target is let go at once: the nodes left then need
    /// not each look for their own targets.
    bool UnbindingAll = false;
};

} // namespace collada
} // namespace zoz
