#include "CTimelineController.h"

#include "SColladaRecords.h"
#include "zozFloatCast.h"

#include <cmath>
#include <strings.h>

namespace zoz {
namespace collada {

namespace {
f32 seconds(s64 ms) { return (f32)ms / 1000.f; }
/// The span between two times of a file, which may exceed 32 bits.
f32 secondsBetween(s32 startMs, s32 endMs) { return seconds((s64)endMs - (s64)startMs); }
} // namespace

CTimelineController::CTimelineController()
    : RangeStart(0), RangeEnd(0), Loop(false), Start(0.f), Length(0.f), LastClock(0.f), LocalTime(0.f), Scale(1.f),
      Clips(nullptr), CurrentClip(0), EndReached(false), Started(false)
{
}

void CTimelineController::update(u32 timeMs)
{
    const f32 now = (f32)timeMs / 1000.f;
    const f32 end = seconds(RangeEnd);
    f32 elapsed = 0.f;
    if (!Started)
        Started = true;
    else
        elapsed = (now - LastClock) * Scale;
    LastClock = now;
    LocalTime += elapsed;
    if (LocalTime > end) {
        if (Loop) {
            LocalTime = Start + (Length == 0.f ? 0.f : std::fmod(LocalTime - end, Length));
            if (EndCallback)
                EndCallback(this, EndCallbackUserData);
        } else {
            LocalTime = end;
            if (!EndReached) {
                EndReached = true;
                if (EndCallback)
                    EndCallback(this, EndCallbackUserData);
            }
        }
    }
    // Read after the callback, which may have chosen another clip or time. A
    // playback scale far beyond any clip's speed can carry the time past the
    // int range: it stays at the range's end.
    CurrentTime = core::checkedFloatToInt<s32>(LocalTime * 1000.f);
}

void CTimelineController::jumpTo(s32 timeMs)
{
    CurrentTime = timeMs;
    LocalTime = seconds(timeMs);
    EndReached = false;
    Started = false;
}

void CTimelineController::setClip(s32 clipIndex)
{
    CurrentClip = clipIndex;
    EndReached = false;
    RangeStart = getCurrentClipStart();
    RangeEnd = getCurrentClipEnd();
    CurrentTime = RangeStart;
    Start = LocalTime = seconds(RangeStart);
    Length = secondsBetween(RangeStart, RangeEnd);
}

void CTimelineController::setClip(const char* clipName)
{
    const s32 index = getClipIndex(clipName);
    if (index >= 0)
        setClip(index);
}

s32 CTimelineController::getClipIndex(const char* clipName) const
{
    if (!Clips || !clipName)
        return -1;
    for (s32 i = 0; i < Clips->Clips.size(); ++i) {
        const c8* name = Clips->Clips[i].Name.c_str();
        if (name && strcasecmp(name, clipName) == 0)
            return i;
    }
    return -1;
}

s32 CTimelineController::getClipCount() const { return Clips ? Clips->Clips.size() : 0; }

// Indices outside the library give an empty range at 0 rather than reading
// past the clip records.
s32 CTimelineController::getClipStart(s32 clipIndex) const
{
    return clipIndex >= 0 && clipIndex < getClipCount() ? Clips->Clips[clipIndex].Start : 0;
}

s32 CTimelineController::getClipEnd(s32 clipIndex) const
{
    return clipIndex >= 0 && clipIndex < getClipCount() ? Clips->Clips[clipIndex].End : 0;
}

const char* CTimelineController::getClipName(s32 clipIndex) const
{
    return clipIndex >= 0 && clipIndex < getClipCount() ? Clips->Clips[clipIndex].Name.c_str() : nullptr;
}

void CTimelineController::setRange(s32 startMs, s32 endMs)
{
    if (!Clips) {
        RangeStart = startMs;
        RangeEnd = endMs;
        Start = seconds(startMs);
        Length = secondsBetween(startMs, endMs);
    }
    jumpTo(RangeStart);
}

} // namespace collada
} // namespace zoz
