/*
 * Turns the raw key data of an animation record into typed values and writes them into scene
 * objects. A numeric channel type selects the kind: trackExForType returns a shared instance,
 * while createTrack builds a track bound to one record that forwards most of its work to such an
 * instance. The caller supplies key indices and a fraction f, and the kind reads those keys,
 * interpolates, and writes through an untyped pointer whose layout depends on the kind. Blending
 * takes a packed array of such values with one weight each. Some kinds write only part of the
 * output or read it first, so it must already hold a meaningful value.
 */
#include "CAnimationTrackKinds.h"

#include "ISceneNode.h"
#include "SMaterial.h"
#include "matrix4.h"
#include "CResFileManager.h"
#include "SColladaRecords.h"
#include "quaternion.h"
#include "vector3d.h"

#include <cmath>
#include <cstring>

namespace zoz {
namespace collada {
namespace animation_track {

// TTrack takes the addresses of these objects as template arguments, which requires static
// storage, and trackExForType returns the same addresses. They are shared by all users, so a kind
// must not keep per-animation state in its members.
CPositionEx CPositionEx::s_Instance;
CVector3dEx CVector3dEx::s_Instance;
CPositionXEx CPositionXEx::s_Instance;
CPositionYEx CPositionYEx::s_Instance;
CPositionZEx CPositionZEx::s_Instance;
CQuaternionEx CQuaternionEx::s_Instance;
CQuaternionAngleEx CQuaternionAngleEx::s_Instance;
CWeightEx CWeightEx::s_Instance;
CFloatEx CFloatEx::s_Instance;
CLightColorEx CLightColorEx::s_Instance;
CVisibilityEx CVisibilityEx::s_Instance;
CTransparencyEx CTransparencyEx::Instance;
CTextureTransformEx CTextureTransformEx::s_Instance;

namespace {

// Key elements need not be aligned in the image, so they are read by copy.
f32 keyFloat(const SAnimation& anim, s32 i, s32 component = 0, s32 stride = 1)
{
    // Stride and component count floats, not bytes: key 2, component 1 of a three-float key is
    // float 2 * 3 + 1 = 7, at byte 28. Widening i to size_t before multiplying keeps a large index
    // from overflowing 32 bits.
    f32 v;
    std::memcpy(&v, keyValues(anim) + 4 * ((size_t)i * stride + component), 4);
    return v;
}

core::vector3df keyVector(const SAnimation& anim, s32 i)
{
    return core::vector3df(keyFloat(anim, i, 0, 3), keyFloat(anim, i, 1, 3), keyFloat(anim, i, 2, 3));
}

core::quaternion keyQuaternion(const SAnimation& anim, s32 i)
{
    return core::quaternion(keyFloat(anim, i, 0, 4), keyFloat(anim, i, 1, 4), keyFloat(anim, i, 2, 4),
                            keyFloat(anim, i, 3, 4));
}

// The index counts whole elements of T, so component c of the k-th four-float value is
// load<f32>(values, 4 * k + c). The copy also means p needs no particular alignment.
template <class T>
T load(const void* p, s32 index = 0)
{
    T v;
    std::memcpy(&v, static_cast<const u8*>(p) + sizeof(T) * (size_t)index, sizeof(T));
    return v;
}

template <class T>
void store(void* p, const T& v)
{
    std::memcpy(p, &v, sizeof(T));
}

// f is not clamped, so a fraction outside 0..1 extrapolates past the keys. At f = 0 the result is
// exactly a.
f32 lerp(f32 a, f32 b, f32 f) { return a + f * (b - a); }

// Here w is the share of the new value: 1 replaces out, 0 keeps it, and 0.25 keeps three quarters
// of it.
void mix(core::vector3df& out, const core::vector3df& v, f32 w) { out = v * w + out * (1.f - w); }

core::quaternion slerp(const core::quaternion& a, const core::quaternion& b, f32 t)
{
    core::quaternion q;
    q.slerp(a, b, t);
    return q;
}

// Weighted average of packed vectors, normalised by the sum of the weights, so they need not add
// up to one. A single value is returned whatever its weight, and count must be at least 1 because
// value 0 is read at once.
core::vector3df blendVectors(const void* values, const f32* weights, s32 count)
{
    core::vector3df acc = load<core::vector3df>(values, 0);
    if (count == 2) {
        const core::vector3df b = load<core::vector3df>(values, 1);
        // Testing for zero first returns an input unchanged and keeps the division below from
        // being 0 / 0. When both weights are zero, the second value is returned.
        if (weights[0] == 0.f)
            return b;
        if (weights[1] == 0.f)
            return acc;
        return acc + (b - acc) * (weights[1] / (weights[0] + weights[1]));
    }
    // Running average: each value pulls the result by its share of the weight seen so far. With
    // weights 1, 1, 2 the shares are 1/2 and then 2/4, giving (a + b + 2c) / 4. If the first
    // weight is zero, the next non-zero one has share 1 and replaces the starting value entirely.
    f32 sum = weights[0];
    for (s32 k = 1; k < count; ++k) {
        // Skipping zero weights also avoids 0 / 0 while the sum is still zero.
        if (weights[k] == 0.f)
            continue;
        sum += weights[k];
        acc += (load<core::vector3df>(values, k) - acc) * (weights[k] / sum);
    }
    return acc;
}

// Rotations are folded together by successive slerps, each using the new weight's share of the
// running sum. Unlike the vector average, the result for three or more rotations can depend on
// their order.
core::quaternion blendQuaternions(const void* values, const f32* weights, s32 count)
{
    const core::quaternion first = load<core::quaternion>(values, 0);
    if (count == 1)
        return first;
    if (count == 2) {
        const core::quaternion b = load<core::quaternion>(values, 1);
        if (weights[1] == 0.f)
            return first;
        // The exact tests against 1, here and below, rely on weights that sum to one: a weight of
        // 1 then means no other value contributes, and the slerps can be skipped.
        if (weights[1] == 1.f)
            return b;
        return slerp(first, b, weights[1] / (weights[0] + weights[1]));
    }
    // Start from the first value that counts, so a zero-weighted rotation never enters the chain
    // and the first divisor is not zero. If every weight is zero, the result is the identity
    // rotation.
    s32 k = 0;
    while (k < count && weights[k] == 0.f)
        ++k;
    if (k == count)
        return core::quaternion(0.f, 0.f, 0.f, 1.f);
    core::quaternion acc = load<core::quaternion>(values, k);
    f32 sum = weights[k];
    if (sum == 1.f)
        return acc;
    for (++k; k < count; ++k) {
        if (weights[k] == 0.f)
            continue;
        sum += weights[k];
        acc = slerp(acc, load<core::quaternion>(values, k), weights[k] / sum);
    }
    return acc;
}

/// The rotation by angle about the axis of the rotation held in out; Y when
/// that rotation has no usable axis.
void angleRotation(f32 angle, void* out)
{
    // The axis must be read before out is overwritten, so out has to hold a quaternion on entry.
    // For (0, 0, 0.6, 0.8) the length s is 0.6 and the axis is Z; an angle of pi / 2 then stores
    // about (0, 0, 0.707, 0.707).
    const core::quaternion current = load<core::quaternion>(out);
    const f32 s = std::sqrt(current.X * current.X + current.Y * current.Y + current.Z * current.Z);
    core::vector3df axis(0.f, 1.f, 0.f);
    // A vector part of nearly zero length gives no direction and would make the division blow up,
    // and W outside -1..1 cannot belong to a unit quaternion. Both cases keep the Y axis; an
    // identity rotation in out is the common one.
    if (!(std::fabs(s) <= 1e-6f || current.W > 1.f || current.W < -1.f))
        axis = core::vector3df(current.X, current.Y, current.Z) / s;
    const f32 h = std::sin(angle / 2.f);
    store(out, core::quaternion(axis.X * h, axis.Y * h, axis.Z * h, std::cos(angle / 2.f)));
}

f32 clamp01(f32 v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// The key is a threshold rather than a fraction: 1.0 is visible, 0.99 is hidden.
bool visibleKey(const SAnimation& anim, s32 i) { return keyFloat(anim, i) >= 1.f; }

} // namespace

// ---- vectors ----

void CVectorKindEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    // With nothing to blend, out keeps what the caller put there.
    if (count <= 0)
        return;
    store(out, blendVectors(values, weights, count));
}

void CVectorKindEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const
{
    // An empty blend counts as the zero vector here, so out still changes: (4, 0, 0) with w = 0.25
    // becomes (3, 0, 0). The form without w leaves out alone in that case.
    const core::vector3df blend = count > 0 ? blendVectors(values, weights, count) : core::vector3df(0.f, 0.f, 0.f);
    core::vector3df current = load<core::vector3df>(out);
    mix(current, blend, w);
    store(out, current);
}

void CVectorKindEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const
{
    store(out, keyVector(anim, i) + (keyVector(anim, j) - keyVector(anim, i)) * f);
}

void CVectorKindEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const { store(out, keyVector(anim, i)); }

// Two stages: f interpolates between keys i and j, then w mixes that result into the vector
// already in out.
void CVectorKindEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out, f32 w) const
{
    core::vector3df current = load<core::vector3df>(out);
    mix(current, keyVector(anim, i) + (keyVector(anim, j) - keyVector(anim, i)) * f, w);
    store(out, current);
}

void CVectorKindEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out, f32 w) const
{
    core::vector3df current = load<core::vector3df>(out);
    mix(current, keyVector(anim, i), w);
    store(out, current);
}

void CVectorKindEx::applyValue(const void* value, void* target) const { std::memcpy(target, value, 12); }

// ---- vector components ----

void CComponentEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const
{
    // Keys are single floats, but out is a whole vector, so the write is offset to one slot:
    // Component 1 touches bytes 4 to 7 only. The inherited applyValue copies all 12 bytes, so the
    // other two slots must be filled before the value is applied.
    store(static_cast<u8*>(out) + 4 * Component, lerp(keyFloat(anim, i), keyFloat(anim, j), f));
}

void CComponentEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const
{
    store(static_cast<u8*>(out) + 4 * Component, keyFloat(anim, i));
}

// The weighted forms mix only their own component, leaving the others.
void CComponentEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out, f32 w) const
{
    // The slot is both input and output, so it must already hold the value to mix with.
    u8* slot = static_cast<u8*>(out) + 4 * Component;
    store(slot, w * lerp(keyFloat(anim, i), keyFloat(anim, j), f) + (1.f - w) * load<f32>(slot));
}

void CComponentEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out, f32 w) const
{
    u8* slot = static_cast<u8*>(out) + 4 * Component;
    store(slot, w * keyFloat(anim, i) + (1.f - w) * load<f32>(slot));
}

// ---- quaternions ----

void CQuaternionEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    // An empty blend leaves out untouched, whereas the weighted form below treats it as the
    // identity and turns out towards no rotation.
    if (count <= 0)
        return;
    store(out, blendQuaternions(values, weights, count));
}

void CQuaternionEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const
{
    const core::quaternion blend =
        count > 0 ? blendQuaternions(values, weights, count) : core::quaternion(0.f, 0.f, 0.f, 1.f);
    store(out, slerp(load<core::quaternion>(out), blend, w));
}

void CQuaternionEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const
{
    store(out, slerp(keyQuaternion(anim, i), keyQuaternion(anim, j), f));
}

void CQuaternionEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const
{
    store(out, keyQuaternion(anim, i));
}

void CQuaternionEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out, f32 w) const
{
    // The inner slerp finds the rotation between the two keys, and the outer one moves the
    // rotation in out towards it by w. Swapping the outer arguments would reverse the meaning of
    // w.
    store(out, slerp(load<core::quaternion>(out), slerp(keyQuaternion(anim, i), keyQuaternion(anim, j), f), w));
}

void CQuaternionEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out, f32 w) const
{
    store(out, slerp(load<core::quaternion>(out), keyQuaternion(anim, i), w));
}

void CQuaternionEx::applyValue(const void* value, void* target) const { std::memcpy(target, value, 16); }

// Only the keys of this kind are angles. Its values are full quaternions, as getValueSize says, so
// blending them is ordinary quaternion blending.
void CQuaternionAngleEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    CQuaternionEx::s_Instance.getBlendedValue(values, weights, count, out);
}

void CQuaternionAngleEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const
{
    // The angles are interpolated as plain numbers before the quaternion is built, so a change of
    // more than a full turn between two keys is followed all the way round, not by the shortest
    // arc.
    angleRotation(lerp(keyFloat(anim, i), keyFloat(anim, j), f), out);
}

void CQuaternionAngleEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const
{
    angleRotation(keyFloat(anim, i), out);
}

void CQuaternionAngleEx::applyValue(const void* value, void* target) const { std::memcpy(target, value, 16); }

void CQuaternionAngle::getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 w) const
{
    CQuaternionEx::s_Instance.getBlendedValue(values, weights, count, out, w);
}

namespace {
// Builds the target rotation about Y whatever axis out holds, unlike angleRotation, then slerps
// out towards it. With out at identity, an angle of pi and w = 0.5, the result is a quarter turn
// about Y.
void mixTowardsY(f32 angle, void* out, f32 w)
{
    const core::quaternion q(0.f, std::sin(angle / 2.f), 0.f, std::cos(angle / 2.f));
    store(out, slerp(load<core::quaternion>(out), q, w));
}
} // namespace

void CQuaternionAngle::getKeyBasedValue(s32 i, s32 j, f32 f, void* out, f32 w) const
{
    mixTowardsY(lerp(keyFloat(*Animation, i), keyFloat(*Animation, j), f), out, w);
}

void CQuaternionAngle::getKeyBasedValue(s32 i, void* out, f32 w) const
{
    mixTowardsY(keyFloat(*Animation, i), out, w);
}

// ---- scalars ----

void CScalarKindEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    // A plain weighted sum that is not divided by the total weight: values 2 and 4 with weights
    // 0.5 and 0.25 give 2. An empty blend stores 0 instead of leaving out unchanged.
    f32 sum = 0.f;
    for (s32 k = 0; k < count; ++k)
        sum += weights[k] * load<f32>(values, k);
    store(out, sum);
}

void CScalarKindEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const
{
    store(out, lerp(keyFloat(anim, i), keyFloat(anim, j), f));
}

void CScalarKindEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const { store(out, keyFloat(anim, i)); }

void CScalarKindEx::applyValue(const void* value, void* target) const { std::memcpy(target, value, 4); }

// ---- light colour ----

namespace {
// Light keys are three packed bytes, scaled so that 255 becomes 1.0 and 51 becomes 0.2. Channel c
// of key i is at byte 3 * i + c.
f32 keyChannel(const SAnimation& anim, s32 i, s32 c) { return keyValues(anim)[3 * (size_t)i + c] / 255.f; }
} // namespace

void CLightColorEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    if (count <= 0)
        return;
    // Blending covers all four floats, alpha included, although the keys carry only three
    // channels. A single value is copied whatever its weight.
    f32 acc[4];
    std::memcpy(acc, values, 16);
    if (count == 2) {
        f32 b[4];
        std::memcpy(b, static_cast<const u8*>(values) + 16, 16);
        if (weights[0] == 0.f) {
            std::memcpy(acc, b, 16);
        } else if (weights[1] != 0.f) {
            // The clamp matters when weights have mixed signs: -1 and 2 would give a share of 2,
            // which is held at 1 so that the blend does not overshoot the second colour.
            const f32 s = clamp01(weights[1] / (weights[0] + weights[1]));
            for (s32 c = 0; c < 4; ++c)
                acc[c] = b[c] * s + acc[c] * (1.f - s);
        }
    } else if (count > 2) {
        // The same running average as blendVectors, with each share clamped: a zero first weight
        // lets the next non-zero value take over completely.
        f32 sum = weights[0];
        for (s32 k = 1; k < count; ++k) {
            if (weights[k] == 0.f)
                continue;
            sum += weights[k];
            const f32 s = clamp01(weights[k] / sum);
            for (s32 c = 0; c < 4; ++c)
                acc[c] += s * (load<f32>(values, 4 * k + c) - acc[c]);
        }
    }
    std::memcpy(out, acc, 16);
}

void CLightColorEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const
{
    // Only the first three floats are written, so the fourth must be set by the caller beforehand.
    for (s32 c = 0; c < 3; ++c)
        store(static_cast<u8*>(out) + 4 * c, lerp(keyChannel(anim, i, c), keyChannel(anim, j, c), f));
}

void CLightColorEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const
{
    for (s32 c = 0; c < 3; ++c)
        store(static_cast<u8*>(out) + 4 * c, keyChannel(anim, i, c));
}

void CLightColorEx::applyValue(const void* value, void* target) const { std::memcpy(target, value, 16); }

// ---- visibility ----

namespace {
/// False when some value with a non-zero weight is hidden.
bool blendVisible(const void* values, const f32* weights, s32 count)
{
    // Hidden wins: one hidden value with any non-zero weight hides the result, however small that
    // weight is. With no values, or only zero weights, the result is visible.
    for (s32 k = 0; k < count; ++k)
        if (weights[k] != 0.f && load<u32>(values, k) == 0)
            return false;
    return true;
}
scene::ISceneNode* node(void* target) { return static_cast<scene::ISceneNode*>(target); }
} // namespace

void CVisibilityEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    store<u32>(out, blendVisible(values, weights, count) ? 1u : 0u);
}

void CVisibilityEx::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
{
    node(target)->setVisible(true);
    if (!blendVisible(values, weights, count))
        node(target)->setVisible(false);
}

// Visibility does not interpolate. The second key and the fraction are ignored, so key i holds
// until the caller moves on to the next one.
void CVisibilityEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32, f32, void* out) const
{
    store<u32>(out, visibleKey(anim, i) ? 1u : 0u);
}

void CVisibilityEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const
{
    store<u32>(out, visibleKey(anim, i) ? 1u : 0u);
}

void CVisibilityEx::applyKeyBasedValue(const SAnimation& anim, s32 i, s32, f32, void* target) const
{
    node(target)->setVisible(visibleKey(anim, i));
}

void CVisibilityEx::applyKeyBasedValue(const SAnimation& anim, s32 i, void* target) const
{
    node(target)->setVisible(visibleKey(anim, i));
}

void CVisibilityEx::applyValue(const void* value, void* target) const
{
    node(target)->setVisible(*static_cast<const u8*>(value) != 0);
}

void CVisibilityEx::retrieveValue(const void* target, void* out) const
{
    *static_cast<u8*>(out) = static_cast<const scene::ISceneNode*>(target)->isVisible() ? 1 : 0;
}

// ---- transparency ----

namespace {
video::SMaterial& material(void* target) { return *static_cast<video::SMaterial*>(target); }

/// Opacity x (1 opaque) as an alpha byte; values outside 0..1 are held at
/// the nearest end rather than wrapping.
u32 alphaOf(f32 x)
{
    // The fraction is dropped, so 0.5 gives 127.5 and then 127. Writing the test as a negated
    // comparison also sends NaN to 0, because NaN fails every ordering test and must not reach the
    // integer cast.
    const f32 scaled = x * 255.f;
    if (!(scaled > 0.f))
        return 0;
    return scaled >= 255.f ? 255u : (u32)scaled;
}

void setAlpha(void* target, f32 x)
{
    // The colour is read, changed and written back, so red, green and blue survive. The target is
    // used as a real SMaterial, so out must point to a constructed material and not to raw bytes.
    video::SMaterial& m = material(target);
    video::SColor c = m.getDiffuseColor();
    c.setAlpha(alphaOf(x));
    m.setDiffuseColor(c);
}
} // namespace

// A value of this kind is an entire material, so buffers sized from this number also need a
// constructed SMaterial in them before getKeyBasedValue or retrieveValue writes there.
s32 CTransparencyEx::getValueSize() const { return (s32)sizeof(video::SMaterial); }

