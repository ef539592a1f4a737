/*
 * Plays keyframed joint animation on a mesh by blending vertex positions on the CPU, or by
 * preparing joint matrices alone when hardware skinning is on. A loader fills buffers, joints,
 * weights and keys through the create methods, then calls finalize once, which finds the roots,
 * cleans the keys, saves the rest pose and derives the bind matrices. After that each pose runs in
 * a fixed order: sample keys into local matrices, multiply them down the joint tree into global
 * matrices, then skin. Scene nodes can stand in for the sampling step by writing local matrices
 * directly. The moved flags are shared by all weights of a vertex and tie the skinning passes
 * together.
 */
#include "CSkinnedMesh.h"

#include "CBoneSceneNode.h"
#include "IAnimatedMeshSceneNode.h"
#include "os.h"

#include <math.h>
#include <string.h>

#include <unordered_map>
#include <unordered_set>

namespace zoz {
namespace scene {

namespace {

// The tolerance is absolute and applies to each component alone, so it doesn't scale with the size
// of the values.
bool nearlyEqual(const core::vector3d<f32>& a, const core::vector3d<f32>& b)
{
    return fabsf(a.X - b.X) <= 0.000001f && fabsf(a.Y - b.Y) <= 0.000001f && fabsf(a.Z - b.Z) <= 0.000001f;
}

bool sameValue(const ISkinnedMesh::SJointPositionKey& a, const ISkinnedMesh::SJointPositionKey& b)
{
    return nearlyEqual(a.Position, b.Position);
}

bool sameValue(const ISkinnedMesh::SJointScaleKey& a, const ISkinnedMesh::SJointScaleKey& b)
{
    return nearlyEqual(a.Scale, b.Scale);
}

bool sameValue(const ISkinnedMesh::SJointRotationKey& a, const ISkinnedMesh::SJointRotationKey& b)
{
    return a.Rotation == b.Rotation;
}

/// Drops keys that repeat their neighbours' value and keys out of frame
/// order, then makes the list start at frame 0 and end at the given length.
template <class Key>
void cleanKeys(core::array<Key>& keys, f32 length)
{
    // Only the middle of three equal keys goes, because the outer two are needed to hold the value
    // flat between them. With values A, A, A, B at frames 0, 10, 20, 30, the key at 10 is dropped
    // and the rise to B still starts at 20. After an erase the index stays, so the newly formed
    // triple is tested too.
    for (u32 i = 0; keys.size() >= 3 && i < keys.size() - 2;) {
        if (sameValue(keys[i], keys[i + 1]) && sameValue(keys[i + 1], keys[i + 2]))
            keys.erase(i + 1);
        else
            ++i;
    }
    // Of two neighbours out of order, or on the same frame, the later in the list is dropped:
    // frames 0, 5, 5, 3, 8 become 0, 5, 8. The strictly rising frames that result keep the divisor
    // in getFrameData above zero.
    for (u32 j = 0; keys.size() >= 2 && j < keys.size() - 1;) {
        if (keys[j].Frame >= keys[j + 1].Frame)
            keys.erase(j + 1);
        else
            ++j;
    }
    if (keys.empty())
        return;
    // The first value is held back to frame 0 by a copy of its key.
    if (keys[0].Frame != 0.f) {
        Key first = keys[0];
        first.Frame = 0.f;
        keys.insert(first, 0);
    }
    // A track shorter than the whole animation holds its last value. With a last key at 20 and a
    // length of 30, a copy at 30 lets frame 25 fall between two equal keys.
    if (keys.getLast().Frame != length) {
        Key last = keys.getLast();
        last.Frame = length;
        keys.push_back(last);
    }
}

/// Finds the key index for a frame with the help of the last index found.
/// Returns -1 when the value must stay as it is; -2 for "before the first
/// key", which takes key 0 whatever the interpolation.
template <class Key>
s32 findKey(const core::array<Key>& keys, f32 frame, s32& hint)
{
    // The index returned is the key at the upper end of the interval holding the frame, so the
    // caller blends between it and the key before. Intervals are open below and closed above: a
    // frame exactly on key 3 gives 3, not 4.
    const s32 count = (s32)keys.size();
    if (count == 0)
        return -1;
    // Playback mostly moves forward in small steps, so the last interval and the one after it are
    // tried before the scan from the start. The hint is range-checked because it may come from a
    // bone node or from a different key list.
    if (hint >= 0 && hint < count) {
        const s32 h = hint;
        if (h != 0 && keys[h - 1].Frame < frame && frame <= keys[h].Frame)
            return h;
        if (h + 1 < count && keys[h].Frame < frame && frame <= keys[h + 1].Frame) {
            hint = h + 1;
            return h + 1;
        }
    }
    if (frame <= keys[0].Frame) {
        hint = 0;
        return -2;
    }
    for (s32 a = 1; a < count; ++a) {
        if (frame <= keys[a].Frame) {
            hint = a;
            return a;
        }
    }
    // The frame lies past the last key. The hint is left as it was, and the caller keeps its
    // current value.
    return -1;
}

/// The box of a buffer placed by a transform.
core::aabbox3d<f32> transformedBox(const core::CMatrix4<f32>& m, const core::aabbox3d<f32>& box)
{
    const f32 mn[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
    const f32 mx[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
    f32 outMin[3], outMax[3];
    for (int i = 0; i < 3; ++i) {
        // Each output edge starts at the translation and then gathers, for each input axis, the
        // smaller or the larger of the two products. This gives the box around all eight moved
        // corners without computing them. A factor of -1 on an axis running from 1 to 2 yields
        // products -1 and -2, so the result runs from -2 to -1.
        outMin[i] = outMax[i] = m[12 + i];
        for (int k = 0; k < 3; ++k) {
            const f32 a = m[k * 4 + i] * mn[k];
            const f32 b = m[k * 4 + i] * mx[k];
            if (a < b) {
                outMin[i] += a;
                outMax[i] += b;
            } else {
                outMin[i] += b;
                outMax[i] += a;
            }
        }
    }
    return core::aabbox3d<f32>(outMin[0], outMin[1], outMin[2], outMax[0], outMax[1], outMax[2]);
}

bool nearlyIdentity(core::CMatrix4<f32>& m)
{
    if (m.getDefinitelyIdentityMatrix())
        return true;
    for (int i = 0; i < 16; ++i) {
        // In a flat 4x4 array the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
        const f32 want = (i % 5 == 0) ? 1.f : 0.f;
        if (fabsf(m[i] - want) > 0.000001f)
            return false;
    }
    // Recording the result lets the next test return at once, which is why the matrix is taken by
    // non-const reference.
    m.setDefinitelyIdentityMatrix(true);
    return true;
}

} // namespace

// Skinning writes into the mesh's own buffers unless TargetBuffers is pointed elsewhere. The
// unit-sized box is a placeholder until finalize computes the real one.
CSkinnedMesh::CSkinnedMesh()
    : TargetBuffers(&Buffers), IsAnimated(false), SkinningPrepared(false), Finalized(false), AnimationLength(0.f),
      AnimatedFrame(0.f), NormalsAnimated(false), HardwareSkinned(false), Interpolation(INTERPOLATE_LINEAR),
      BoundingBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
{
}

// Joints belong to the mesh outright and are deleted, while buffers are reference counted, so only
// the mesh's own reference is released.
CSkinnedMesh::~CSkinnedMesh()
{
    for (u32 i = 0; i < Joints.size(); ++i)
        delete Joints[i];
    for (u32 i = 0; i < Buffers.size(); ++i)
        if (Buffers[i])
            Buffers[i]->drop();
}

// Gives rotation only. Callers add translation, and scale where there is any, to the result.
core::CMatrix4<f32> CSkinnedMesh::rotationMatrix(const core::quaternion& q)
{
    core::CMatrix4<f32> m(core::CMatrix4<f32>::EM4CONST_NOTHING);
    q.getMatrix(m);
    return m;
}

// Each branch takes its square root from the largest available term, so the later division by s
// stays well away from zero. The identity has a trace of 3, giving s = 2 and W = 1. A half turn
// about X has the diagonal 1, -1, -1 and a trace of -1, so the X branch runs with s = 2, giving X
// = 1 and W = 0.
core::quaternion CSkinnedMesh::rotationFromMatrix(const core::CMatrix4<f32>& m)
{
    core::quaternion q;
    const f32 t = m[0] + m[5] + m[10];
    if (t > 0.f) {
        const f32 s = sqrtf(t + 1.f);
        const f32 h = 0.5f / s;
        q.W = s * 0.5f;
        q.X = (m[9] - m[6]) * h;
        q.Y = (m[2] - m[8]) * h;
        q.Z = (m[4] - m[1]) * h;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        const f32 s = sqrtf(m[0] + 1.f - m[5] - m[10]);
        const f32 h = 0.5f / s;
        q.X = s * 0.5f;
        q.Y = (m[1] + m[4]) * h;
        q.Z = (m[8] + m[2]) * h;
        q.W = (m[9] - m[6]) * h;
    } else if (m[5] > m[10]) {
        const f32 s = sqrtf(m[5] + 1.f - m[0] - m[10]);
        const f32 h = 0.5f / s;
        q.Y = s * 0.5f;
        q.X = (m[1] + m[4]) * h;
        q.Z = (m[6] + m[9]) * h;
        q.W = (m[2] - m[8]) * h;
    } else {
        const f32 s = sqrtf(m[10] + 1.f - m[0] - m[5]);
        const f32 h = 0.5f / s;
        q.Z = s * 0.5f;
        q.X = (m[2] + m[8]) * h;
        q.Y = (m[6] + m[9]) * h;
        q.W = (m[4] - m[1]) * h;
    }
    return q.normalize();
}

core::quaternion CSkinnedMesh::slerp(const core::quaternion& q1, const core::quaternion& q2, f32 t)
{
    core::quaternion r;
    r.slerp(q1, q2, t);
    return r;
}

// ---- IMesh ----

u32 CSkinnedMesh::getMeshBufferCount() const
{
    return Buffers.size();
}

IMeshBuffer* CSkinnedMesh::getMeshBuffer(u32 i) const
{
    return i < Buffers.size() ? Buffers[i] : 0;
}

IMeshBuffer* CSkinnedMesh::getMeshBuffer(const video::SMaterial& material) const
{
    // With several buffers of equal material, the first one is returned.
    for (u32 i = 0; i < Buffers.size(); ++i)
        if (Buffers[i]->Material == material)
            return Buffers[i];
    return 0;
}

void CSkinnedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
    for (u32 i = 0; i < Buffers.size(); ++i)
        Buffers[i]->Material.setFlag(flag, newvalue);
}

u32 CSkinnedMesh::getFrameCount() const
{
    // Frames are numbered in an s32: keys later than the last such number
    // count up to it, not past what the count can hold.
    const f32 frames = floorf(AnimationLength);
    // Written as a negated comparison so that a NaN length also counts as no frames.
    if (!(frames > 0.f))
        return 0;
    // The limit is 2 to the power 31, which an f32 holds exactly. The largest s32 is one less and
    // would round up to it, so the comparison has to be strict.
    return frames < 2147483648.f ? (u32)frames : 0x7FFFFFFFu;
}

IMesh* CSkinnedMesh::getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
    (void)detailLevel; (void)startFrameLoop; (void)endFrameLoop;
    // Frame -1 asks for the mesh in whatever pose it has now, without touching vertices or joints.
    if (frame == -1)
        return this;
    // Full blend makes the result independent of the previous pose for tracks that have keys. If
    // this frame is already set, animateMesh returns early, but the matrices are still rebuilt and
    // the vertices skinned below.
    animateMesh((f32)frame, 1.f);
    buildLocalAnimatedMatrices();
    buildAllGlobalAnimatedMatrices();
    skinMesh();
    return this;
}

// ---- queries ----

const c8* CSkinnedMesh::getJointName(u32 number) const
{
    if (number >= Joints.size())
        return 0;
    return Joints[number]->Name.c_str();
}

s32 CSkinnedMesh::getJointNumber(const c8* name) const
{
    if (!name)
        return -1;
    // Names need not be unique: the lowest index wins.
    for (u32 i = 0; i < Joints.size(); ++i)
        if (strcmp(Joints[i]->Name.c_str(), name) == 0)
            return (s32)i;
    return -1;
}

// ---- creation ----

SSkinMeshBuffer* CSkinnedMesh::createBuffer()
{
    // The reference from new is the one the destructor drops, so a caller that keeps the pointer
    // longer than the mesh must grab its own.
    SSkinMeshBuffer* buffer = new SSkinMeshBuffer();
    Buffers.push_back(buffer);
    return buffer;
}

ISkinnedMesh::SJoint* CSkinnedMesh::createJoint(SJoint* parent)
{
    // The mesh owns the joint; the parent's child list only points at it. Without a parent the
    // joint becomes a root in finalize, unless some other joint lists it as a child.
    SJoint* joint = new SJoint();
    Joints.push_back(joint);
    if (parent)
        parent->Children.push_back(joint);
    return joint;
}

ISkinnedMesh::SVertexWeight* CSkinnedMesh::createWeight(SJoint* joint)
{
    if (!joint)
        return 0;
    // The returned pointer refers to an element inside the array. Fill it in before adding another
    // weight to this joint, since growth may move the elements. The key creators below follow the
    // same rule.
    joint->Weights.push_back(SVertexWeight());
    return &joint->Weights.getLast();
}

ISkinnedMesh::SJointPositionKey* CSkinnedMesh::createPositionKey(SJoint* joint)
{
    if (!joint)
        return 0;
    joint->PositionKeys.push_back(SJointPositionKey());
    return &joint->PositionKeys.getLast();
}

ISkinnedMesh::SJointScaleKey* CSkinnedMesh::createScaleKey(SJoint* joint)
{
    if (!joint)
        return 0;
    joint->ScaleKeys.push_back(SJointScaleKey());
    return &joint->ScaleKeys.getLast();
}

ISkinnedMesh::SJointRotationKey* CSkinnedMesh::createRotationKey(SJoint* joint)
{
    if (!joint)
        return 0;
    joint->RotationKeys.push_back(SJointRotationKey());
    return &joint->RotationKeys.getLast();
}

// ---- finalize ----

void CSkinnedMesh::finalize()
{
    // A second call would append a second set of moved flags and cut the
    // joint list down to the roots; the mesh is already complete.
    if (Finalized)
        return;
    Finalized = true;

    // The constructor leaves this at 0, which would make animateMesh take a first request for
    // frame 0 as already done.
    AnimatedFrame = -1.f;
    for (u32 i = 0; i < Buffers.size(); ++i)
        Buffers[i]->recalculateBoundingBox();

    // A loader that has filled Roots itself keeps its own list.
    if (!Joints.empty() && Roots.empty()) {
        // The roots are the joints no joint names as a child.
        std::unordered_set<const SJoint*> children;
        // Gathering all children in a set first keeps the search linear in joints and links,
        // instead of comparing every joint with every child list.
        for (u32 j = 0; j < Joints.size(); ++j)
            for (u32 k = 0; k < Joints[j]->Children.size(); ++k)
                children.insert(Joints[j]->Children[k]);
        for (u32 i = 0; i < Joints.size(); ++i)
            if (!children.count(Joints[i]))
                Roots.push_back(Joints[i]);
    }
    // By default a joint plays its own keys. This must be set before checkForAnimation, which
    // looks for keys only through AnimationSource.
    for (u32 i = 0; i < Joints.size(); ++i)
        Joints[i]->AnimationSource = Joints[i];

    // One flag per vertex, laid out like the buffers. The arrays must reach their final size
    // before checkForAnimation stores pointers to their elements in the weights, and must not be
    // resized afterwards.
    for (u32 i = 0; i < Buffers.size(); ++i) {
        VertexMovedFlags.push_back(core::array<bool>());
        VertexMovedFlags.getLast().set_used(Buffers[i]->getVertexCount());
    }

    // Sets AnimationLength, which the key cleaning below uses as the end frame.
    checkForAnimation();

    if (IsAnimated) {
        for (u32 i = 0; i < Joints.size(); ++i) {
            cleanKeys(Joints[i]->PositionKeys, AnimationLength);
            cleanKeys(Joints[i]->ScaleKeys, AnimationLength);
            cleanKeys(Joints[i]->RotationKeys, AnimationLength);
        }
    }

    // The walk yields a parent before its children, so the parent's global matrix is ready when a
    // child multiplies by it.
    for (const auto& step : walkJoints())
        calculateGlobalMatrices(step.first, step.second);

    // An attached buffer follows its joint rigidly, through a transform instead of weights. If
    // several joints attach the same buffer, the last in joint order decides.
    for (u32 i = 0; i < Joints.size(); ++i)
        for (u32 j = 0; j < Joints[i]->AttachedBuffers.size(); ++j) {
            const u32 b = Joints[i]->AttachedBuffers[j];
            if (b < Buffers.size())
                Buffers[b]->BufferTransform = Joints[i]->GlobalAnimatedMatrix;
        }

    if (Buffers.empty()) {
        BoundingBox = core::aabbox3d<f32>(0, 0, 0, 0, 0, 0);
    } else {
        // Starting from the first buffer keeps the constructor's placeholder box out of the union.
        BoundingBox = transformedBox(Buffers[0]->BufferTransform, Buffers[0]->BoundingBox);
        for (u32 i = 1; i < Buffers.size(); ++i)
            BoundingBox.addInternalBox(transformedBox(Buffers[i]->BufferTransform, Buffers[i]->BoundingBox));
    }
    // The extent is taken before either edge moves, so both sides grow by the same amount: 0 to
    // 100 becomes -5 to 105. The box describes the rest pose, and skinMesh does not refit it to
    // later poses.
    const core::vector3d<f32> extent = BoundingBox.MaxEdge - BoundingBox.MinEdge;
    BoundingBox.MinEdge -= extent * 0.05f;
    BoundingBox.MaxEdge += extent * 0.05f;
}

// Runs from finalize and again whenever useAnimationFrom changes the key sources. The flag and
// length are worked out anew each time, while the weight setup in the second half happens once.
void CSkinnedMesh::checkForAnimation()
{
    IsAnimated = false;
    if (Joints.empty())
        return;
    for (u32 i = 0; i < Joints.size() && !IsAnimated; ++i) {
        const SJoint* src = Joints[i]->AnimationSource;
        if (src && (!src->PositionKeys.empty() || !src->ScaleKeys.empty() || !src->RotationKeys.empty()))
            IsAnimated = true;
    }
    // Weights count as animation even without keys, because bone nodes can move the joints through
    // transferJointsToMesh.
    for (u32 i = 0; i < Joints.size() && !IsAnimated; ++i)
        if (!Joints[i]->Weights.empty())
            IsAnimated = true;
    if (!IsAnimated)
        return;

    // The length is the highest last key among all tracks, so tracks ending at 20, 35 and 30 give
    // 35.
    AnimationLength = 0.f;
    for (u32 i = 0; i < Joints.size(); ++i) {
        const SJoint* src = Joints[i]->AnimationSource;
        if (!src)
            continue;
        if (!src->PositionKeys.empty() && src->PositionKeys.getLast().Frame > AnimationLength)
            AnimationLength = src->PositionKeys.getLast().Frame;
        if (!src->ScaleKeys.empty() && src->ScaleKeys.getLast().Frame > AnimationLength)
            AnimationLength = src->ScaleKeys.getLast().Frame;
        if (!src->RotationKeys.empty() && src->RotationKeys.getLast().Frame > AnimationLength)
            AnimationLength = src->RotationKeys.getLast().Frame;
    }

    // Repeating the setup would read rest positions from vertices that skinning may already have
    // moved, and the bind pose would be lost.
    if (SkinningPrepared)
        return;
    SkinningPrepared = true;

    for (u32 i = 0; i < Joints.size(); ++i) {
        SJoint* joint = Joints[i];
        for (u32 j = 0; j < joint->Weights.size(); ++j) {
            SVertexWeight& w = joint->Weights[j];
            if (w.BufferIndex >= Buffers.size()) {
                os::Printer::log("Skinned Mesh: Weight buffer id too large", ELL_WARNING);
                w.BufferIndex = 0;
                w.VertexIndex = 0;
            } else if (w.VertexIndex >= Buffers[w.BufferIndex]->getVertexCount()) {
                os::Printer::log("Skinned Mesh: Weight vertex id too large", ELL_WARNING);
                w.BufferIndex = 0;
                w.VertexIndex = 0;
            }
        }
    }
    clearMovedFlags();
    for (u32 i = 0; i < Joints.size(); ++i) {
        SJoint* joint = Joints[i];
        for (u32 j = 0; j < joint->Weights.size(); ++j) {
            SVertexWeight& w = joint->Weights[j];
            // A weight redirected to a vertex that does not exist either
            // (no buffers, or an empty first buffer) stays unbound and is
            // ignored by skinning.
            if (w.BufferIndex >= Buffers.size() || w.VertexIndex >= Buffers[w.BufferIndex]->getVertexCount()) {
                w.MovedFlag = 0;
                continue;
            }
            // All weights on one vertex, from whichever joints, point at the same flag. That is
            // how skinJoint tells the first contribution from the later ones.
            w.MovedFlag = &VertexMovedFlags[w.BufferIndex][w.VertexIndex];
            const video::S3DVertex* v = Buffers[w.BufferIndex]->getVertex(w.VertexIndex);
            // Skinning overwrites the buffer, so the rest pose is kept in each weight and every
            // pose is computed from it, without drift.
            w.RestPosition = v->Pos;
            w.RestNormal = v->Normal;
        }
    }
    // Has to follow the binding above, since a null MovedFlag is what marks a weight to be left
    // out of the sums.
    normalizeWeights();
}

void CSkinnedMesh::normalizeWeights()
{
    // Holds the sum of strengths for each vertex, indexed by buffer and then by vertex.
    core::array<core::array<f32> > totals;
    for (u32 b = 0; b < Buffers.size(); ++b) {
        totals.push_back(core::array<f32>());
        totals.getLast().set_used(Buffers[b]->getVertexCount());
        for (u32 v = 0; v < totals.getLast().size(); ++v)
            totals.getLast()[v] = 0.f;
    }
    for (u32 i = 0; i < Joints.size(); ++i) {
        core::array<SVertexWeight>& weights = Joints[i]->Weights;
        for (u32 j = 0; j < weights.size();) {
            // Weights that pull nothing or pull negatively are removed before summing. The erase
            // moves the next weight into slot j, so j stays. The MovedFlag pointers survive the
            // shift because they refer to the flag arrays, not to the weights.
            if (weights[j].Strength <= 0.f) {
                weights.erase(j);
                continue;
            }
            if (weights[j].MovedFlag)
                totals[weights[j].BufferIndex][weights[j].VertexIndex] += weights[j].Strength;
            ++j;
        }
    }
    for (u32 i = 0; i < Joints.size(); ++i) {
        core::array<SVertexWeight>& weights = Joints[i]->Weights;
        for (u32 j = 0; j < weights.size(); ++j) {
            if (!weights[j].MovedFlag)
                continue;
            const f32 total = totals[weights[j].BufferIndex][weights[j].VertexIndex];
            // Makes the strengths on a vertex add up to 1: 0.5 and 1.5 total 2 and become 0.25 and
            // 0.75. Without this a skinned vertex would be pulled towards the origin or pushed
            // away from it.
            if (total != 0.f && total != 1.f)
                weights[j].Strength /= total;
        }
    }
}

// With all flags down, the next weight applied to a vertex replaces its position instead of adding
// to it.
void CSkinnedMesh::clearMovedFlags()
{
    for (u32 b = 0; b < VertexMovedFlags.size(); ++b)
        for (u32 v = 0; v < VertexMovedFlags[b].size(); ++v)
            VertexMovedFlags[b][v] = false;
}

CSkinnedMesh::JointWalk CSkinnedMesh::walkJoints() const
{
    // Depth first from each root in turn, children in order. A joint listed
    // under several parents, or twice under one, is walked once, from where
    // it is first reached: walking it once per path would take time doubling
    // with every level of such joints and would skin its vertices again.
    JointWalk walk;
    std::unordered_set<const SJoint*> seen;
    std::vector<std::pair<SJoint*, SJoint*>> open;
    // The stack is last in, first out, so roots, and children below, are pushed in reverse to come
    // out in list order. Roots A and B with C and D under A give A, C, D, B.
    for (u32 r = Roots.size(); r-- > 0;)
        open.push_back(std::make_pair(Roots[r], (SJoint*)0));
    while (!open.empty()) {
        const std::pair<SJoint*, SJoint*> step = open.back();
        open.pop_back();
        // A joint is marked when it is popped, not when it is pushed, so the recorded parent is
        // the one depth-first order reaches first. The same test ends the walk if the child links
        // form a loop.
        if (!step.first || !seen.insert(step.first).second)
            continue;
        walk.push_back(step);
        for (u32 i = step.first->Children.size(); i-- > 0;)
            open.push_back(std::make_pair(step.first->Children[i], step.first));
    }
    return walk;
}

/// The global matrices of one joint below the given parent.
void CSkinnedMesh::calculateGlobalMatrices(SJoint* joint, SJoint* parent)
{
    if (!joint)
        return;
    if (parent)
        joint->GlobalMatrix = parent->GlobalMatrix * joint->LocalMatrix;
    else
        joint->GlobalMatrix = joint->LocalMatrix;
    // The animated matrices start in the rest pose, so attached buffers and the bounding box can
    // be placed before any frame is played.
    joint->LocalAnimatedMatrix = joint->LocalMatrix;
    joint->GlobalAnimatedMatrix = joint->GlobalMatrix;
    // An identity matrix here is taken to mean that the loader gave no bind matrix, and the
    // inverse of the rest pose is used. A matrix the loader did supply is kept.
    if (nearlyIdentity(joint->InverseBindMatrix)) {
        if (!joint->GlobalMatrix.getInverse(joint->InverseBindMatrix))
            joint->InverseBindMatrix = joint->GlobalMatrix;
    }
}

// ---- animation ----

void CSkinnedMesh::getFrameData(f32 frame, SJoint* joint, core::vector3d<f32>& position, s32& positionHint,
                                core::vector3d<f32>& scale, s32& scaleHint, core::quaternion& rotation,
                                s32& rotationHint)
{
    // Position, scale and rotation are in-out values: with no source, no keys or a frame past the
    // last key, they keep what the caller put in.
    const SJoint* src = joint->AnimationSource;
    if (!src)
        return;
    const bool linear = Interpolation == INTERPOLATE_LINEAR;

    {
        const core::array<SJointPositionKey>& keys = src->PositionKeys;
        const s32 a = findKey(keys, frame, positionHint);
        if (a == -2)
            position = keys[0].Position;
        else if (a >= 0) {
            // Without linear interpolation the value jumps to the key at the end of the interval:
            // between keys at 10 and 20, frame 12 already takes the one at 20.
            if (!linear || a == 0)
                position = keys[a].Position;
            else {
                // Here t measures back from the later key, being 0 on it and 1 on the earlier one.
                // For keys at 10 and 20 with values 0 and 5, frame 12 gives t = 0.8 and 5 + (0 -
                // 5) * 0.8 = 1.
                const f32 t = (keys[a].Frame - frame) / (keys[a].Frame - keys[a - 1].Frame);
                position = keys[a].Position + (keys[a - 1].Position - keys[a].Position) * t;
            }
        }
    }
    {
        const core::array<SJointScaleKey>& keys = src->ScaleKeys;
        const s32 a = findKey(keys, frame, scaleHint);
        if (a == -2)
            scale = keys[0].Scale;
        else if (a >= 0) {
            if (!linear || a == 0)
                scale = keys[a].Scale;
            else {
                const f32 t = (keys[a].Frame - frame) / (keys[a].Frame - keys[a - 1].Frame);
                scale = keys[a].Scale + (keys[a - 1].Scale - keys[a].Scale) * t;
            }
        }
    }
    {
        const core::array<SJointRotationKey>& keys = src->RotationKeys;
        const s32 a = findKey(keys, frame, rotationHint);
        if (a == -2)
            rotation = keys[0].Rotation;
        else if (a >= 0) {
            if (!linear || a == 0)
                rotation = keys[a].Rotation;
            else {
                const f32 t = (keys[a].Frame - frame) / (keys[a].Frame - keys[a - 1].Frame);
                // The later key comes first because t counts back from it, as for positions.
                rotation = slerp(keys[a].Rotation, keys[a - 1].Rotation, t);
            }
        }
    }
}

void CSkinnedMesh::animateMesh(f32 frame, f32 blend)
{
    // Only the frame is compared, not the blend. Code that changes the pose by other means resets
    // AnimatedFrame to -1 so that the next call isn't skipped.
    if (!IsAnimated || frame == AnimatedFrame)
        return;
    AnimatedFrame = frame;
    if (blend <= 0.f)
        return;

    for (u32 i = 0; i < Joints.size(); ++i) {
        SJoint* joint = Joints[i];
        const core::vector3d<f32> oldPosition = joint->AnimatedPosition;
        const core::vector3d<f32> oldScale = joint->AnimatedScale;
        const core::quaternion oldRotation = joint->AnimatedRotation;
        // Starting from the old values means a track without keys blends with itself and so stays
        // put.
        core::vector3d<f32> position = oldPosition;
        core::vector3d<f32> scale = oldScale;
        core::quaternion rotation = oldRotation;
        getFrameData(frame, joint, position, joint->PositionHint, scale, joint->ScaleHint, rotation,
                     joint->RotationHint);
        // Full blend copies the sampled values directly, avoiding a slerp and its rounding. A
        // blend of 0.25 from an old X of 0 towards 8 gives 2.
        if (blend == 1.f) {
            joint->AnimatedPosition = position;
            joint->AnimatedScale = scale;
            joint->AnimatedRotation = rotation;
        } else {
            joint->AnimatedPosition = oldPosition + (position - oldPosition) * blend;
            joint->AnimatedScale = oldScale + (scale - oldScale) * blend;
            joint->AnimatedRotation = slerp(oldRotation, rotation, blend);
        }
    }
    // Only local matrices are brought up to date here; the global ones follow in skinMesh.
    buildLocalAnimatedMatrices();
}

void CSkinnedMesh::buildLocalAnimatedMatrices()
{
    for (u32 i = 0; i < Joints.size(); ++i) {
        SJoint* joint = Joints[i];
        const SJoint* src = joint->AnimationSource;
        // A joint without any keys goes back to its rest matrix, which discards anything a bone
        // node had written into it.
        if (!src || (src->PositionKeys.empty() && src->ScaleKeys.empty() && src->RotationKeys.empty())) {
            joint->LocalAnimatedMatrix = joint->LocalMatrix;
            continue;
        }
        joint->LocalAnimatedMatrix = rotationMatrix(joint->AnimatedRotation);
        joint->LocalAnimatedMatrix.setTranslation(joint->AnimatedPosition);
        // Sampled keys are relative to the parent, so a global-space setting left by a bone node
        // must not apply to them.
        joint->UsesGlobalSkinningSpace = false;
        if (!joint->ScaleKeys.empty()) {
            core::CMatrix4<f32>& m = joint->LocalAnimatedMatrix;
            const core::vector3d<f32>& s = joint->AnimatedScale;
            // Each row is scaled by its own axis, so the scale acts before the rotation. Elements
            // 12 to 14 are left alone, which keeps the translation unscaled.
            m[0] *= s.X; m[1] *= s.X; m[2] *= s.X;
            m[4] *= s.Y; m[5] *= s.Y; m[6] *= s.Y;
            m[8] *= s.Z; m[9] *= s.Z; m[10] *= s.Z;
        }
    }
}

void CSkinnedMesh::buildAllGlobalAnimatedMatrices(SJoint* joint, SJoint* parent)
{
    // A joint in global skinning space already holds its final matrix, so the parent's must not be
    // multiplied in a second time.
    if (!parent || joint->UsesGlobalSkinningSpace)
        joint->GlobalAnimatedMatrix = joint->LocalAnimatedMatrix;
    else
        joint->GlobalAnimatedMatrix = parent->GlobalAnimatedMatrix * joint->LocalAnimatedMatrix;
}

void CSkinnedMesh::buildAllGlobalAnimatedMatrices()
{
    for (const auto& step : walkJoints())
        buildAllGlobalAnimatedMatrices(step.first, step.second);
}

void CSkinnedMesh::skinMesh()
{
    if (!IsAnimated)
        return;
    // Local matrices may have come from bone nodes without a call to animateMesh, so the global
    // ones are always derived again here.
    buildAllGlobalAnimatedMatrices();
    // Under hardware skinning the vertices stay in the rest pose and only the joint matrices are
    // refreshed.
    if (HardwareSkinned)
        return;

    for (u32 i = 0; i < Joints.size(); ++i)
        for (u32 j = 0; j < Joints[i]->AttachedBuffers.size(); ++j) {
            const u32 b = Joints[i]->AttachedBuffers[j];
            if (b < Buffers.size())
                Buffers[b]->BufferTransform = Joints[i]->GlobalAnimatedMatrix;
        }

    // Must come before the joints are applied, or the new pose would be added on top of the
    // previous one.
    clearMovedFlags();
    for (const auto& step : walkJoints())
        skinJoint(step.first);

    for (u32 i = 0; i < TargetBuffers->size(); ++i)
        (*TargetBuffers)[i]->setDirty(EBT_VERTEX);
}

void CSkinnedMesh::skinJoint(SJoint* joint)
{
    if (!joint->Weights.empty()) {
        // Read from right to left: the inverse bind matrix takes a rest vertex into the joint's
        // own space, and the animated matrix carries it from there to the new pose. In the rest
        // pose the two cancel out.
        const core::CMatrix4<f32> p = joint->GlobalAnimatedMatrix * joint->InverseBindMatrix;
        for (u32 i = 0; i < joint->Weights.size(); ++i) {
            const SVertexWeight& w = joint->Weights[i];
            if (w.Strength < 0.01f || !w.MovedFlag)
                continue;
            core::vector3d<f32> pos;
            p.transformVect(pos, w.RestPosition);
            core::vector3d<f32> normal;
            if (NormalsAnimated)
                p.rotateVect(normal, w.RestNormal);
            video::S3DVertex* v = (*TargetBuffers)[w.BufferIndex]->getVertex(w.VertexIndex);
            // The first weight overwrites the old position and later ones add to it. Strength 0.25
            // with X = 4 and strength 0.75 with X = 8 give 1, then 1 + 6 = 7.
            if (!*w.MovedFlag) {
                *w.MovedFlag = true;
                v->Pos = pos * w.Strength;
                if (NormalsAnimated)
                    v->Normal = normal * w.Strength;
            } else {
                v->Pos += pos * w.Strength;
                if (NormalsAnimated)
                    v->Normal += normal * w.Strength;
            }
        }
    }
}

bool CSkinnedMesh::setHardwareSkinning(bool on)
{
    // On switching from software to hardware skinning, the vertices still hold the last blended
    // pose. They are put back to rest, since skinMesh no longer rewrites them. Switching off needs
    // no such step, because the next skinMesh computes them again.
    if (on != HardwareSkinned && on) {
        for (u32 i = 0; i < Joints.size(); ++i)
            for (u32 j = 0; j < Joints[i]->Weights.size(); ++j) {
                const SVertexWeight& w = Joints[i]->Weights[j];
                if (!w.MovedFlag)
                    continue;
                video::S3DVertex* v = Buffers[w.BufferIndex]->getVertex(w.VertexIndex);
                v->Pos = w.RestPosition;
                v->Normal = w.RestNormal;
            }
    }
    HardwareSkinned = on;
    return on;
}

// Joints are paired by name, and the sources then point into the other mesh's joints, so that mesh
// must outlive their use. Passing null clears every source. The result is true only if each joint
// found a partner; a nameless joint counts as unmatched.
bool CSkinnedMesh::useAnimationFrom(const ISkinnedMesh* mesh)
{
    bool unmatched = false;
    for (u32 i = 0; i < Joints.size(); ++i) {
        SJoint* joint = Joints[i];
        joint->AnimationSource = 0;
        if (joint->Name.size() == 0) {
            unmatched = true;
            continue;
        }
        if (mesh) {
            const core::array<SJoint*>& other = mesh->getAllJoints();
            // The search doesn't stop at a match, so among equal names in the other mesh the last
            // one is used.
            for (u32 j = 0; j < other.size(); ++j)
                if (joint->Name == other[j]->Name)
                    joint->AnimationSource = other[j];
        }
        if (!joint->AnimationSource)
            unmatched = true;
    }
    // The new keys can change both whether the mesh is animated and how long it runs.
    checkForAnimation();
    return !unmatched;
}

// ---- joint nodes ----

void CSkinnedMesh::createJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes,
                                IAnimatedMeshSceneNode* animatedMeshSceneNode, ISceneManager* smgr)
{
    // All nodes are created before any is linked, because a parent may come later in the list than
    // its child. The array must be empty on entry, since node i is expected at index i below.
    for (u32 i = 0; i < Joints.size(); ++i)
        jointChildSceneNodes.push_back(new CBoneSceneNode(0, smgr, 0, i, Joints[i]->Name.c_str()));

    // Each joint's node goes below the node of the first other joint that
    // names it as a child.
    std::unordered_map<const SJoint*, u32> firstParent;
    // emplace leaves an existing entry alone, so the lowest-numbered parent is kept. A joint
    // listing itself is passed over, or its node would become its own child.
    for (u32 j = 0; j < Joints.size(); ++j)
        for (u32 k = 0; k < Joints[j]->Children.size(); ++k)
            if (Joints[j]->Children[k] != Joints[j])
                firstParent.emplace(Joints[j]->Children[k], j);
    for (u32 i = 0; i < Joints.size(); ++i) {
        IBoneSceneNode* node = jointChildSceneNodes[i];
        ISceneNode* parent = 0;
        const auto found = firstParent.find(Joints[i]);
        if (found != firstParent.end())
            parent = jointChildSceneNodes[found->second];
        if (!parent)
            parent = animatedMeshSceneNode;
        if (parent)
            parent->addChild(node);
        // Releases the reference from new, after the node has been linked below its parent.
        node->drop();
    }
}

void CSkinnedMesh::transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
    // Stops at the shorter of the two lists, so a node array that doesn't cover every joint is
    // accepted.
    for (u32 i = 0; i < Joints.size() && i < jointChildSceneNodes.size(); ++i) {
        const IBoneSceneNode* node = jointChildSceneNodes[i];
        if (!node)
            continue;
        SJoint* joint = Joints[i];
        // Only rotation and position are carried over, not the node's scale. Follow this with
        // skinMesh: buildLocalAnimatedMatrices, which getMesh runs, would overwrite these
        // matrices.
        joint->LocalAnimatedMatrix = rotationMatrix(node->getRotation());
        joint->LocalAnimatedMatrix.setTranslation(node->getPosition());
        const CBoneSceneNode* bone = static_cast<const CBoneSceneNode*>(node);
        joint->PositionHint = bone->PositionHint;
        joint->ScaleHint = bone->ScaleHint;
        joint->RotationHint = bone->RotationHint;
        joint->UsesGlobalSkinningSpace = node->getSkinningSpace() == SKINNING_SPACE_GLOBAL;
    }
    // The joints no longer match any sampled frame, so the next animateMesh has to do its work
    // even for the frame it did last.
    AnimatedFrame = -1.f;
}

