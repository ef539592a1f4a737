/*
 * Deforms a source mesh by joint matrices on the CPU and serves the result through one proxy per
 * source buffer. onAnimate only marks the matrices stale; the next skin or getBoundingBox
 * recomputes them from the joint nodes' absolute transforms, and the buffers then share them.
 * onPrepareBufferForRendering asks the driver for output storage and runs skin on it, and
 * releaseProcessBuffer hands that storage back. While ProcessBufferHeld is set,
 * setIsSkinningEnabled leaves the proxies' streams alone, since they may point into driver
 * storage. With skinning off, the proxies read the source's positions and normals directly.
 */
#include "CColladaSkinnedMesh.h"

#include "CColladaDeformSupport.h"
#include "CRootSceneNode.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "SColladaRecords.h"

#include <cmath>

namespace zoz {
namespace scene {

using collada::SArrays;

namespace {

typedef core::CMatrix4<f32> Matrix;

/// m = a after b as affine transforms (m v = a (b v)), the last row 0, 0, 0, 1;
/// m is neither a nor b.
void affineProduct(const f32* a, const f32* b, f32* m)
{
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m[col * 4 + row] = a[row] * b[col * 4] + a[4 + row] * b[col * 4 + 1] + a[8 + row] * b[col * 4 + 2];
    // Matrices are stored by column, with the translation in elements 12 to 14. If b scales by 2
    // and moves x by 1, and a moves x by 5, then m[12] = 1 * 1 + 5 = 6, and x = 3 goes to 2 * 3 +
    // 6 = 12.
    for (int row = 0; row < 3; ++row)
        m[12 + row] = a[row] * b[12] + a[4 + row] * b[13] + a[8 + row] * b[14] + a[12 + row];
    m[3] = m[7] = m[11] = 0.f;
    m[15] = 1.f;
}

Matrix fromFloats(const f32* f)
{
    Matrix m(Matrix::EM4CONST_NOTHING);
    std::memcpy(m.pointer(), f, 16 * sizeof(f32));
    return m;
}

void transformPoint(const Matrix& m, const f32 in[3], f32 out[3])
{
    // Each out element is written while in is still being read, so the two must be different
    // arrays.
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
}

/// Four floats worked on at once by the compiler's vector operations.
typedef f32 Lanes __attribute__((vector_size(16)));

Lanes splat(f32 s) { return Lanes{s, s, s, s}; }

/// Four consecutive floats of a matrix: one column.
Lanes column(const f32* m)
{
    // Copied rather than loaded through a vector pointer, because a matrix column need not lie on
    // a 16-byte boundary.
    Lanes c;
    std::memcpy(&c, m, sizeof c);
    return c;
}

/// The first three lanes to three floats.
void store(f32* out, Lanes v)
{
    // The fourth lane is dropped: writing it would overrun a 12-byte element and spoil whatever
    // follows it in the vertex.
    for (int k = 0; k < 3; ++k) {
        const f32 lane = v[k];
        std::memcpy(out + k, &lane, 4);
    }
}

/// Source position and (with Normals) normal of vertex v; Floats: both
/// streams hold plain floats.
template <bool Normals, bool Floats> void readSource(const SArrays& in, u32 v, f32* p, f32* n)
{
    if (Floats) {
        const u8* sp = in.Position.Pointer + (size_t)v * in.Position.Stride;
        const u8* sn = Normals ? in.Normal.Pointer + (size_t)v * in.Normal.Stride : nullptr;
        for (int k = 0; k < 3; ++k) {
            std::memcpy(p + k, sp + 4 * k, 4);
            if (Normals)
                std::memcpy(n + k, sn + 4 * k, 4);
        }
    } else {
        collada::readPosition(in, v, p);
        if (Normals)
            collada::readNormal(in, v, n);
    }
}

/// A present stream of three floats a vertex, read without conversion.
bool isFloat(const SArrays::SStream& s)
{
    return s.Pointer &&
           (s.Type == SArrays::ECT_FLOAT || s.Type == SArrays::ECT_FLOAT_4 || s.Type == SArrays::ECT_FLOAT_5);
}

} // namespace

// The controller must not be null, as its body and id are read at once. The source mesh has to
// exist before the skin buffers are prepared, because their number and vertex ranges come from it.
CColladaSkinnedMesh::CColladaSkinnedMesh(const collada::CColladaDatabase& database,
                                         const collada::SController* controller,
                                         const res::vector<res::String>* skeletonNames, collada::IRootSceneNode* root,
                                         bool useProcessBuffers, video::IVideoDriver* driver)
    : IColladaSkinnedMesh(database), MatricesStale(false), JointPointersStale(true), SourceBufferHeld(false),
      Box(-1, -1, -1, 1, 1, 1), Source(nullptr), Skin(reinterpret_cast<const collada::SSkin*>(controller->Body.get())),
      SkeletonNames(skeletonNames), Attached(nullptr)
{
    setId(controller->Id.c_str());
    instanciateMesh(root);
    prepareSkinBuffers(useProcessBuffers, driver);
    // A bind shape within 1e-6 of identity lets computeJointMatrices skip a second product for
    // every joint. A translation of 0.001 in x, element 12 (c = 3, r = 0), is enough to clear the
    // flag.
    BindShapeIdentity = true;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const f32 e = Skin->BindShape[c * 4 + r];
            if (std::fabs(e - (r == c ? 1.f : 0.f)) > 1e-6f)
                BindShapeIdentity = false;
        }
}

CColladaSkinnedMesh::~CColladaSkinnedMesh()
{
    // The mesh gives up its references to the source and the proxies. The attached node and the
    // joint matrices are only pointed at, so they are not dropped here.
    if (Source)
        Source->drop();
    for (u32 i = 0; i < Buffers.size(); ++i)
        Buffers[i].Proxy->drop();
}

void CColladaSkinnedMesh::instanciateMesh(collada::IRootSceneNode* root)
{
    const c8* id = collada::urlTarget(Skin->Source);
    // The id is tried as a geometry first and then as a controller, so a skin can also sit on top
    // of another controller's mesh. If both fail, Source stays null, the buffer count is 0 and the
    // box keeps its initial -1 to 1.
    Source = Database.constructGeometry(id, root);
    if (!Source)
        Source = Database.constructController(id, root);
    const u32 count = getMeshBufferCount();
    Materials.set_used(count);
    for (u32 i = 0; i < count; ++i)
        Materials[i] = nullptr;
    MaterialDatabases.resize(count);
    if (Source)
        Box = Source->getBoundingBox();
}

u32 CColladaSkinnedMesh::getMeshBufferCount() const { return Source ? Source->getMeshBufferCount() : 0; }

u32 CColladaSkinnedMesh::components(u32 i) const
{
    // Normals are requested only for lit materials. The same mask is used for kept and for
    // per-frame storage.
    return video::EVC_POSITION |
           (Buffers[i].Proxy->getMaterial().getFlag(video::EMF_LIGHTING) ? video::EVC_NORMAL : 0);
}

void CColladaSkinnedMesh::prepareSkinBuffers(bool useProcessBuffers, video::IVideoDriver* driver)
{
    const u8* counts = Skin->InfluenceCounts.get();
    for (u32 i = 0; i < getMeshBufferCount(); ++i) {
        IMeshBuffer* source = Source->getMeshBuffer(i);
        collada::CMeshBufferProxy* proxy = new collada::CMeshBufferProxy(source, &Box);
        // The proxy starts with the source's streams, so those that skinning does not touch stay
        // shared. Position and normal are then cleared so that skin, which returns on a null
        // position, cannot write into the source's own vertices.
        proxy->Arrays.assign(source->getVertices(), source->getVertexType());
        collada::makeFloatOutput(proxy->Arrays);
        proxy->Arrays.Position.Pointer = nullptr;
        proxy->Arrays.Normal.Pointer = nullptr;
        // Influences are stored one vertex after another as pairs, so the start of this buffer is
        // twice the sum of the counts before its first vertex. With counts 2, 3, 1 and a first
        // vertex of 2, offset is 5 and WeightOffset is 10.
        u32 offset = 0;
        for (u32 v = 0; counts && v < source->getVertexIndexStart(); ++v)
            offset += counts[v];
        Buffers.push_back({proxy, 2 * offset});
        if (!useProcessBuffers && driver) {
            driver->getProcessBuffer(proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(), components(i),
                                     video::EPBT_KEPT, proxy->Arrays, &proxy->DriverBinding, true);
            ProcessBufferHeld = 1;
        }
    }
}

core::CMatrix4<f32> CColladaSkinnedMesh::getBindShapeMatrix() const { return fromFloats(Skin->BindShape); }

void CColladaSkinnedMesh::attach(ISceneNode* node)
{
    // With skinning off, lookUpJoints returns without clearing JointPointersStale, so the lookup
    // takes place at the first matrix computation after skinning is enabled again.
    Attached = node;
    MatricesStale = true;
    JointPointersStale = true;
    lookUpJoints();
}

void CColladaSkinnedMesh::lookUpJoints()
{
    if (!SkinningEnabled || !JointPointersStale)
        return;
    const s32 count = Skin->JointCount > 0 ? Skin->JointCount : 0;
    Joints.set_used((u32)count);
    const res::String* names = count ? Skin->JointNames.get() : nullptr;
    for (s32 j = 0; j < count; ++j) {
        ISceneNode* node = collada::findSceneNodeFromScopeID(Attached, names[j].c_str());
        // This points at the node's own matrix, so later movement is seen without another lookup.
        // The joint nodes must therefore stay alive until attach is called with another node and
        // the lookup is repeated.
        Joints[(u32)j].Absolute = node ? &node->getAbsoluteTransformation() : nullptr;
    }
    JointPointersStale = false;
}

void CColladaSkinnedMesh::computeJointMatrices()
{
    if (!SkinningEnabled)
        return;
    // Each result is absolute * inverse bind * bind shape: a vertex first takes the bind shape,
    // then goes into the joint's space, then into the world.
    lookUpJoints();
    const f32* inverse = Joints.size() ? Skin->InverseBindMatrices.get() : nullptr;
    const Matrix shape = getBindShapeMatrix();
    for (u32 j = 0; j < Joints.size(); ++j) {
        Matrix& m = Joints[j].Matrix;
        const Matrix* a = Joints[j].Absolute;
        // A joint that was not found keeps its bind pose.
        if (!a || a->getDefinitelyIdentityMatrix())
            std::memcpy(m.pointer(), inverse + 16 * j, 16 * sizeof(f32));
        else
            affineProduct(a->pointer(), inverse + 16 * j, m.pointer());
        if (!BindShapeIdentity) {
            // The copy is needed because affineProduct must not write to one of its own operands.
            const Matrix joint = m;
            affineProduct(joint.pointer(), shape.pointer(), m.pointer());
        }
    }
    MatricesStale = false;
}

void CColladaSkinnedMesh::computeBoundingBox()
{
    // Run first because it also refreshes the joint pointers used below. Joints without a node add
    // nothing, and if none has one, Box keeps its previous value.
    computeJointMatrices();
    const f32* boxes = Skin->JointBoxCount > 0 ? Skin->JointBoxes.get() : nullptr;
    bool first = true;
    for (u32 j = 0; j < Joints.size(); ++j) {
        const Matrix* a = Joints[j].Absolute;
        if (!a)
            continue;
        // Without stored joint boxes the bounds enclose only the joints' world positions.
        if (!boxes) {
            const core::vector3d<f32> t((*a)[12], (*a)[13], (*a)[14]);
            if (first)
                Box.reset(t);
            else
                Box.addInternalPoint(t);
            first = false;
            continue;
        }
        const f32* b = boxes + 6 * j;
        f32 lo[3], hi[3];
        if (a->getDefinitelyIdentityMatrix()) {
            for (int k = 0; k < 3; ++k) {
                lo[k] = b[k];
                hi[k] = b[3 + k];
            }
        } else {
            // A rotation or mirroring can exchange the ends of an axis, so they are put back in
            // order. A half turn about z takes corners (1, 1, 1) and (2, 2, 2) to (-1, -1, 1) and
            // (-2, -2, 2); after the swap x and y run from -2 to -1.
            transformPoint(*a, b, lo);
            transformPoint(*a, b + 3, hi);
            for (int k = 0; k < 3; ++k)
                if (lo[k] > hi[k])
                    std::swap(lo[k], hi[k]);
        }
        const core::aabbox3d<f32> jb(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        if (first)
            Box = jb;
        else
            Box.addInternalBox(jb);
        first = false;
    }
}

const core::aabbox3d<f32>& CColladaSkinnedMesh::getBoundingBox() const
{
    if (MatricesStale) {
        CColladaSkinnedMesh* self = const_cast<CColladaSkinnedMesh*>(this);
        self->computeBoundingBox();
        // computeJointMatrices leaves the flag set when skinning is off. Clearing it here keeps
        // repeated queries from recomputing the box until the next onAnimate or attach.
        self->MatricesStale = false;
    }
    return Box;
}

void CColladaSkinnedMesh::onAnimate(u32 timeMs)
{
    if (Source)
        Source->onAnimate(timeMs);
    // Nothing is computed yet, so the joint transforms are read as they stand at first use, not as
    // they are during this call.
    MatricesStale = true;
}

s32 CColladaSkinnedMesh::onPrepareBufferForRendering(s32 step, video::IVideoDriver* driver, u32 i)
{
    s32 r = Source ? Source->onPrepareBufferForRendering(step, driver, i) : 16;
    // One flag serves the whole mesh and is overwritten by each call, so it describes only the
    // buffer prepared last.
    SourceBufferHeld = step == 1 && (r & 4) != 0;
    if (!SkinningEnabled)
        return r;
    collada::CMeshBufferProxy* proxy = Buffers[i].Proxy;
    // From here the driver's answer replaces the source's. Step 0 asks for kept storage, any other
    // step for scratch storage, and vertices are skinned only when the answer has bit 4 set.
    r = (s32)driver->getProcessBuffer(proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(), components(i),
                                      step == 0 ? video::EPBT_KEPT : video::EPBT_SCRATCH, proxy->Arrays,
                                      &proxy->DriverBinding, false);
    if (r & 4) {
        ProcessBufferHeld = 1;
        skin(i);
    }
    return r;
}

void CColladaSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 i)
{
    if (SourceBufferHeld) {
        Source->releaseProcessBuffer(driver, i);
        SourceBufferHeld = false;
    }
    // Skinning may have been switched off while storage was held, which left the streams pointing
    // at it. Enabling it for the release and disabling it after ProcessBufferHeld is cleared makes
    // the last call point the proxies back at the source.
    const bool wasDisabled = !SkinningEnabled;
    if (wasDisabled)
        setIsSkinningEnabled(true);
    collada::CMeshBufferProxy* proxy = Buffers[i].Proxy;
    driver->releaseProcessBuffer(video::EPBT_SCRATCH, proxy->Arrays.Position.Pointer, proxy->getVertexIndexStart(),
                                 proxy->Arrays.Position.Stride);
    proxy->Arrays.Position.Pointer = nullptr;
    proxy->Arrays.Normal.Pointer = nullptr;
    ProcessBufferHeld = 0;
    if (wasDisabled)
        setIsSkinningEnabled(false);
}

void CColladaSkinnedMesh::setIsSkinningEnabled(bool enable)
{
    // This reads the old SkinningEnabled, so it must come before the assignment at the end. Going
    // from off to on marks the matrices stale, because they were not updated while skinning was
    // off.
    MatricesStale = !SkinningEnabled && enable;
    if (!ProcessBufferHeld) {
        for (u32 i = 0; i < Buffers.size(); ++i) {
            SArrays& out = Buffers[i].Proxy->Arrays;
            if (enable) {
                out.Position.Pointer = nullptr;
                out.Normal.Pointer = nullptr;
                collada::makeFloatOutput(out);
            } else {
                const SArrays& in = *static_cast<const SArrays*>(Source->getMeshBuffer(i)->getVertices());
                out.Position = in.Position;
                out.Normal = in.Normal;
                // The source's scale and offset go along with its streams, since its positions may
                // be stored in a converted form that cannot be read without them.
                for (int k = 0; k < 3; ++k) {
                    out.PositionScale[k] = in.PositionScale[k];
                    out.PositionOffset[k] = in.PositionOffset[k];
                }
            }
        }
    }
    SkinningEnabled = enable;
}

void CColladaSkinnedMesh::skin(u32 i)
{
    if (i >= Buffers.size())
        return;
    if (MatricesStale)
        computeJointMatrices();
    collada::CMeshBufferProxy* proxy = Buffers[i].Proxy;
    const SArrays& out = proxy->Arrays;
    const SArrays& in = *static_cast<const SArrays*>(Source->getMeshBuffer(i)->getVertices());
    // Without output storage there is nowhere to write, so the call does nothing.
    if (!out.Position.Pointer)
        return;
    // The influence index belongs to the buffer's first vertex; the two must be passed together,
    // or vertices would take each other's weights.
    const u32 at = Buffers[i].WeightOffset, start = proxy->getVertexIndexStart(), end = proxy->getVertexIndexEnd();
    // Separate loops for positions with and without normals, and for float
    // sources, which need no conversion.
    if (out.Normal.Pointer && in.Normal.Pointer) {
        if (isFloat(in.Position) && isFloat(in.Normal))
            skinVertices<true, true>(in, out, at, start, end);
        else
            skinVertices<true, false>(in, out, at, start, end);
    } else if (isFloat(in.Position)) {
        skinVertices<false, true>(in, out, at, start, end);
    } else {
        skinVertices<false, false>(in, out, at, start, end);
    }
}

template <bool Normals, bool Floats>
void CColladaSkinnedMesh::skinVertices(const SArrays& in, const SArrays& out, u32 at, u32 start, u32 end) const
{
    // The three rows of a joint's matrix are worked on side by side: lane r of
    // a column holds row r, so every lane does the scalar sums in the same
    // order and gives the same bits.
    const u8* counts = Skin->InfluenceCounts.get();
    // Each pair holds a joint index followed by an index into the weight table, so equal weights
    // can share one entry.
    const u16* pairs = Skin->Influences.get();
    const f32* weights = Skin->Weights.get();
    const SJoint* joints = Joints.const_pointer();
    const u32 jointCount = Joints.size();
    for (u32 v = start; v < end; ++v) {
        Lanes px, py, pz, nx, ny, nz;
        {
            f32 p[3] = {0, 0, 0}, n[3] = {0, 0, 0};
            readSource<Normals, Floats>(in, v, p, n);
            px = splat(p[0]), py = splat(p[1]), pz = splat(p[2]);
            nx = splat(n[0]), ny = splat(n[1]), nz = splat(n[2]);
        }
        Lanes pos = splat(0.f), nor = splat(0.f);
        f32 sum = 0.f;
        const u32 influences = counts ? counts[v] : 0;
        // The index advances in the loop header, so a skipped influence is still stepped over and
        // the next vertex starts at its own pairs.
        for (u32 k = 0; k < influences; ++k, at += 2) {
            const u16 joint = pairs[at];
            const f32 w = weights[pairs[at + 1]];
            // Skipped influences do not count towards the sum, so the division below spreads their
            // share over the remaining joints.
            if (w == 0.f || joint >= jointCount)
                continue;
            sum += w;
            const f32* m = joints[joint].Matrix.pointer();
            const Lanes c0 = column(m), c1 = column(m + 4), c2 = column(m + 8);
            const Lanes weight = splat(w);
            // Positions include the translation column, while normals take only the first three
            // columns, since a direction must not be moved.
            pos += weight * (((c0 * px + c1 * py) + c2 * pz) + column(m + 12));
            if (Normals)
                nor += weight * ((c0 * nx + c1 * ny) + c2 * nz);
        }
        f32* op = collada::outputAt(out.Position, v);
        f32* on = Normals ? collada::outputAt(out.Normal, v) : nullptr;
        if (sum == 0.f) {
            // Nothing moves this vertex: it keeps its source position rather
            // than a division by zero.
            f32 p[3] = {0, 0, 0}, n[3] = {0, 0, 0};
            readSource<Normals, Floats>(in, v, p, n);
            std::memcpy(op, p, 12);
            if (Normals)
                std::memcpy(on, n, 12);
            continue;
        }
        // Weights need not add up to 1. With 0.6 and 0.2 the sum is 0.8 and the result is scaled
        // by 1.25. Normals get the same factor but are not brought to unit length. A sum of
        // exactly 1 skips the division.
        if (sum != 1.f) {
            const Lanes s = splat(1.f / sum);
            pos *= s;
            nor *= s;
        }
        store(op, pos);
        if (Normals)
            store(on, nor);
    }
}

} // namespace scene
} // namespace zoz