void CTransparencyEx::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f, void* out) const
{
    setAlpha(out, lerp(keyFloat(anim, i), keyFloat(anim, j), f));
}

void CTransparencyEx::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const
{
    setAlpha(out, keyFloat(anim, i));
}

void CTransparencyEx::applyValue(const void* value, void* target) const
{
    material(target) = *static_cast<const video::SMaterial*>(value);
}

void CTransparencyEx::retrieveValue(const void* target, void* out) const
{
    material(out) = *static_cast<const video::SMaterial*>(target);
}

// ---- texture transform ----

namespace {
enum { OFFSET_U, OFFSET_V, ROTATION, SCALE_U, SCALE_V, COMPONENTS };

f32 samplerFloat(const SSampler& sampler, s32 i)
{
    return load<f32>(sampler.Output->Data.get(), i);
}
} // namespace

void CTextureTransformEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
    // The neutral transform: no offset, no rotation, scale 1. It is what an empty blend returns.
    f32 r[COMPONENTS] = {0.f, 0.f, 0.f, 1.f, 1.f};
    if (count > 0) {
        // Every component is the weighted sum, the scales included.
        r[SCALE_U] = r[SCALE_V] = 0.f;
        // The scales were reset to 0 because the sum must start from nothing; starting from 1, two
        // scales of 2 at weight 0.5 each would give 3 instead of 2. The weights are not
        // normalised, so they should sum to one.
        for (s32 k = 0; k < count; ++k)
            for (s32 c = 0; c < COMPONENTS; ++c)
                r[c] += weights[k] * load<f32>(values, COMPONENTS * k + c);
    }
    std::memcpy(out, r, sizeof(r));
}

void CTextureTransformEx::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
{
    f32 value[COMPONENTS];
    getBlendedValue(values, weights, count, value);
    applyValue(value, target);
}

void CTextureTransformEx::getValue(const SAnimation& anim, s32 t, void* out, s32&, bool interpolate) const
{
    f32 r[COMPONENTS] = {0.f, 0.f, 0.f, 1.f, 1.f};
    // Components without a usable channel keep these starting values. The default block is read as
    // five floats in the order of the enum.
    if (anim.DefaultValue)
        std::memcpy(r, anim.DefaultValue.get(), sizeof(r));
    // Channel c is paired with sampler c, so the loop stops at the shorter of the two arrays.
    const s32 channels = anim.ChannelCount < anim.SamplerCount ? anim.ChannelCount : anim.SamplerCount;
    for (s32 c = 0; c < channels; ++c) {
        const SSampler& sampler = anim.Samplers.get()[c];
        // The low byte of the type is the component number counted from 1: type 257 gives 1, the U
        // offset, and 261 gives 5, the V scale. Other numbers are skipped, as is a channel for
        // which pickKeys finds no key. If two channels name the same component, the later one
        // wins.
        const u32 component = (u32)(anim.Channels.get()[c].Type & 0xff);
        SKeyPick p;
        if (component < 1 || component > COMPONENTS || !pickKeys(sampler, t, interpolate, p))
            continue;
        const f32 a = samplerFloat(sampler, p.I);
        r[component - 1] = p.Between ? lerp(a, samplerFloat(sampler, p.I + 1), p.F) : a;
    }
    std::memcpy(out, r, sizeof(r));
}

void CTextureTransformEx::applyValue(const void* value, void* target) const
{
    f32 v[COMPONENTS];
    std::memcpy(v, value, sizeof(v));
    const f32 c = std::cos(v[ROTATION]);
    const f32 s = std::sin(v[ROTATION]);
    // This constructor argument leaves the elements unset, so the loop below has to clear all
    // sixteen before the few non-zero ones are written.
    core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
    f32* M = m.pointer();
    for (s32 k = 0; k < 16; ++k)
        M[k] = 0.f;
    // With rotation 0 the cosine is 1 and the sine 0, which leaves the two scales on the diagonal
    // and nothing in elements 1 and 4.
    M[0] = v[SCALE_U] * c;
    M[1] = v[SCALE_V] * s;
    M[4] = -v[SCALE_U] * s;
    M[5] = v[SCALE_V] * c;
    M[8] = v[OFFSET_U];
    M[9] = v[OFFSET_V];
    M[10] = M[15] = 1.f;
    // The elements were written directly through the pointer, so the matrix is told explicitly not
    // to treat itself as an identity.
    m.setDefinitelyIdentityMatrix(false);
    material(target).setTextureMatrix(0, m);
}

// Samples the five components into a local buffer and then builds the matrix from them. Each
// channel looks up its own keys, so the caller's key index is neither read nor updated.
void CTextureTransform::applyValue(s32 t, void* target, s32&, bool interpolate) const
{
    f32 value[COMPONENTS];
    s32 unused = 0;
    CTextureTransformEx::s_Instance.getValue(*Animation, t, value, unused, interpolate);
    CTextureTransformEx::s_Instance.applyValue(value, target);
}

// ---- image file list ----