void CSkinnedMesh::transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
    for (u32 i = 0; i < Joints.size() && i < jointChildSceneNodes.size(); ++i) {
        const CBoneSceneNode* bone = static_cast<const CBoneSceneNode*>(jointChildSceneNodes[i]);
        if (!bone)
            continue;
        // The hints only say where the key search begins, so copying them speeds up lookups for
        // this node set without changing the pose.
        Joints[i]->PositionHint = bone->PositionHint;
        Joints[i]->ScaleHint = bone->ScaleHint;
        Joints[i]->RotationHint = bone->RotationHint;
    }
}

void CSkinnedMesh::recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
    for (u32 i = 0; i < Joints.size() && i < jointChildSceneNodes.size(); ++i) {
        CBoneSceneNode* bone = static_cast<CBoneSceneNode*>(jointChildSceneNodes[i]);
        if (!bone)
            continue;
        const SJoint* joint = Joints[i];
        // The reverse of transferJointsToMesh. It reads the local matrices, so they must be
        // current, as they are after animateMesh.
        bone->setPosition(joint->LocalAnimatedMatrix.getTranslation());
        bone->setRotation(rotationFromMatrix(joint->LocalAnimatedMatrix));
        bone->PositionHint = joint->PositionHint;
        bone->ScaleHint = joint->ScaleHint;
        bone->RotationHint = joint->RotationHint;
    }
}

