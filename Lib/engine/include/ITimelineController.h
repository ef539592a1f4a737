#pragma once

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

/// Something that keeps a local time in milliseconds and advances it from an
/// absolute clock.
class ITimeController : public virtual IReferenceCounted
{
public:
    ITimeController() : CurrentTime(0) {}
    virtual ~ITimeController() {}

    /// Advances the local time to the absolute clock time (milliseconds).
    virtual void update(u32 timeMs) { (void)timeMs; }

    s32 getCurrentTime() const { return CurrentTime; }

protected:
    /// The local time, milliseconds.
    s32 CurrentTime;
};

/// A clip controller that drives animators along named clips of a timeline.
/// The binary scene runtime implements it; animators only select clips.
class ITimelineController : public ITimeController
{
public:
    /// Called when a range ends or, looping, wraps.
    typedef void (*EndCallbackFn)(ITimelineController* controller, void* userData);

    ITimelineController() : EndCallback(0), EndCallbackUserData(0) {}
    virtual ~ITimelineController() {}

    /// Moves the local time to timeMs.
    virtual void jumpTo(s32 timeMs) { CurrentTime = timeMs; }
    /// Plays the clip at this index.
    virtual void setClip(s32 clipIndex) = 0;
    /// Plays the clip of this name.
    virtual void setClip(const char* clipName) = 0;
    /// The index of the clip of this name, -1 when there is none.
    virtual s32 getClipIndex(const char* clipName) const = 0;
    virtual s32 getClipCount() const { return 0; }
    virtual s32 getClipStart(s32 clipIndex) const { (void)clipIndex; return 0; }
    virtual s32 getClipEnd(s32 clipIndex) const { (void)clipIndex; return 0; }
    virtual s32 getClipLength(s32 clipIndex) const { return getClipEnd(clipIndex) - getClipStart(clipIndex); }
    virtual s32 getCurrentClipStart() const { return 0; }
    virtual s32 getCurrentClipEnd() const { return 0; }
    virtual s32 getCurrentClipLength() const { return getCurrentClipEnd() - getCurrentClipStart(); }
    virtual s32 getCurrentClipIndex() const { return 0; }
    virtual const char* getClipName(s32 clipIndex) const { (void)clipIndex; return 0; }
    virtual void setLoop(bool loop) { (void)loop; }
    virtual bool getLoop() const { return false; }
    virtual void setScale(f32 scale) { (void)scale; }
    virtual f32 getScale() const { return 1.0f; }
    /// Plays a plain range of milliseconds.
    virtual void setRange(s32 startMs, s32 endMs) { (void)startMs; (void)endMs; }

    EndCallbackFn EndCallback;
    void* EndCallbackUserData;
};

} // namespace scene
} // namespace zoz