CImageFileList::CImageFileList(const SAnimation* animation, const CResFile* file, const SImage* image)
    : CAnimationTrack(animation), File(file), Image(image), CycleLength(0)
{
    // The last entry of the first source is taken as the length of one cycle. A null animation or
    // an empty source leaves the length at 0, which makes getValue do nothing. File and Image are
    // kept as plain pointers, so both must outlive the track.
    const SSource* first = animation ? animation->Sources.get() : nullptr;
    if (first && first->Count > 0)
        CycleLength = load<s32>(first->Data.get(), first->Count - 1);
}

// Frames cannot be mixed, so the pair form simply shows the first of the two.
void CImageFileList::getKeyBasedValue(s32 i, s32, f32, void* out) const { getKeyBasedValue(i, out); }

void CImageFileList::getKeyBasedValue(s32 i, void* out) const
{
    // A missing file or image stores a null texture, replacing whatever was in the slot.
    store(out, File && Image ? File->getFrameTexture(Image, i) : nullptr);
}

void CImageFileList::getValue(s32 t, void* out) const
{
    // Left unset on purpose of the signature alone: the overload being called ignores its index
    // argument.
    s32 keyIndex;
    getValue(t, out, keyIndex);
}

void CImageFileList::getValue(s32 t, void* out, s32&) const
{
    SKeyPick p;
    // The zero test must come first, because the remainder by 0 is undefined. With a cycle of 300,
    // time 750 maps to 150. Widening to s64 keeps the smallest t from overflowing when the length
    // is -1. Passing false asks for a frame without interpolation.
    if (CycleLength == 0 || !Animation || !pickKeys(*Animation, (s32)((s64)t % CycleLength), false, p))
        return;
    getKeyBasedValue(p.I, out);
}

// ---- material colours ----

video::SColor CColorMaterialDiffuseApplyValueEx::get(const video::SMaterial& m) { return m.getDiffuseColor(); }
// These get and set pairs are the only part that differs between the four material colours; the
// templates below do everything else through them.
void CColorMaterialDiffuseApplyValueEx::set(video::SMaterial& m, video::SColor c) { m.setDiffuseColor(c); }
video::SColor CColorMaterialAmbientApplyValueEx::get(const video::SMaterial& m) { return m.getAmbientColor(); }
void CColorMaterialAmbientApplyValueEx::set(video::SMaterial& m, video::SColor c) { m.setAmbientColor(c); }
video::SColor CColorMaterialSpecularApplyValueEx::get(const video::SMaterial& m) { return m.getSpecularColor(); }
void CColorMaterialSpecularApplyValueEx::set(video::SMaterial& m, video::SColor c) { m.setSpecularColor(c); }
video::SColor CColorMaterialEmissiveApplyValueEx::get(const video::SMaterial& m) { return m.getEmissiveColor(); }
void CColorMaterialEmissiveApplyValueEx::set(video::SMaterial& m, video::SColor c) { m.setEmissiveColor(c); }

namespace {
/// Bytes a + f (b - a), clamped to 0..255 and truncated, red first.
void interpolateBytes(const u8* a, const u8* b, f32 f, u8* out, s32 count)
{
    // Clamping f keeps each result between the two input bytes. Truncation then rounds down:
    // halfway from 10 to 13 is 11.5, stored as 11.
    f = clamp01(f);
    for (s32 k = 0; k < count; ++k) {
        const f32 v = (f32)a[k] + f * ((f32)b[k] - (f32)a[k]);
        out[k] = (u8)(v <= 0.f ? 0.f : (v >= 255.f ? 255.f : v));
    }
}

// Fills a four-byte colour from one key or a pair. A negative Component means that whole colours
// are stored, four bytes per key; otherwise each key is one byte and replaces only that channel.
template <class Key>
void colourKey(const SAnimation& anim, s32 i, s32 j, f32 f, bool between, void* out)
{
    u8* c = static_cast<u8*>(out);
    // The default matters for component kinds, whose other three channels come from it. Without a
    // default those bytes stay as the caller left them. Whole-colour keys overwrite all four bytes
    // anyway.
    if (anim.DefaultValue)
        std::memcpy(c, anim.DefaultValue.get(), 4);
    const u8* keys = keyValues(anim);
    if (Key::Component < 0) {
        if (between)
            interpolateBytes(keys + 4 * (size_t)i, keys + 4 * (size_t)j, f, c, 4);
        else
            std::memcpy(c, keys + 4 * (size_t)i, 4);
    } else {
        const f32 a = keys[i];
        // f must lie in 0..1 here, since the sum goes to the byte cast without a clamp. Keys 100
        // and 201 at f = 0.5 give 150.5, stored as 150.
        c[Key::Component] = between ? (u8)(a + f * ((f32)keys[j] - a)) : keys[i];
    }
}
} // namespace