// ---- tangents ----

void CSkinnedMesh::convertMeshToTangents()
{
    for (u32 b = 0; b < Buffers.size(); ++b) {
        SSkinMeshBuffer* buffer = Buffers[b];
        if (!buffer)
            continue;
        buffer->MoveTo_Tangents();
        // Buffers that did not end up in the tangent format are passed over, since the code below
        // reads TangentVertices.
        if (buffer->VertexType != video::EVT_TANGENTS)
            continue;
        video::S3DVertexTangents* v = buffer->TangentVertices.pointer();
        const u16* idx = buffer->Indices.const_pointer();
        const u32 count = buffer->TangentVertices.size();
        // The i + 2 bound leaves out one or two stray indices at the end that don't form a
        // triangle.
        for (u32 i = 0; i + 2 < buffer->Indices.size(); i += 3) {
            const u16 i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
            // Indices past the vertices come from bad mesh data: skip the triangle.
            if (i0 >= count || i1 >= count || i2 >= count)
                continue;
            // Each call writes only its first vertex, so the triangle is passed three times.
            // Rotating the corners keeps the winding, and with it the side the normal points to. A
            // vertex shared by triangles keeps the result of the last one.
            calculateTangents(v[i0], v[i1], v[i2]);
            calculateTangents(v[i1], v[i2], v[i0]);
            calculateTangents(v[i2], v[i0], v[i1]);
        }
    }
}

