#pragma once

// Animation tracks: turn one animation record's keys into values at a time in
// milliseconds, and write them into the animated thing. Two forms compute the
// same values: reference-counted tracks that hold their record, and shared
// stateless tracks that take the record as an argument.

#include "IReferenceCounted.h"
#include "zozTypes.h"

namespace zoz {
namespace collada {

struct SAnimation;
struct SSampler;

/// The keys found for a time: key I alone, or keys I and I + 1 at factor F.
struct SKeyPick {
    s32 I = 0;
    bool Between = false;
    f32 F = 0.f;
};

/// Searches the sampler's key times for t. False when the sampler has no keys
/// (nothing is then written by any track).
bool pickKeys(const SSampler& sampler, s32 t, bool interpolate, SKeyPick& pick);
/// The same over the record's first sampler.
bool pickKeys(const SAnimation& anim, s32 t, bool interpolate, SKeyPick& pick);
/// The key times of the first sampler, or null; count receives their number.
const s32* keyTimes(const SAnimation& anim, s32& count);
/// The key values of the first sampler, or null.
const u8* keyValues(const SAnimation& anim);

/// Bytes of one key element of a channel type (per sampler for the texture
/// transform), or 0 when the type has no track.
s32 keyElementSize(s32 channelType);

/// A shared track of one kind; holds nothing and samples the record it is given.
class IAnimationTrackEx {
public:
    virtual s32 getValueSize() const = 0;
    virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const = 0;
    virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const = 0;
    virtual void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const = 0;
    virtual void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const = 0;
    virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const = 0;
    virtual void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out, f32 w) const = 0;
    virtual void getKeyBasedValue(const SAnimation& anim, s32 i, void* out, f32 w) const = 0;
    virtual void applyKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* target) const = 0;
    virtual void applyKeyBasedValue(const SAnimation& anim, s32 i, void* target) const = 0;
    virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target, f32 w) const = 0;
    virtual void applyKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* target, f32 w) const = 0;
    virtual void applyKeyBasedValue(const SAnimation& anim, s32 i, void* target, f32 w) const = 0;
    virtual void getValue(const SAnimation& anim, s32 t, void* out, bool interpolate) const = 0;
    virtual void applyValue(const SAnimation& anim, s32 t, void* target, bool interpolate) const = 0;
    virtual void getValue(const SAnimation& anim, s32 t, void* out, s32& keyIndex, bool interpolate) const = 0;
    virtual void applyValue(const SAnimation& anim, s32 t, void* target, s32& keyIndex, bool interpolate) const = 0;
    /// Writes one computed value into a target.
    virtual void applyValue(const void* value, void* target) const = 0;
    virtual void getValue(const SAnimation& anim, s32 t, void* out, f32 w, bool interpolate) const = 0;
    virtual void getValue(const SAnimation& anim, s32 t, void* out, s32& keyIndex, f32 w, bool interpolate) const = 0;
    virtual void applyValue(const SAnimation& anim, s32 t, void* target, f32 w, bool interpolate) const = 0;
    virtual void applyValue(const SAnimation& anim, s32 t, void* target, s32& keyIndex, f32 w, bool interpolate) const = 0;
    /// Reads a target's current value into a value buffer.
    virtual void retrieveValue(const void* target, void* out) const = 0;

protected:
    ~IAnimationTrackEx() = default;
};