template <class Apply, class Key>
void CColorCommonVirtualEx<Apply, Key>::getBlendedValue(const void* values, const f32* weights, s32 count,
                                                      void* out) const
{
    if (count <= 0)
        return;
    const u8* v = static_cast<const u8*>(values);
    u8 acc[4];
    std::memcpy(acc, v, 4);
    if (count == 2) {
        if (weights[0] == 0.f)
            std::memcpy(acc, v + 4, 4);
        else if (weights[1] != 0.f)
            interpolateBytes(v, v + 4, weights[1] / (weights[0] + weights[1]), acc, 4);
    } else if (count > 2) {
        // The running average again, but the result is cut to whole bytes after every step, so
        // fractions are lost along the way and the order of the values can affect the last digit.
        f32 sum = weights[0];
        for (s32 k = 1; k < count; ++k) {
            if (weights[k] == 0.f)
                continue;
            sum += weights[k];
            u8 next[4];
            interpolateBytes(acc, v + 4 * k, weights[k] / sum, next, 4);
            std::memcpy(acc, next, 4);
        }
    }
    std::memcpy(out, acc, 4);
}

template <class Apply, class Key>
void CColorCommonVirtualEx<Apply, Key>::applyBlendedValue(const void* values, const f32* weights, s32 count,
                                                        void* target) const
{
    // getBlendedValue writes nothing for an empty blend, so without this check the material would
    // receive a colour that was never computed.
    if (count <= 0)
        return;
    video::SColor c;
    getBlendedValue(values, weights, count, &c);
    Apply::set(material(target), c);
}

template <class Apply, class Key>
void CColorCommonVirtualEx<Apply, Key>::getKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f,
                                                       void* out) const
{
    colourKey<Key>(anim, i, j, f, true, out);
}

template <class Apply, class Key>
void CColorCommonVirtualEx<Apply, Key>::getKeyBasedValue(const SAnimation& anim, s32 i, void* out) const
{
    colourKey<Key>(anim, i, i, 0.f, false, out);
}

// A component kind without a default colour starts from the material's own.
template <class Apply, class Key>
void CColorCommonVirtualEx<Apply, Key>::applyKeyBasedValue(const SAnimation& anim, s32 i, s32 j, f32 f,
                                                         void* target) const
{
    // The colour is seeded from the material before colourKey runs, so a component key changes one
    // channel and the others survive. If the record has a default colour, it replaces the seed and
    // supplies those channels instead.
    video::SColor c = Apply::get(material(target));
    colourKey<Key>(anim, i, j, f, true, &c);
    Apply::set(material(target), c);
}

template <class Apply, class Key>
void CColorCommonVirtualEx<Apply, Key>::applyKeyBasedValue(const SAnimation& anim, s32 i, void* target) const
{
    video::SColor c = Apply::get(material(target));
    colourKey<Key>(anim, i, i, 0.f, false, &c);
    Apply::set(material(target), c);
}

template <class Apply, class Key>
void CColorCommonVirtualEx<Apply, Key>::applyValue(const void* value, void* target) const
{
    Apply::set(material(target), load<video::SColor>(value));
}

template <class Apply, class Key>
void CColorCommonVirtualEx<Apply, Key>::retrieveValue(const void* target, void* out) const
{
    store(out, Apply::get(*static_cast<const video::SMaterial*>(target)));
}

namespace {
// Chooses the key layout for one material colour: 0 is the whole colour, 1 to 4 are red, green,
// blue and alpha. The member templates are defined in this .cpp, so a new combination has to be
// named here to be instantiated.
template <class Apply>
IAnimationTrackEx* colourEx(s32 component)
{
    switch (component) {
    case 0: return CColorCommonVirtualEx<Apply, CColorSetComponent>::getInstance();
    case 1: return CColorCommonVirtualEx<Apply, CColorRedSetComponent>::getInstance();
    case 2: return CColorCommonVirtualEx<Apply, CColorGreenSetComponent>::getInstance();
    case 3: return CColorCommonVirtualEx<Apply, CColorBlueSetComponent>::getInstance();
    default: return CColorCommonVirtualEx<Apply, CColorAlphaSetComponent>::getInstance();
    }
}

template <class Apply>
CAnimationTrack* colourTrack(s32 component, const SAnimation* animation)
{
    switch (component) {
    case 0: return new CColorCommonVirtual<Apply, CColorSetComponent>(animation);
    case 1: return new CColorCommonVirtual<Apply, CColorRedSetComponent>(animation);
    case 2: return new CColorCommonVirtual<Apply, CColorGreenSetComponent>(animation);
    case 3: return new CColorCommonVirtual<Apply, CColorBlueSetComponent>(animation);
    default: return new CColorCommonVirtual<Apply, CColorAlphaSetComponent>(animation);
    }
}

/// The material colour of a channel type (0 diffuse, 1 ambient, 2 specular,
/// 3 emissive) and its component (0 whole), or false.
bool colourType(s32 type, s32& colour, s32& component)
{
    // Each colour takes five consecutive types, the whole colour first and then its four channels.
    // Type 53 is 6 past 47, so colour is 1 + 6 / 5 = 2 and component is 6 % 5 = 1: specular red.
    // The outputs are left unset when the result is false.
    if (type >= 21 && type <= 25) {
        colour = 0;
        component = type - 21;
        return true;
    }
    if (type >= 47 && type <= 61) {
        colour = 1 + (type - 47) / 5;
        component = (type - 47) % 5;
        return true;
    }
    return false;
}
} // namespace