void CSkinnedMesh::calculateTangents(video::S3DVertexTangents& v0, const video::S3DVertexTangents& v1,
                                     const video::S3DVertexTangents& v2)
{
    const core::vector3d<f32> a = v0.Pos - v1.Pos;
    const core::vector3d<f32> b = v2.Pos - v0.Pos;
    const f32 s1 = v0.TCoords.X, t1 = v0.TCoords.Y;
    const f32 s2 = v1.TCoords.X, t2 = v1.TCoords.Y;
    const f32 s3 = v2.TCoords.X, t3 = v2.TCoords.Y;

    // The edges run v1 to v0 and v0 to v2. For corners (0,0,0), (1,0,0) and (0,1,0) the product is
    // (0,0,-1), so the winding decides the facing.
    core::vector3d<f32> normal = a.crossProduct(b);
    // Triangles without area give a zero vector, which is kept instead of being normalized. The
    // same holds below when the texture coordinates span no area.
    if (normal.getLength() != 0.f)
        normal.normalize();
    core::vector3d<f32> binormal = a * (s3 - s1) - b * (s1 - s2);
    if (binormal.getLength() != 0.f)
        binormal.normalize();
    core::vector3d<f32> tangent = a * (t3 - t1) - b * (t1 - t2);
    if (tangent.getLength() != 0.f)
        tangent.normalize();
    // Makes the tangent follow growing texture X whether or not the mapping is mirrored. With the
    // corners above and texture coordinates (0,0), (1,0) and (0,1), the tangent is first (-1,0,0)
    // and the product is 1, so it flips to (1,0,0) and the binormal to (0,-1,0). Negating both
    // leaves their cross product unchanged.
    if (tangent.crossProduct(binormal).dotProduct(normal) > 0.f) {
        tangent = -tangent;
        binormal = -binormal;
    }
    v0.Normal = normal;
    v0.Tangent = tangent;
    v0.Binormal = binormal;
}

} // namespace scene
} // namespace zoz
