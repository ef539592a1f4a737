#pragma once

// The track kinds: what a channel's keys hold, how they interpolate and blend,
// and what they are written into. Each kind has one shared stateless instance
// and a reference-counted form over one record that computes the same values.

#include "CAnimationTrack.h"
#include "SColor.h"

namespace zoz {
namespace video {
class SMaterial;
}
} // namespace zoz

namespace zoz {
namespace collada {
class CResFile;
struct SImage;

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
template <class Ex, Ex* Shared = &Ex::s_Instance>
class TTrack : public CAnimationTrack {
public:
    explicit TTrack(const SAnimation* animation) : CAnimationTrack(animation) {}

    s32 getValueSize() const override { return Shared->getValueSize(); }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override
    {
        Shared->getBlendedValue(values, weights, count, out);
    }
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override
    {
        Shared->applyBlendedValue(values, weights, count, target);
    }
    void getKeyBasedValue(s32 i, s32 j, f32 f, void* out) const override
    {
        Shared->getKeyBasedValue(*Animation, i, j, f, out);
    }
    void applyKeyBasedValue(s32 i, s32 j, f32 f, void* target) const override
    {
        Shared->applyKeyBasedValue(*Animation, i, j, f, target);
    }
    void getKeyBasedValue(s32 i, void* out) const override { Shared->getKeyBasedValue(*Animation, i, out); }
    void applyKeyBasedValue(s32 i, void* target) const override
    {
        Shared->applyKeyBasedValue(*Animation, i, target);
    }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const override
    {
        Shared->getBlendedValue(values, weights, count, out, w);
    }
    void getKeyBasedValue(s32 i, s32 j, f32 f, void* out, f32 w) const override
    {
        Shared->getKeyBasedValue(*Animation, i, j, f, out, w);
    }
    void getKeyBasedValue(s32 i, void* out, f32 w) const override
    {
        Shared->getKeyBasedValue(*Animation, i, out, w);
    }
    IAnimationTrackEx* getAnimationTrackEx() const override { return Shared; }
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

/// A material's diffuse alpha from float keys (1 opaque); the value is the
/// engine material itself (video::SMaterial).
class CTransparencyEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override;
    void getBlendedValue(const void*, const f32*, s32, void*) const override {}
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    /// Copies a whole material by assignment, so texture references are counted.
    void applyValue(const void* value, void* target) const override;
    void retrieveValue(const void* target, void* out) const override;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;
    static CTransparencyEx Instance;
};

class CTransparency : public TTrack<CTransparencyEx, &CTransparencyEx::Instance> {
    using TTrack::TTrack;
};

/// A material's first texture matrix from one channel per component (offset
/// U, offset V, rotation, scale U, scale V), each with its own sampler. Values
/// are those five floats; the target is the engine material.
class CTextureTransformEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override { return 20; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override;
    void getKeyBasedValue(const SAnimation&, s32, s32, f32, void*) const override {}
    void getKeyBasedValue(const SAnimation&, s32, void*) const override {}
    void applyKeyBasedValue(const SAnimation&, s32, s32, f32, void*) const override {}
    void applyKeyBasedValue(const SAnimation&, s32, void*) const override {}
    void getValue(const SAnimation&, s32, void*, bool) const override {}
    void applyValue(const SAnimation&, s32, void*, bool) const override {}
    /// The five components at time t, each channel searching its own keys.
    void getValue(const SAnimation& anim, s32 t, void* out, s32& keyIndex, bool interpolate) const override;
    void applyValue(const SAnimation&, s32, void*, s32&, bool) const override {}
    /// Builds the texture matrix from five components into the material.
    void applyValue(const void* value, void* target) const override;
    void retrieveValue(const void*, void*) const override {}
    using CAnimationTrackEx::applyBlendedValue;
    using CAnimationTrackEx::applyKeyBasedValue;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;
    using CAnimationTrackEx::getValue;
    static CTextureTransformEx s_Instance;
};

class CTextureTransform : public TTrack<CTextureTransformEx> {
public:
    using TTrack::TTrack;
    void getValue(s32, void*, bool) const override {}
    void applyValue(s32, void*, bool) const override {}
    void getValue(s32, void*, s32&, bool) const override {}
    void applyValue(s32 t, void* target, s32& keyIndex, bool interpolate) const override;
    using TTrack::applyValue;
    using TTrack::getValue;
};

/// The frames of an animated image: keys are the frame textures
/// (video::ITexture*, kept by the resource file beside the image record);
/// the value is the image object's current-texture slot.
class CImageFileList : public CAnimationTrack {
public:
    CImageFileList(const SAnimation* animation, const CResFile* file, const SImage* image);

