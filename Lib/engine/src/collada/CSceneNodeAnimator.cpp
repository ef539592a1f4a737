/*
 * Plays keyed animation into values owned by other objects: addAnimationTrack collects tracks with
 * null targets, the base class's forceBind supplies the pointers through setTarget, and evaluate
 * runs each track that has one. Both computeAnimationValues and applyAnimationValues end in
 * evaluate, which advances the timeline first and then uses one local time for all tracks. Tracks
 * are held by reference, while targets are borrowed and have to be unbound before their owners go.
 */
#include "CSceneNodeAnimator.h"

#include "CAnimationTrack.h"
#include "CTimelineController.h"
#include "SColladaRecords.h"

namespace zoz {
namespace collada {

namespace {

/// last - first, held to the range of s32: key times of a file may lie
/// further apart than a 32-bit difference reaches.
s32 span(s32 first, s32 last)
{
    const s64 d = (s64)last - (s64)first;
    // First -2000000000 and last 2000000000 give d = 4000000000, which is held to 2147483647.
    return d > 0x7fffffff ? 0x7fffffff : d < -0x7fffffff - 1 ? -0x7fffffff - 1 : (s32)d;
}

} // namespace

CSceneNodeAnimator::CSceneNodeAnimator(const CColladaDatabase& database, const SLibraryAnimationClips* clips)
    : IObject(database), BlendWeight(1.f), SharedKeyCursor(false), RangeStart(0), RangeEnd(0), Clips(clips)
{
    const SCollada* doc = Database.getDocument();
    SharedKeyCursor = doc && doc->SharedKeys != 0;
    CTimelineController* timeline = new CTimelineController();
    setTimelineCtrl(timeline);
    timeline->drop();
    if (Clips && Clips->Clips.size() > 0) {
        // The library has to be set before setClip, which reads the clip's start and end from it;
        // without one, clip 0 would be the empty range 0 to 0.
        timeline->setClipLibrary(Clips);
        timeline->setClip(0);
    } else {
        timeline->setRange(RangeStart, RangeEnd);
    }
}

CSceneNodeAnimator::~CSceneNodeAnimator() { removeAnimationTracks(); }

void CSceneNodeAnimator::addAnimationTrack(CAnimationTrack* track)
{
    if (!track)
        return;
    track->grab();
    Bindings.push_back({track, nullptr, 0});
    s32 count = 0;
    const s32* times = track->getAnimation() ? keyTimes(*track->getAnimation(), count) : nullptr;
    if (times && count > 0) {
        const s32 first = times[0], last = times[count - 1];
        // The new binding is already counted, so size 1 means the first track. Keys 100..500 and
        // then 0..300 give the range 0..500, but Length stays 400, the longest single track.
        if (Bindings.size() == 1) {
            RangeStart = first;
            RangeEnd = last;
            Length = span(first, last);
        } else {
            RangeStart = first < RangeStart ? first : RangeStart;
            RangeEnd = last > RangeEnd ? last : RangeEnd;
            Length = span(first, last) > Length ? span(first, last) : Length;
        }
    }
    // With a clip library the controller keeps its clip's range and ignores these bounds; either
    // way it jumps to the range's start, so adding a track rewinds playback.
    if (scene::ITimelineController* timeline = getTimelineCtrl())
        timeline->setRange(RangeStart, RangeEnd);
}

void CSceneNodeAnimator::removeAnimationTracks()
{
    for (u32 i = 0; i < Bindings.size(); ++i)
        Bindings[i].Track->drop();
    Bindings.clear();
}

void CSceneNodeAnimator::animateNode(scene::ISceneNode* node, u32 timeMs)
{
    (void)node;
    applyAnimationValues(timeMs);
}

void CSceneNodeAnimator::updateTime(u32 timeMs)
{
    if (runs())
        ISceneNodeAnimator::updateTime(timeMs);
}

void CSceneNodeAnimator::computeAnimationValues(u32 timeMs) { evaluate(timeMs, false); }
void CSceneNodeAnimator::applyAnimationValues(u32 timeMs) { evaluate(timeMs, true); }

void CSceneNodeAnimator::evaluate(u32 timeMs, bool apply)
{
    if (!runs())
        return;
    ISceneNodeAnimator::updateTime(timeMs);
    // Read after updateTime so that the values belong to this frame. Without a timeline the clock
    // wraps at Length: 2500 ms with a Length of 1000 gives 500, and a Length of 0 gives 0 instead
    // of a division by zero.
    const scene::ITimelineController* timeline = getTimelineCtrl();
    s32 t;
    if (timeline)
        t = timeline->getCurrentTime();
    else
        t = Length > 0 ? (s32)(timeMs % (u32)Length) : 0;
    const bool interpolate = EvaluationMode != 1;
    for (u32 i = 0; i < Bindings.size(); ++i) {
        SBinding& b = Bindings[i];
        if (!b.Target)
            continue;
        s32& cursor = SharedKeyCursor ? Bindings[0].KeyCursor : b.KeyCursor;
        if (BlendWeight == 1.f) {
            if (apply)
                b.Track->applyValue(t, b.Target, cursor, interpolate);
            else
                b.Track->getValue(t, b.Target, cursor, interpolate);
        } else {
            if (apply)
                b.Track->applyValue(t, b.Target, cursor, BlendWeight, interpolate);
            else
                b.Track->getValue(t, b.Target, cursor, BlendWeight, interpolate);
        }
    }
}

const SChannel* CSceneNodeAnimator::getAnimationTrack(s32 i) const
{
    // The first channel alone stands for the track when names and types are matched. The index has
    // to lie in 0 to getTargetCount() - 1.
    const SAnimation* a = Bindings[(u32)i].Track->getAnimation();
    return a && a->ChannelCount > 0 ? a->Channels.get() : nullptr;
}

IAnimationTrackEx* CSceneNodeAnimator::getAnimationTrackEx(s32 i) const
{
    return Bindings[(u32)i].Track->getAnimationTrackEx();
}

const c8* CSceneNodeAnimator::getBindURI(s32 i) const
{
    const SChannel* channel = getAnimationTrack(i);
    return channel ? channel->Target.c_str() : nullptr;
}

s32 CSceneNodeAnimator::getTargetSize(s32 i) const { return Bindings[(u32)i].Track->getValueSize(); }

s32 CSceneNodeAnimator::getTargetsSize() const
{
    s32 sum = 0;
    for (u32 i = 0; i < Bindings.size(); ++i)
        sum += Bindings[i].Track->getValueSize();
    return sum;
}

} // namespace collada
} // namespace zoz