/// The time-based operations shared by every kind, and the defaults of the
/// others: apply forms that get into the target, weighted forms that do nothing.
class CAnimationTrackEx : public IAnimationTrackEx {
public:
    using IAnimationTrackEx::applyBlendedValue;
    using IAnimationTrackEx::applyKeyBasedValue;
    using IAnimationTrackEx::getBlendedValue;
    using IAnimationTrackEx::getKeyBasedValue;
    using IAnimationTrackEx::getValue;
    using IAnimationTrackEx::applyValue;
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override
    {
        getBlendedValue(values, weights, count, target);
    }
    void getBlendedValue(const void*, const f32*, s32, void*, f32) const override {}
    void getKeyBasedValue(const SAnimation&, s32, s32, f32, void*, f32) const override {}
    void getKeyBasedValue(const SAnimation&, s32, void*, f32) const override {}
    void applyKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* target) const override
    {
        getKeyBasedValue(anim, i, j, f, target);
    }
    void applyKeyBasedValue(const SAnimation& anim, s32 i, void* target) const override
    {
        getKeyBasedValue(anim, i, target);
    }
    void applyBlendedValue(const void*, const f32*, s32, void*, f32) const override {}
    void applyKeyBasedValue(const SAnimation&, s32, s32, f32, void*, f32) const override {}
    void applyKeyBasedValue(const SAnimation&, s32, void*, f32) const override {}

    void getValue(const SAnimation& anim, s32 t, void* out, bool interpolate) const override;
    void applyValue(const SAnimation& anim, s32 t, void* target, bool interpolate) const override;
    void getValue(const SAnimation& anim, s32 t, void* out, s32& keyIndex, bool interpolate) const override;
    void applyValue(const SAnimation& anim, s32 t, void* target, s32& keyIndex, bool interpolate) const override;
    void getValue(const SAnimation& anim, s32 t, void* out, f32 w, bool interpolate) const override;
    void getValue(const SAnimation& anim, s32 t, void* out, s32& keyIndex, f32 w, bool interpolate) const override;
    void applyValue(const SAnimation& anim, s32 t, void* target, f32 w, bool interpolate) const override;
    void applyValue(const SAnimation& anim, s32 t, void* target, s32& keyIndex, f32 w, bool interpolate) const override;
    void retrieveValue(const void* target, void* out) const override;

protected:
    ~CAnimationTrackEx() = default;
};

/// A track over one animation record, held by the animators that play it.
/// The record belongs to its resource file, which must outlive the track.
class CAnimationTrack : public virtual IReferenceCounted {
public:
    explicit CAnimationTrack(const SAnimation* animation) : Animation(animation) {}

    const SAnimation* getAnimation() const { return Animation; }

    virtual s32 getValueSize() const = 0;
    virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const = 0;
    virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
    {
        getBlendedValue(values, weights, count, target);
    }
    virtual void getKeyBasedValue(s32 i, s32 j, f32 f, void* out) const = 0;
    virtual void applyKeyBasedValue(s32 i, s32 j, f32 f, void* target) const { getKeyBasedValue(i, j, f, target); }
    virtual void getKeyBasedValue(s32 i, void* out) const = 0;
    virtual void applyKeyBasedValue(s32 i, void* target) const { getKeyBasedValue(i, target); }
    virtual void getBlendedValue(const void*, const f32*, s32, void*, f32) const {}
    virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target, f32 w) const
    {
        getBlendedValue(values, weights, count, target, w);
    }
    virtual void getKeyBasedValue(s32, s32, f32, void*, f32) const {}
    virtual void applyKeyBasedValue(s32, s32, f32, void*, f32) const {}
    virtual void getKeyBasedValue(s32, void*, f32) const {}
    virtual void applyKeyBasedValue(s32, void*, f32) const {}
    /// The shared track of this kind, or null.
    virtual IAnimationTrackEx* getAnimationTrackEx() const = 0;
    virtual void getValue(s32 t, void* out, bool interpolate) const;
    virtual void applyValue(s32 t, void* target, bool interpolate) const;
    virtual void getValue(s32 t, void* out, s32& keyIndex, bool interpolate) const;
    virtual void applyValue(s32 t, void* target, s32& keyIndex, bool interpolate) const;
    virtual void getValue(s32 t, void* out, f32 w, bool interpolate) const;
    virtual void applyValue(s32 t, void* target, f32 w, bool interpolate) const;
    virtual void getValue(s32 t, void* out, s32& keyIndex, f32 w, bool interpolate) const;
    virtual void applyValue(s32 t, void* target, s32& keyIndex, f32 w, bool interpolate) const;

protected:
    const SAnimation* Animation;
};

} // namespace collada
} // namespace zoz