// ---- the table of channel types ----

IAnimationTrackEx* trackExForType(s32 type)
{
    // Type 10 gets CVector3dEx here and a CPosition track in createTrack; both take their
    // behaviour from CVectorKindEx, so the values agree. Types without a case, 11 to 13 among
    // them, return null, so callers must test the result.
    switch (type) {
    case 1: return &CPositionEx::s_Instance;
    case 2: return &CPositionXEx::s_Instance;
    case 3: return &CPositionYEx::s_Instance;
    case 4: return &CPositionZEx::s_Instance;
    case 5: return &CQuaternionEx::s_Instance;
    case 9: return &CQuaternionAngleEx::s_Instance;
    case 10: return &CVector3dEx::s_Instance;
    case 14: return &CWeightEx::s_Instance;
    case 16: return &CLightColorEx::s_Instance;
    case 20: return &CVisibilityEx::s_Instance;
    case 26: return &CTransparencyEx::Instance;
    case 33:
    case 39: return &CVector3dEx::s_Instance;
    default: break;
    }
    if ((type >= 28 && type <= 32) || (type >= 34 && type <= 38) || (type >= 40 && type <= 46))
        return &CFloatEx::s_Instance;
    if (type >= 257 && type <= 261)
        return &CTextureTransformEx::s_Instance;
    s32 colour, component;
    if (colourType(type, colour, component)) {
        switch (colour) {
        case 0: return colourEx<CColorMaterialDiffuseApplyValueEx>(component);
        case 1: return colourEx<CColorMaterialAmbientApplyValueEx>(component);
        case 2: return colourEx<CColorMaterialSpecularApplyValueEx>(component);
        default: return colourEx<CColorMaterialEmissiveApplyValueEx>(component);
        }
    }
    return nullptr;
}

// Only the first channel decides the kind. That is enough for texture transforms too, since any
// type from 257 to 261 creates one track that goes through all the record's channels itself. Each
// successful call allocates a new object; a null record, no channels or an unknown type gives
// null.
CAnimationTrack* createTrack(const SAnimation* animation)
{
    const SChannel* channel = animation && animation->ChannelCount > 0 ? animation->Channels.get() : nullptr;
    if (!channel)
        return nullptr;
    const s32 type = channel->Type;
    switch (type) {
    case 1:
    case 10: return new CPosition(animation);
    case 2:
    case 11: return new CPositionX(animation);
    case 3:
    case 12: return new CPositionY(animation);
    case 4:
    case 13: return new CPositionZ(animation);
    case 5: return new CQuaternion(animation);
    case 9: return new CQuaternionAngle(animation);
    case 14: return new CWeight(animation);
    case 16: return new CLightColor(animation);
    case 20: return new CVisibility(animation);
    case 26: return new CTransparency(animation);
    case 33:
    case 39: return new CVector3d(animation);
    default: break;
    }
    if ((type >= 28 && type <= 32) || (type >= 34 && type <= 38) || (type >= 40 && type <= 46))
        return new CFloat(animation);
    if (type >= 257 && type <= 261)
        return new CTextureTransform(animation);
    s32 colour, component;
    if (colourType(type, colour, component)) {
        switch (colour) {
        case 0: return colourTrack<CColorMaterialDiffuseApplyValueEx>(component, animation);
        case 1: return colourTrack<CColorMaterialAmbientApplyValueEx>(component, animation);
        case 2: return colourTrack<CColorMaterialSpecularApplyValueEx>(component, animation);
        default: return colourTrack<CColorMaterialEmissiveApplyValueEx>(component, animation);
        }
    }
    return nullptr;
}

} // namespace animation_track

// Size in bytes of one stored key, or 0 for an unknown type. It must match how the kinds above
// step through key data, and it is not the size of the value: an angle key (type 9) takes 4 bytes
// while its value is a 16-byte quaternion.
s32 keyElementSize(s32 type)
{
    switch (type) {
    case 1:
    case 10:
    case 33:
    case 39: return 12;
    case 5: return 16;
    case 15: return 4;
    case 16: return 3;
    default: break;
    }
    // Types 33 and 39 lie inside the range 28 to 46 but have already returned 12 above, so the
    // switch must stay ahead of this test.
    if ((type >= 2 && type <= 4) || type == 9 || (type >= 11 && type <= 14) || type == 20 || type == 26 ||
        (type >= 28 && type <= 46) || (type >= 257 && type <= 261))
        return 4;
    // Material colours: whole colours of four bytes, components of one.
    if (type >= 21 && type <= 25)
        return type == 21 ? 4 : 1;
    // Type 47 starts a group and is a whole colour of 4 bytes, 48 to 51 are its single-byte
    // channels, and 52 starts the next group.
    if (type >= 47 && type <= 61)
        return (type - 47) % 5 == 0 ? 4 : 1;
    return 0;
}

} // namespace collada
} // namespace zoz
