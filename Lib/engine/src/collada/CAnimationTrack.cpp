/*
 * Looks up the keys around a time and hands them to the virtual per-kind methods that compute or
 * write the value. Every timed call ends in pickKeys, which fills an SKeyPick; the track then
 * calls its two-key form with I, I + 1 and F, or its one-key form with I. The stateless and the
 * per-record class follow the same path and differ only in where the SAnimation comes from. When
 * no key is found, output, target and key index all stay as they were.
 */
#include "CAnimationTrack.h"

#include "SColladaRecords.h"

#include <cstring>

namespace zoz {
namespace collada {

// Binary search, so the key times must be in ascending order. With keys 0, 100, 200 and t = 150,
// the search ends at hi = 1, giving I = 1 and F = 50 / 100 = 0.5.
bool pickKeys(const SSampler& sampler, s32 t, bool interpolate, SKeyPick& pick)
{
    const SSource* input = sampler.Input.get();
    if (!input || input->Count <= 0)
        return false;
    const s32* k = reinterpret_cast<const s32*>(input->Data.get());
    const s32 last = input->Count - 1;
    // The last key at or before t, never below the first nor past the last;
    // the search starts at key 1 so that a time before key 0 still gives 0.
    s32 hi = last;
    if (last >= 1) {
        s32 lo = 1;
        while (lo <= hi) {
            const s32 mid = (lo + hi) / 2;
            if (t < k[mid])
                hi = mid - 1;
            else
                lo = mid + 1;
        }
    }
    pick.I = hi;
    // One key is enough on an exact hit, at or after the last key, or when blending is off by
    // argument or by Interpolation 0. Excluding the last key also keeps hi + 1 inside the array.
    pick.Between = !(t == k[hi] || hi == last || !interpolate || sampler.Interpolation == 0);
    pick.F = 0.f;
    if (pick.Between) {
        // Subtracts in 64 bits because the distance between two s32 times can overflow 32 bits.
        f32 f = (f32)((s64)t - k[hi]) / (f32)((s64)k[hi + 1] - k[hi]);
        // A time before key 0 gives a negative factor, or minus infinity if the first two keys
        // share a time; both become 0, so key 0's value holds. Rounding to f32 can lift a factor
        // just below 1 up to 1.
        if (!(f >= 0.f))
            f = 0.f;
        else if (f >= 1.f)
            f = 1.f;
        pick.F = f;
    }
    return true;
}

bool pickKeys(const SAnimation& anim, s32 t, bool interpolate, SKeyPick& pick)
{
    const SSampler* sampler = anim.SamplerCount > 0 ? anim.Samplers.get() : nullptr;
    return sampler && pickKeys(*sampler, t, interpolate, pick);
}

// The count is set to 0 first, so a caller can loop over it without testing the pointer.
const s32* keyTimes(const SAnimation& anim, s32& count)
{
    count = 0;
    const SSampler* sampler = anim.SamplerCount > 0 ? anim.Samplers.get() : nullptr;
    const SSource* input = sampler ? sampler->Input.get() : nullptr;
    if (!input || input->Count <= 0)
        return nullptr;
    count = input->Count;
    return reinterpret_cast<const s32*>(input->Data.get());
}

const u8* keyValues(const SAnimation& anim)
{
    const SSampler* sampler = anim.SamplerCount > 0 ? anim.Samplers.get() : nullptr;
    const SSource* output = sampler ? sampler->Output.get() : nullptr;
    return output ? output->Data.get() : nullptr;
}

// ---- stateless ----

void CAnimationTrackEx::getValue(const SAnimation& anim, s32 t, void* out, bool interpolate) const
{
    // Only a throwaway for the index. It has to be an s32 variable: a literal cannot bind to s32&
    // and would select the overload taking a weight.
    s32 keyIndex;
    getValue(anim, t, out, keyIndex, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& anim, s32 t, void* target, bool interpolate) const
{
    s32 keyIndex;
    applyValue(anim, t, target, keyIndex, interpolate);
}

// keyIndex is written only on success, so a caller that reads it must initialize it.
void CAnimationTrackEx::getValue(const SAnimation& anim, s32 t, void* out, s32& keyIndex, bool interpolate) const
{
    SKeyPick p;
    if (!pickKeys(anim, t, interpolate, p))
        return;
    if (p.Between)
        getKeyBasedValue(anim, p.I, p.I + 1, p.F, out);
    else
        getKeyBasedValue(anim, p.I, out);
    keyIndex = p.I;
}

void CAnimationTrackEx::applyValue(const SAnimation& anim, s32 t, void* target, s32& keyIndex, bool interpolate) const
{
    SKeyPick p;
    if (!pickKeys(anim, t, interpolate, p))
        return;
    if (p.Between)
        applyKeyBasedValue(anim, p.I, p.I + 1, p.F, target);
    else
        applyKeyBasedValue(anim, p.I, target);
    keyIndex = p.I;
}

void CAnimationTrackEx::getValue(const SAnimation& anim, s32 t, void* out, f32 w, bool interpolate) const
{
    s32 keyIndex;
    getValue(anim, t, out, keyIndex, w, interpolate);
}

// The weighted key methods do nothing unless a kind overrides them, yet keyIndex is still set.
void CAnimationTrackEx::getValue(const SAnimation& anim, s32 t, void* out, s32& keyIndex, f32 w, bool interpolate) const
{
    SKeyPick p;
    if (!pickKeys(anim, t, interpolate, p))
        return;
    if (p.Between)
        getKeyBasedValue(anim, p.I, p.I + 1, p.F, out, w);
    else
        getKeyBasedValue(anim, p.I, out, w);
    keyIndex = p.I;
}

void CAnimationTrackEx::applyValue(const SAnimation& anim, s32 t, void* target, f32 w, bool interpolate) const
{
    s32 keyIndex;
    applyValue(anim, t, target, keyIndex, w, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& anim, s32 t, void* target, s32& keyIndex, f32 w,
                                   bool interpolate) const
{
    SKeyPick p;
    if (!pickKeys(anim, t, interpolate, p))
        return;
    if (p.Between)
        applyKeyBasedValue(anim, p.I, p.I + 1, p.F, target, w);
    else
        applyKeyBasedValue(anim, p.I, target, w);
    keyIndex = p.I;
}

// Copies raw bytes, which suits targets laid out exactly like the value; other kinds must override
// this.
void CAnimationTrackEx::retrieveValue(const void* target, void* out) const
{
    std::memcpy(out, target, (size_t)getValueSize());
}

// ---- per animation ----

void CAnimationTrack::getValue(s32 t, void* out, bool interpolate) const
{
    s32 keyIndex;
    getValue(t, out, keyIndex, interpolate);
}

void CAnimationTrack::applyValue(s32 t, void* target, bool interpolate) const
{
    s32 keyIndex;
    applyValue(t, target, keyIndex, interpolate);
}

void CAnimationTrack::getValue(s32 t, void* out, s32& keyIndex, bool interpolate) const
{
    SKeyPick p;
    // The null test comes first because pickKeys takes the record by reference.
    if (!Animation || !pickKeys(*Animation, t, interpolate, p))
        return;
    if (p.Between)
        getKeyBasedValue(p.I, p.I + 1, p.F, out);
    else
        getKeyBasedValue(p.I, out);
    keyIndex = p.I;
}

void CAnimationTrack::applyValue(s32 t, void* target, s32& keyIndex, bool interpolate) const
{
    SKeyPick p;
    if (!Animation || !pickKeys(*Animation, t, interpolate, p))
        return;
    if (p.Between)
        applyKeyBasedValue(p.I, p.I + 1, p.F, target);
    else
        applyKeyBasedValue(p.I, target);
    keyIndex = p.I;
}

void CAnimationTrack::getValue(s32 t, void* out, f32 w, bool interpolate) const
{
    s32 keyIndex;
    getValue(t, out, keyIndex, w, interpolate);
}

void CAnimationTrack::applyValue(s32 t, void* target, f32 w, bool interpolate) const
{
    s32 keyIndex;
    applyValue(t, target, keyIndex, w, interpolate);
}

void CAnimationTrack::getValue(s32 t, void* out, s32& keyIndex, f32 w, bool interpolate) const
{
    SKeyPick p;
    if (!Animation || !pickKeys(*Animation, t, interpolate, p))
        return;
    if (p.Between)
        getKeyBasedValue(p.I, p.I + 1, p.F, out, w);
    else
        getKeyBasedValue(p.I, out, w);
    keyIndex = p.I;
}

void CAnimationTrack::applyValue(s32 t, void* target, s32& keyIndex, f32 w, bool interpolate) const
{
    SKeyPick p;
    if (!Animation || !pickKeys(*Animation, t, interpolate, p))
        return;
    if (p.Between)
        applyKeyBasedValue(p.I, p.I + 1, p.F, target, w);
    else
        applyKeyBasedValue(p.I, target, w);
    keyIndex = p.I;
}

} // namespace collada
} // namespace zoz
