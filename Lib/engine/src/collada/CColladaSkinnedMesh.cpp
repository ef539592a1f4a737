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

/// c = a after b as affine transforms (c v = a (b v)), the last row 0, 0, 0, 1.
Matrix affineProduct(const Matrix& a, const Matrix& b)
{
    Matrix c(Matrix::EM4CONST_NOTHING);
    f32* m = c.pointer();
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m[col * 4 + row] = a[row] * b[col * 4] + a[4 + row] * b[col * 4 + 1] + a[8 + row] * b[col * 4 + 2];
    for (int row = 0; row < 3; ++row)
        m[12 + row] = a[row] * b[12] + a[4 + row] * b[13] + a[8 + row] * b[14] + a[12 + row];
    m[3] = m[7] = m[11] = 0.f;
    m[15] = 1.f;
    return c;
}

Matrix fromFloats(const f32* f)
{
    Matrix m(Matrix::EM4CONST_NOTHING);
    std::memcpy(m.pointer(), f, 16 * sizeof(f32));
    return m;
}

void transformPoint(const Matrix& m, const f32 in[3], f32 out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
}

void rotateVector(const Matrix& m, const f32 in[3], f32 out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2];
}

} // namespace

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
    if (Source)
        Source->drop();
    for (u32 i = 0; i < Buffers.size(); ++i)
        Buffers[i].Proxy->drop();
}

void CColladaSkinnedMesh::instanciateMesh(collada::IRootSceneNode* root)
{
    const c8* id = collada::urlTarget(Skin->Source);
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
    return video::EVC_POSITION |
           (Buffers[i].Proxy->getMaterial().getFlag(video::EMF_LIGHTING) ? video::EVC_NORMAL : 0);
}

void CColladaSkinnedMesh::prepareSkinBuffers(bool useProcessBuffers, video::IVideoDriver* driver)
{
    const u8* counts = Skin->InfluenceCounts.get();
    for (u32 i = 0; i < getMeshBufferCount(); ++i) {
        IMeshBuffer* source = Source->getMeshBuffer(i);
        collada::CMeshBufferProxy* proxy = new collada::CMeshBufferProxy(source, &Box);
        proxy->Arrays.assign(source->getVertices(), source->getVertexType());
        collada::makeFloatOutput(proxy->Arrays);
        proxy->Arrays.Position.Pointer = nullptr;
        proxy->Arrays.Normal.Pointer = nullptr;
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
        Joints[(u32)j].Absolute = node ? &node->getAbsoluteTransformation() : nullptr;
    }
    JointPointersStale = false;
}

void CColladaSkinnedMesh::computeJointMatrices()
{
    if (!SkinningEnabled)
        return;
    lookUpJoints();
    const f32* inverse = Joints.size() ? Skin->InverseBindMatrices.get() : nullptr;
    const Matrix shape = getBindShapeMatrix();
    for (u32 j = 0; j < Joints.size(); ++j) {
        const Matrix bind = fromFloats(inverse + 16 * j);
        const Matrix* a = Joints[j].Absolute;
        // A joint that was not found keeps its bind pose.
        Matrix m = !a || a->getDefinitelyIdentityMatrix() ? bind : affineProduct(*a, bind);
        if (!BindShapeIdentity)
            m = affineProduct(m, shape);
        Joints[j].Matrix = m;
    }
    MatricesStale = false;
}

void CColladaSkinnedMesh::computeBoundingBox()
{
    computeJointMatrices();
    const f32* boxes = Skin->JointBoxCount > 0 ? Skin->JointBoxes.get() : nullptr;
    bool first = true;
    for (u32 j = 0; j < Joints.size(); ++j) {
        const Matrix* a = Joints[j].Absolute;
        if (!a)
            continue;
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
        self->MatricesStale = false;
    }
    return Box;
}

void CColladaSkinnedMesh::onAnimate(u32 timeMs)
{
    if (Source)
        Source->onAnimate(timeMs);
    MatricesStale = true;
}

s32 CColladaSkinnedMesh::onPrepareBufferForRendering(s32 step, video::IVideoDriver* driver, u32 i)
{
    s32 r = Source ? Source->onPrepareBufferForRendering(step, driver, i) : 16;
    SourceBufferHeld = step == 1 && (r & 4) != 0;
    if (!SkinningEnabled)
        return r;
    collada::CMeshBufferProxy* proxy = Buffers[i].Proxy;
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
    SArrays& out = proxy->Arrays;
    const SArrays& in = *static_cast<const SArrays*>(Source->getMeshBuffer(i)->getVertices());
    if (!out.Position.Pointer)
        return;
    const bool normals = out.Normal.Pointer && in.Normal.Pointer;
    const u8* counts = Skin->InfluenceCounts.get();
    const u16* pairs = Skin->Influences.get();
    const f32* weights = Skin->Weights.get();
    u32 at = Buffers[i].WeightOffset;
    const u32 end = proxy->getVertexIndexEnd();
    for (u32 v = proxy->getVertexIndexStart(); v < end; ++v) {
        f32 p[3] = {0, 0, 0}, n[3] = {0, 0, 0};
        collada::readPosition(in, v, p);
        if (normals)
            collada::readNormal(in, v, n);
        f32 pos[3] = {0, 0, 0}, nor[3] = {0, 0, 0};
        f32 sum = 0.f;
        const u32 influences = counts ? counts[v] : 0;
        for (u32 k = 0; k < influences; ++k, at += 2) {
            const u16 joint = pairs[at];
            const f32 w = weights[pairs[at + 1]];
            if (w == 0.f || joint >= Joints.size())
                continue;
            sum += w;
            const Matrix& m = Joints[joint].Matrix;
            f32 t[3];
            transformPoint(m, p, t);
            for (int c = 0; c < 3; ++c)
                pos[c] += w * t[c];
            if (normals) {
                rotateVector(m, n, t);
                for (int c = 0; c < 3; ++c)
                    nor[c] += w * t[c];
            }
        }
        if (sum == 0.f) {
            // Nothing moves this vertex: it keeps its source position rather
            // than a division by zero.
            for (int c = 0; c < 3; ++c) {
                pos[c] = p[c];
                nor[c] = n[c];
            }
        } else if (sum != 1.f) {
            const f32 s = 1.f / sum;
            for (int c = 0; c < 3; ++c) {
                pos[c] *= s;
                nor[c] *= s;
            }
        }
        std::memcpy(collada::outputAt(out.Position, v), pos, 12);
        if (normals)
            std::memcpy(collada::outputAt(out.Normal, v), nor, 12);
    }
}

} // namespace scene
} // namespace zoz
