#pragma once

// Turns the scene's millisecond clock into an animation's local time: plays
// one clip of the document's clip library, or a plain range, at a speed
// scale, once or looping, and tells its owner when the range ends or wraps.

#include "ITimelineController.h"

namespace zoz {
namespace collada {

struct SLibraryAnimationClips;

class CTimelineController : public scene::ITimelineController {
public:
    CTimelineController();

    void update(u32 timeMs) override;
    void jumpTo(s32 timeMs) override;
    void setClip(s32 clipIndex) override;
    void setClip(const char* clipName) override;
    s32 getClipIndex(const char* clipName) const override;
    s32 getClipCount() const override;
    s32 getClipStart(s32 clipIndex) const override;
    s32 getClipEnd(s32 clipIndex) const override;
    s32 getCurrentClipStart() const override { return getClipStart(CurrentClip); }
    s32 getCurrentClipEnd() const override { return getClipEnd(CurrentClip); }
    s32 getCurrentClipIndex() const override { return CurrentClip; }
    const char* getClipName(s32 clipIndex) const override;
    void setLoop(bool loop) override { Loop = loop; }
    bool getLoop() const override { return Loop; }
    void setScale(f32 scale) override { Scale = scale; }
    f32 getScale() const override { return Scale; }
    void setRange(s32 startMs, s32 endMs) override;

    /// The clips, borrowed from the resource image (null for none).
    void setClipLibrary(const SLibraryAnimationClips* clips) { Clips = clips; }
    const SLibraryAnimationClips* getClipLibrary() const { return Clips; }

private:
    s32 RangeStart;
    s32 RangeEnd;
    bool Loop;
    f32 Start;
    f32 Length;
    f32 LastClock;
    f32 LocalTime;
    f32 Scale;
    const SLibraryAnimationClips* Clips;
    s32 CurrentClip;
    bool EndReached;
    bool Started;
};

} // namespace collada
} // namespace zoz