    s32 getValueSize() const override { return (s32)sizeof(void*); }
    void getBlendedValue(const void*, const f32*, s32, void*) const override {}
    void getKeyBasedValue(s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(s32 i, void* out) const override;
    IAnimationTrackEx* getAnimationTrackEx() const override { return nullptr; }
    /// The frame at t within the cycle (t modulo the last key time); nothing
    /// is written for a cycle of length 0.
    virtual void getValue(s32 t, void* out) const;
    virtual void getValue(s32 t, void* out, s32& keyIndex) const;
    using CAnimationTrack::getKeyBasedValue;
    using CAnimationTrack::getValue;

    s32 getCycleLength() const { return CycleLength; }

private:
    const CResFile* File;
    const SImage* Image;
    s32 CycleLength;
};

/// How a colour is read from and written into one colour of a material; a
/// change sets the material's change marks and, for diffuse and ambient,
/// re-derives its colour-material flag.
struct CColorMaterialDiffuseApplyValueEx {
    static video::SColor get(const video::SMaterial& m);
    static void set(video::SMaterial& m, video::SColor c);
};
struct CColorMaterialAmbientApplyValueEx {
    static video::SColor get(const video::SMaterial& m);
    static void set(video::SMaterial& m, video::SColor c);
};
struct CColorMaterialSpecularApplyValueEx {
    static video::SColor get(const video::SMaterial& m);
    static void set(video::SMaterial& m, video::SColor c);
};
struct CColorMaterialEmissiveApplyValueEx {
    static video::SColor get(const video::SMaterial& m);
    static void set(video::SMaterial& m, video::SColor c);
};

/// Whole-colour keys (four bytes, red first) and single-byte component keys.
struct CColorSetComponent {
    static const s32 Component = -1;
};
struct CColorRedSetComponent {
    static const s32 Component = 0;
};
struct CColorGreenSetComponent {
    static const s32 Component = 1;
};
struct CColorBlueSetComponent {
    static const s32 Component = 2;
};
struct CColorAlphaSetComponent {
    static const s32 Component = 3;
};

/// A material colour kind: values are 4-byte colours, the target is the
/// engine material. Values start from the record's default colour.
template <class Apply, class Key>
class CColorCommonVirtualEx : public CAnimationTrackEx {
public:
    s32 getValueSize() const override { return 4; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const override;
    void getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const override;
    void applyKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* target) const override;
    void applyKeyBasedValue(const SAnimation& anim, s32 i, void* target) const override;
    void applyValue(const void* value, void* target) const override;
    /// Reads the material's own colour of this kind.
    void retrieveValue(const void* target, void* out) const override;
    using CAnimationTrackEx::applyBlendedValue;
    using CAnimationTrackEx::applyKeyBasedValue;
    using CAnimationTrackEx::applyValue;
    using CAnimationTrackEx::getBlendedValue;
    using CAnimationTrackEx::getKeyBasedValue;

    static CColorCommonVirtualEx* getInstance()
    {
        static CColorCommonVirtualEx instance;
        return &instance;
    }
};

template <class Apply, class Key>
class CColorCommonVirtual : public CAnimationTrack {
public:
    using Ex = CColorCommonVirtualEx<Apply, Key>;
    explicit CColorCommonVirtual(const SAnimation* animation) : CAnimationTrack(animation) {}
    s32 getValueSize() const override { return 4; }
    void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override
    {
        Ex::getInstance()->getBlendedValue(values, weights, count, out);
    }
    void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override
    {
        Ex::getInstance()->applyBlendedValue(values, weights, count, target);
    }
    void getKeyBasedValue(s32 i, s32 j, f32 f, void* out) const override
    {
        Ex::getInstance()->getKeyBasedValue(*Animation, i, j, f, out);
    }
    void getKeyBasedValue(s32 i, void* out) const override { Ex::getInstance()->getKeyBasedValue(*Animation, i, out); }
    void applyKeyBasedValue(s32 i, s32 j, f32 f, void* target) const override
    {
        Ex::getInstance()->applyKeyBasedValue(*Animation, i, j, f, target);
    }
    void applyKeyBasedValue(s32 i, void* target) const override
    {
        Ex::getInstance()->applyKeyBasedValue(*Animation, i, target);
    }
    IAnimationTrackEx* getAnimationTrackEx() const override { return Ex::getInstance(); }
    void applyValue(const void* value, void* target) const { Ex::getInstance()->applyValue(value, target); }
    using CAnimationTrack::applyBlendedValue;
    using CAnimationTrack::applyKeyBasedValue;
    using CAnimationTrack::applyValue;
    using CAnimationTrack::getBlendedValue;
    using CAnimationTrack::getKeyBasedValue;
};

/// The stateless kind of a channel type, or null.
IAnimationTrackEx* trackExForType(s32 type);
/// A new per-animation track for the record's first channel, or null.
CAnimationTrack* createTrack(const SAnimation* animation);

} // namespace animation_track
} // namespace collada
} // namespace zoz
