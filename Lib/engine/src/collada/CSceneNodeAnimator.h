#pragma once

// The animator of a binary Collada file: one track per animation record,
// each bound to the value it writes, evaluated every frame at the time of
// its clip timeline.

#include "CColladaDatabase.h"
#include "IColladaSceneNodeAnimator.h"
#include "zozArray.h"

namespace zoz {
namespace collada {

class CAnimationTrack;
struct SLibraryAnimationClips;

class CSceneNodeAnimator : public ISceneNodeAnimator, public IObject {
public:
    CSceneNodeAnimator(const CColladaDatabase& database, const SLibraryAnimationClips* clips);
    ~CSceneNodeAnimator() override;

    void animateNode(scene::ISceneNode* node, u32 timeMs) override;
    void updateTime(u32 timeMs) override;
    void computeAnimationValues(u32 timeMs) override;
    void applyAnimationValues(u32 timeMs) override;

    const SChannel* getAnimationTrack(s32 i) const override;
    IAnimationTrackEx* getAnimationTrackEx(s32 i) const override;
    using ISceneNodeAnimator::setTarget;
    void setTarget(s32 i, void* target) override { Bindings[(u32)i].Target = target; }
    const c8* getBindURI(s32 i) const override;
    s32 getTargetCount() const override { return (s32)Bindings.size(); }
    s32 getTargetSize(s32 i) const override;
    s32 getTargetsSize() const override;

    /// Takes a reference on the track and binds it to nothing yet; the
    /// timeline is set to the range of all tracks.
    void addAnimationTrack(CAnimationTrack* track);
    /// Drops every track; range, length and timeline stay.
    void removeAnimationTracks();

    void* getTarget(s32 i) const { return Bindings[(u32)i].Target; }
    CAnimationTrack* getTrack(s32 i) const { return Bindings[(u32)i].Track; }
    s32 getRangeStart() const { return RangeStart; }
    s32 getRangeEnd() const { return RangeEnd; }
    f32 getBlendWeight() const { return BlendWeight; }

private:
    struct SBinding {
        CAnimationTrack* Track;
        void* Target;
        s32 KeyCursor;
    };

    /// An animator without tracks (a document with triggered events only)
    /// still advances its timeline to deliver its events.
    bool runs() const { return Bindings.size() != 0 || EventsManager != nullptr; }
    void evaluate(u32 timeMs, bool apply);

    f32 BlendWeight;
    bool SharedKeyCursor;
    s32 RangeStart;
    s32 RangeEnd;
    const SLibraryAnimationClips* Clips;
    core::array<SBinding> Bindings;
};

} // namespace collada
} // namespace zoz
