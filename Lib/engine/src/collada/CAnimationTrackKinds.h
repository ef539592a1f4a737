#pragma once

// The track kinds: what a channel's keys hold, how they interpolate and blend,
// and what they are written into. Each kind has one shared stateless instance
// and a reference-counted form over one record that computes the same values.

#include "CAnimationTrack.h"

namespace zoz {
namespace collada {
namespace animation_track {

/// A vector of three floats: positions, scales and particle vectors.
class CVectorKindEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override { return 12; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out, f32 w) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out, f32 w) const override;
    void applyValue(const void* value, void* target) const override;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;
};

class CPositionEx : public CVectorKindEx {
public:
    static CPositionEx s_Instance;
};

class CVector3dEx : public CVectorKindEx {
public:
    static CVector3dEx s_Instance;
};

/// One component of a position or scale vector: keys are single floats and
/// only that component is written; the rest of the vector is kept.
class CComponentEx : public CVectorKindEx {
public:
    explicit CComponentEx(s32 component) : Component(component) {}
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out, f32 w) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out, f32 w) const override;

private:
    s32 Component;
};

class CPositionXEx : public CComponentEx {
public:
    CPositionXEx() : CComponentEx(0) {}
    static CPositionXEx s_Instance;
};

class CPositionYEx : public CComponentEx {
public:
    CPositionYEx() : CComponentEx(1) {}
    static CPositionYEx s_Instance;
};

class CPositionZEx : public CComponentEx {
public:
    CPositionZEx() : CComponentEx(2) {}
    static CPositionZEx s_Instance;
};

/// Rotations as quaternions (x, y, z, w), interpolated spherically.
class CQuaternionEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override { return 16; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out, f32 w) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out, f32 w) const override;
    void applyValue(const void* value, void* target) const override;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;
    static CQuaternionEx s_Instance;
};

/// Keys are angles in radians about the axis of the rotation already held.
class CQuaternionAngleEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override { return 16; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    void applyValue(const void* value, void* target) const override;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;
    static CQuaternionAngleEx s_Instance;
};

/// A single float: morph weights and particle parameters.
class CScalarKindEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override { return 4; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    void applyValue(const void* value, void* target) const override;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;
};

class CWeightEx : public CScalarKindEx {
public:
    static CWeightEx s_Instance;
};

class CFloatEx : public CScalarKindEx {
public:
    static CFloatEx s_Instance;
};

/// A light's floating-point colour from three-byte keys; alpha is kept.
class CLightColorEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override { return 16; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    void applyValue(const void* value, void* target) const override;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;
    static CLightColorEx s_Instance;
};

/// A scene node's visibility: values are 32-bit flags, the apply target is
/// the node (scene::ISceneNode*).
class CVisibilityEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override { return 4; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    void applyKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* target) const override;
    void applyKeyBasedValue(const SAnimation& anim, s32 i, void* target) const override;
    void applyValue(const void* value, void* target) const override;
    void retrieveValue(const void* target, void* out) const override;
    using CAnimationTrackEx::applyBlendedValue;
    using CAnimationTrackEx::applyKeyBasedValue;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;
    static CVisibilityEx s_Instance;
};

/// The reference-counted form of a kind: every key and blend operation is the
/// shared instance's, over this track's record.
template <class Ex>
class TTrack : public CAnimationTrack {
public:
    explicit TTrack(const SAnimation* animation) : CAnimationTrack(animation) {}

    s32 getValueSize() const override { return Ex::s_Instance.getValueSize(); }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override
    {
        Ex::s_Instance.getBlendedValue(values, weights, count, out);
    }
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override
    {
        Ex::s_Instance.applyBlendedValue(values, weights, count, target);
    }
    void getKeyBasedValue(s32 i, s32 j, f32 f, void* out) const override
    {
        Ex::s_Instance.getKeyBasedValue(*Animation, i, j, f, out);
    }
    void applyKeyBasedValue(s32 i, s32 j, f32 f, void* target) const override
    {
        Ex::s_Instance.applyKeyBasedValue(*Animation, i, j, f, target);
    }
    void getKeyBasedValue(s32 i, void* out) const override { Ex::s_Instance.getKeyBasedValue(*Animation, i, out); }
    void applyKeyBasedValue(s32 i, void* target) const override
    {
        Ex::s_Instance.applyKeyBasedValue(*Animation, i, target);
    }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const override
    {
        Ex::s_Instance.getBlendedValue(values, weights, count, out, w);
    }
    void getKeyBasedValue(s32 i, s32 j, f32 f, void* out, f32 w) const override
    {
        Ex::s_Instance.getKeyBasedValue(*Animation, i, j, f, out, w);
    }
    void getKeyBasedValue(s32 i, void* out, f32 w) const override
    {
        Ex::s_Instance.getKeyBasedValue(*Animation, i, out, w);
    }
    IAnimationTrackEx* getAnimationTrackEx() const override { return &Ex::s_Instance; }
    using CAnimationTrack::applyKeyBasedValue;
    using CAnimationTrack::getBlendedValue;
    using CAnimationTrack::getKeyBasedValue;
};

class CPosition : public TTrack<CPositionEx> {
    using TTrack::TTrack;
};
class CPositionX : public TTrack<CPositionXEx> {
    using TTrack::TTrack;
};
class CPositionY : public TTrack<CPositionYEx> {
    using TTrack::TTrack;
};
class CPositionZ : public TTrack<CPositionZEx> {
    using TTrack::TTrack;
};
class CQuaternion : public TTrack<CQuaternionEx> {
    using TTrack::TTrack;
};
class CVector3d : public TTrack<CVector3dEx> {
    using TTrack::TTrack;
};
class CWeight : public TTrack<CWeightEx> {
    using TTrack::TTrack;
};
class CFloat : public TTrack<CFloatEx> {
    using TTrack::TTrack;
};
class CLightColor : public TTrack<CLightColorEx> {
    using TTrack::TTrack;
};
class CVisibility : public TTrack<CVisibilityEx> {
    using TTrack::TTrack;
};

/// The angle kind also mixes by weight, towards a rotation about Y, and
/// blends with a weight.
class CQuaternionAngle : public TTrack<CQuaternionAngleEx> {
public:
    using TTrack::TTrack;
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const override;
    void getKeyBasedValue(s32 i, s32 j, f32 f, void* out, f32 w) const override;
    void getKeyBasedValue(s32 i, void* out, f32 w) const override;
    using TTrack::getBlendedValue;
    using TTrack::getKeyBasedValue;
};

/// The stateless kind of a channel type, or null.
IAnimationTrackEx* trackExForType(s32 type);
/// A new per-animation track for the record's first channel, or null.
CAnimationTrack* createTrack(const SAnimation* animation);

} // namespace animation_track
} // namespace collada
} // namespace zoz
