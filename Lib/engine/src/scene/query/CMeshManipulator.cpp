#include "CMeshManipulator.h"

#include "CMeshBuffer.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

#include <cmath>

namespace zoz {
namespace scene {

namespace {

const core::aabbox3df kUnitBox(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1));

/// Largest number of vertices 16-bit indices can reach.
const u32 kMaxVertices = 65536;

const u16* indicesOf(const IMeshBuffer* mb) { return static_cast<const u16*>(mb->getIndices()); }

/// True when the triangle starting at index position i uses only existing vertices.
bool triangleInRange(const u16* idx, u32 i, u32 vertexCount)
{
    return idx[i] < vertexCount && idx[i + 1] < vertexCount && idx[i + 2] < vertexCount;
}

bool fixedLayout(video::E_VERTEX_TYPE type)
{
    return type == video::EVT_STANDARD || type == video::EVT_2TCOORDS || type == video::EVT_TANGENTS;
}

/// Vertex i of a buffer of a fixed layout, seen through the part all layouts share.
video::S3DVertex& baseVertex(IMeshBuffer* mb, u32 i)
{
    u8* base = static_cast<u8*>(mb->getVertices());
    return *reinterpret_cast<video::S3DVertex*>(base + (size_t)i * video::getVertexPitchFromType(mb->getVertexType()));
}

core::vector3df faceNormal(const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2)
{
    return (p2 - p0).crossProduct(p1 - p0).normalize();
}

/// The interior angles (radians) at the three corners.
core::vector3df cornerAngles(const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2)
{
    const f32 a = p1.getDistanceFrom(p2), b = p0.getDistanceFrom(p2), c = p0.getDistanceFrom(p1);
    auto angle = [](f32 num, f32 den) {
        if (den == 0.f)
            return 0.f;
        return std::acos(core::clamp(num / den, -1.f, 1.f));
    };
    return core::vector3df(angle(b * b + c * c - a * a, 2 * b * c), angle(a * a + c * c - b * b, 2 * a * c),
                           angle(a * a + b * b - c * c, 2 * a * b));
}

template <class T>
CMeshBuffer<T>* newBufferLike(const IMeshBuffer* source)
{
    CMeshBuffer<T>* b = new CMeshBuffer<T>();
    b->Material = source->getMaterial();
    b->BoundingBox = source->getBoundingBox();
    return b;
}

/// Hands the buffer to the mesh, which becomes its only owner.
void give(SMesh* mesh, IMeshBuffer* buffer)
{
    mesh->addMeshBuffer(buffer);
    buffer->drop();
}

SMesh* newMeshLike(const IMesh* source)
{
    SMesh* mesh = new SMesh();
    mesh->BoundingBox = source->getBoundingBox();
    return mesh;
}

template <class T>
IMeshBuffer* copyBuffer(const IMeshBuffer* mb)
{
    CMeshBuffer<T>* b = newBufferLike<T>(mb);
    b->MappingHint_Vertex = mb->getHardwareMappingHint_Vertex();
    b->MappingHint_Index = mb->getHardwareMappingHint_Index();
    b->ChangedID_Vertex = mb->getChangedID_Vertex();
    b->ChangedID_Index = mb->getChangedID_Index();
    const T* v = static_cast<const T*>(mb->getVertices());
    b->Vertices.reallocate(mb->getVertexCount());
    for (u32 i = 0; i < mb->getVertexCount(); ++i)
        b->Vertices.push_back(v[i]);
    const u16* idx = indicesOf(mb);
    b->Indices.reallocate(mb->getIndexCount());
    for (u32 i = 0; i < mb->getIndexCount(); ++i)
        b->Indices.push_back(idx[i]);
    return b;
}

template <class T>
IMeshBuffer* uniqueBuffer(const IMeshBuffer* mb)
{
    CMeshBuffer<T>* b = newBufferLike<T>(mb);
    const T* v = static_cast<const T*>(mb->getVertices());
    const u16* idx = indicesOf(mb);
    const u32 ic = mb->getIndexCount(), vc = mb->getVertexCount();
    b->Vertices.reallocate(ic);
    b->Indices.reallocate(ic);
    for (u32 i = 0; i + 2 < ic; i += 3) {
        if (!triangleInRange(idx, i, vc))
            continue;
        for (u32 k = 0; k < 3; ++k) {
            b->Indices.push_back((u16)b->Vertices.size());
            b->Vertices.push_back(v[idx[i + k]]);
        }
    }
    return b;
}

/// Calls add(vertex index) once per index, in order, leaving out whole triangles
/// that use a vertex the buffer does not have.
template <class Add>
void forEachUsableIndex(const IMeshBuffer* mb, Add add)
{
    const u16* idx = indicesOf(mb);
    const u32 ic = mb->getIndexCount(), vc = mb->getVertexCount();
    u32 i = 0;
    for (; i + 2 < ic; i += 3)
        if (triangleInRange(idx, i, vc))
            for (u32 k = 0; k < 3; ++k)
                add(idx[i + k]);
    for (; i < ic; ++i)
        if (idx[i] < vc)
            add(idx[i]);
}

/// Buffers whose unrolled form needs more vertices than 16-bit indices reach are left out.
bool unrollable(const IMeshBuffer* mb)
{
    if (mb->getIndexCount() <= kMaxVertices)
        return true;
    os::Printer::log("Mesh buffer left out: too many indices to give each its own vertex", ELL_ERROR);
    return false;
}

video::S3DVertex2TCoords twoCoordsFrom(const IMeshBuffer* mb, u32 i)
{
    if (mb->getVertexType() == video::EVT_2TCOORDS)
        return static_cast<const video::S3DVertex2TCoords*>(mb->getVertices())[i];
    const video::S3DVertex& s = baseVertex(const_cast<IMeshBuffer*>(mb), i);
    video::S3DVertex2TCoords v(s.Pos, s.Color, s.TCoords, s.TCoords);
    v.Normal.set(0, 0, 0);
    return v;
}

video::S3DVertexTangents tangentsFrom(const IMeshBuffer* mb, u32 i)
{
    if (mb->getVertexType() == video::EVT_TANGENTS)
        return static_cast<const video::S3DVertexTangents*>(mb->getVertices())[i];
    const video::S3DVertex& s = baseVertex(const_cast<IMeshBuffer*>(mb), i);
    return video::S3DVertexTangents(s.Pos, s.Normal, s.Color, s.TCoords, core::vector3df(0, 0, 0),
                                    core::vector3df(0, 0, 0));
}

void computeTangents(SMeshBufferTangents* b, bool recalculateNormals, bool smooth, bool angleWeighted)
{
    core::array<video::S3DVertexTangents>& v = b->Vertices;
    const u32 ic = b->Indices.size();
    const u16* idx = b->Indices.const_pointer();
    core::vector3df n, t, bn;

    if (!smooth) {
        for (u32 i = 0; i + 2 < ic; i += 3) {
            const u32 c[3] = {idx[i], idx[i + 1], idx[i + 2]};
            for (u32 k = 0; k < 3; ++k) {
                video::S3DVertexTangents& a = v[c[k]];
                const video::S3DVertexTangents& q = v[c[(k + 1) % 3]];
                const video::S3DVertexTangents& r = v[c[(k + 2) % 3]];
                CMeshManipulator::calculateTangents(n, t, bn, a.Pos, q.Pos, r.Pos, a.TCoords, q.TCoords, r.TCoords);
                if (recalculateNormals)
                    a.Normal = n;
                a.Tangent = t;
                a.Binormal = bn;
            }
        }
        return;
    }

    for (u32 i = 0; i < v.size(); ++i) {
        v[i].Tangent.set(0, 0, 0);
        v[i].Binormal.set(0, 0, 0);
        if (recalculateNormals)
            v[i].Normal.set(0, 0, 0);
    }
    for (u32 i = 0; i + 2 < ic; i += 3) {
        const u32 c[3] = {idx[i], idx[i + 1], idx[i + 2]};
        const core::vector3df &p0 = v[c[0]].Pos, &p1 = v[c[1]].Pos, &p2 = v[c[2]].Pos;
        if (p0.equals(p1) || p0.equals(p2) || p1.equals(p2))
            continue;
        const core::vector3df angles = angleWeighted ? cornerAngles(p0, p1, p2) : core::vector3df(1, 1, 1);
        const f32 weight[3] = {angles.X, angles.Y, angles.Z};
        for (u32 k = 0; k < 3; ++k) {
            video::S3DVertexTangents& a = v[c[k]];
            const video::S3DVertexTangents& q = v[c[(k + 1) % 3]];
            const video::S3DVertexTangents& r = v[c[(k + 2) % 3]];
            CMeshManipulator::calculateTangents(n, t, bn, a.Pos, q.Pos, r.Pos, a.TCoords, q.TCoords, r.TCoords);
            a.Tangent += t * weight[k];
            a.Binormal += bn * weight[k];
            if (recalculateNormals)
                a.Normal += n * weight[k];
        }
    }
    for (u32 i = 0; i < v.size(); ++i) {
        if (recalculateNormals)
            v[i].Normal.normalize();
        v[i].Tangent.normalize();
        v[i].Binormal.normalize();
    }
}

template <class T>
bool sameVertexBase(const T& a, const T& b, f32 tolerance)
{
    return a.Pos.equals(b.Pos, tolerance) && a.Normal.equals(b.Normal, tolerance) &&
        a.TCoords.equals(b.TCoords) && a.Color == b.Color;
}

bool sameVertex(const video::S3DVertex& a, const video::S3DVertex& b, f32 tolerance)
{
    return sameVertexBase(a, b, tolerance);
}

bool sameVertex(const video::S3DVertex2TCoords& a, const video::S3DVertex2TCoords& b, f32 tolerance)
{
    return sameVertexBase(a, b, tolerance) && a.TCoords2.equals(b.TCoords2);
}

bool sameVertex(const video::S3DVertexTangents& a, const video::S3DVertexTangents& b, f32 tolerance)
{
    return sameVertexBase(a, b, tolerance) && a.Tangent.equals(b.Tangent, tolerance) &&
        a.Binormal.equals(b.Binormal, tolerance);
}

template <class T>
IMeshBuffer* weldBuffer(const IMeshBuffer* mb, f32 tolerance)
{
    CMeshBuffer<T>* b = newBufferLike<T>(mb);
    const T* v = static_cast<const T*>(mb->getVertices());
    const u32 vc = mb->getVertexCount();
    b->Vertices.reallocate(vc);
    core::array<u16> redirect;
    redirect.reallocate(vc);
    for (u32 k = 0; k < vc; ++k) {
        u32 m = 0;
        while (m < k && !sameVertex(v[k], v[m], tolerance))
            ++m;
        if (m < k) {
            redirect.push_back(redirect[m]);
        } else {
            redirect.push_back((u16)b->Vertices.size());
            b->Vertices.push_back(v[k]);
        }
    }
    b->Indices.reallocate(mb->getIndexCount());
    forEachUsableIndex(mb, [&](u16 i) { b->Indices.push_back(redirect[i]); });
    return b;
}

} // namespace

// ---- in-place edits ----

void CMeshManipulator::flipSurfaces(IMesh* mesh) const
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* mb = mesh->getMeshBuffer(b);
        u16* idx = static_cast<u16*>(mb->getIndices());
        const u32 ic = mb->getIndexCount();
        for (u32 i = 0; i + 2 < ic; i += 3)
            core::swap(idx[i + 1], idx[i + 2]);
    }
}

void CMeshManipulator::setVertexColorAlpha(IMesh* mesh, s32 alpha) const
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* mb = mesh->getMeshBuffer(b);
        if (!fixedLayout(mb->getVertexType()))
            continue;
        for (u32 i = 0; i < mb->getVertexCount(); ++i)
            baseVertex(mb, i).Color.setAlpha((u32)alpha & 0xff);
    }
}

void CMeshManipulator::setVertexColors(IMesh* mesh, video::SColor color) const
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* mb = mesh->getMeshBuffer(b);
        if (!fixedLayout(mb->getVertexType()))
            continue;
        for (u32 i = 0; i < mb->getVertexCount(); ++i)
            baseVertex(mb, i).Color = color;
    }
}

void CMeshManipulator::recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        recalculateNormals(mesh->getMeshBuffer(b), smooth, angleWeighted);
}

void CMeshManipulator::recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const
{
    if (!buffer)
        return;
    const u16* idx = indicesOf(buffer);
    const u32 ic = buffer->getIndexCount(), vc = buffer->getVertexCount();

    if (smooth)
        for (u32 i = 0; i < vc; ++i)
            if (core::vector3df* n = buffer->getNormal(i))
                n->set(0, 0, 0);

    for (u32 i = 0; i + 2 < ic; i += 3) {
        if (!triangleInRange(idx, i, vc))
            continue;
        const u32 c[3] = {idx[i], idx[i + 1], idx[i + 2]};
        const core::vector3df* p[3] = {buffer->getPosition(c[0]), buffer->getPosition(c[1]),
                                       buffer->getPosition(c[2])};
        if (!p[0] || !p[1] || !p[2])
            continue;
        const core::vector3df face = faceNormal(*p[0], *p[1], *p[2]);
        if (!smooth) {
            for (u32 k = 0; k < 3; ++k)
                if (core::vector3df* n = buffer->getNormal(c[k]))
                    *n = face;
            continue;
        }
        if (face.X == 0.f && face.Y == 0.f && face.Z == 0.f)
            continue;
        const core::vector3df angles = angleWeighted ? cornerAngles(*p[0], *p[1], *p[2]) : core::vector3df(1, 1, 1);
        const f32 weight[3] = {angles.X, angles.Y, angles.Z};
        for (u32 k = 0; k < 3; ++k)
            if (core::vector3df* n = buffer->getNormal(c[k]))
                *n += face * weight[k];
    }

    if (smooth)
        for (u32 i = 0; i < vc; ++i)
            if (core::vector3df* n = buffer->getNormal(i))
                n->normalize();
}

namespace {

/// Rebuilds a buffer's box from its positions after an edit.
void rebuildBox(IMeshBuffer* mb)
{
    bool first = true;
    core::aabbox3df box;
    for (u32 i = 0; i < mb->getVertexCount(); ++i) {
        const core::vector3df* p = mb->getPosition(i);
        if (!p)
            continue;
        if (first)
            box.reset(*p);
        else
            box.addInternalPoint(*p);
        first = false;
    }
    if (!first)
        mb->setBoundingBox(box);
}

/// The mesh's box: the union of its buffers' boxes (the unit box without buffers).
void rebuildMeshBox(IMesh* mesh)
{
    if (mesh->getMeshBufferCount() == 0) {
        mesh->setBoundingBox(kUnitBox);
        return;
    }
    core::aabbox3df box = mesh->getMeshBuffer(0)->getBoundingBox();
    for (u32 b = 1; b < mesh->getMeshBufferCount(); ++b)
        box.addInternalBox(mesh->getMeshBuffer(b)->getBoundingBox());
    mesh->setBoundingBox(box);
}

} // namespace

void CMeshManipulator::scale(IMesh* mesh, const core::vector3df& factor) const
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        scale(mesh->getMeshBuffer(b), factor);
    rebuildMeshBox(mesh);
}

void CMeshManipulator::scale(IMeshBuffer* buffer, const core::vector3df& factor) const
{
    if (!buffer)
        return;
    if (buffer->getVertexCount() == 0) {
        buffer->setBoundingBox(kUnitBox);
        return;
    }
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        if (core::vector3df* p = buffer->getPosition(i))
            *p *= factor;
    rebuildBox(buffer);
}

void CMeshManipulator::scaleTCoords(IMesh* mesh, const core::vector2df& factor, u32 layer) const
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        scaleTCoords(mesh->getMeshBuffer(b), factor, layer);
}

void CMeshManipulator::scaleTCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 layer) const
{
    if (!buffer)
        return;
    if (layer == 1) {
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            if (core::vector2df* t = buffer->getTCoords(i, 0))
                *t *= factor;
        return;
    }
    if (buffer->getVertexType() != video::EVT_2TCOORDS)
        return;
    video::S3DVertex2TCoords* v = static_cast<video::S3DVertex2TCoords*>(buffer->getVertices());
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        v[i].TCoords2 *= factor;
}

void CMeshManipulator::transform(IMesh* mesh, const core::matrix4& m) const
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        transform(mesh->getMeshBuffer(b), m);
    rebuildMeshBox(mesh);
}

void CMeshManipulator::transform(IMeshBuffer* buffer, const core::matrix4& m) const
{
    if (!buffer || buffer->getVertexCount() == 0)
        return;
    for (u32 i = 0; i < buffer->getVertexCount(); ++i) {
        if (core::vector3df* p = buffer->getPosition(i))
            m.transformVect(*p);
        if (core::vector3df* n = buffer->getNormal(i)) {
            m.rotateVect(*n);
            n->normalize();
        }
    }
    rebuildBox(buffer);
}

void CMeshManipulator::makePlanarTextureMapping(IMesh* mesh, f32 resolution) const
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* mb = mesh->getMeshBuffer(b);
        const u16* idx = indicesOf(mb);
        const u32 ic = mb->getIndexCount(), vc = mb->getVertexCount();
        for (u32 i = 0; i + 2 < ic; i += 3) {
            if (!triangleInRange(idx, i, vc))
                continue;
            const core::vector3df* p[3] = {mb->getPosition(idx[i]), mb->getPosition(idx[i + 1]),
                                           mb->getPosition(idx[i + 2])};
            if (!p[0] || !p[1] || !p[2])
                continue;
            const core::vector3df n = faceNormal(*p[0], *p[1], *p[2]);
            const f32 ax = std::fabs(n.X), ay = std::fabs(n.Y), az = std::fabs(n.Z);
            for (u32 k = 0; k < 3; ++k) {
                core::vector2df* t = mb->getTCoords(idx[i + k], 0);
                if (!t)
                    continue;
                const core::vector3df& q = *p[k];
                if (ax > ay && ax > az)
                    t->set(q.Y * resolution, q.Z * resolution);
                else if (ay > ax && ay > az)
                    t->set(q.X * resolution, q.Z * resolution);
                else
                    t->set(q.X * resolution, q.Y * resolution);
            }
        }
    }
}

s32 CMeshManipulator::getPolyCount(IMesh* mesh) const
{
    if (!mesh)
        return 0;
    s32 count = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        count += (s32)(mesh->getMeshBuffer(b)->getIndexCount() / 3);
    return count;
}

s32 CMeshManipulator::getPolyCount(IAnimatedMesh* mesh) const
{
    if (!mesh || mesh->getFrameCount() == 0)
        return 0;
    return getPolyCount(mesh->getMesh(0, 255, -1, -1));
}

// ---- new meshes ----

SMesh* CMeshManipulator::createMeshCopy(IMesh* mesh) const
{
    if (!mesh)
        return 0;
    SMesh* out = newMeshLike(mesh);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* mb = mesh->getMeshBuffer(b);
        switch (mb->getVertexType()) {
        case video::EVT_STANDARD: give(out, copyBuffer<video::S3DVertex>(mb)); break;
        case video::EVT_2TCOORDS: give(out, copyBuffer<video::S3DVertex2TCoords>(mb)); break;
        case video::EVT_TANGENTS: give(out, copyBuffer<video::S3DVertexTangents>(mb)); break;
        default: break;
        }
    }
    return out;
}

SMesh* CMeshManipulator::createMeshUniquePrimitives(IMesh* mesh) const
{
    if (!mesh)
        return 0;
    SMesh* out = newMeshLike(mesh);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* mb = mesh->getMeshBuffer(b);
        if (!fixedLayout(mb->getVertexType()) || !unrollable(mb))
            continue;
        switch (mb->getVertexType()) {
        case video::EVT_STANDARD: give(out, uniqueBuffer<video::S3DVertex>(mb)); break;
        case video::EVT_2TCOORDS: give(out, uniqueBuffer<video::S3DVertex2TCoords>(mb)); break;
        default: give(out, uniqueBuffer<video::S3DVertexTangents>(mb)); break;
        }
    }
    return out;
}

SMesh* CMeshManipulator::createMeshWith2TCoords(IMesh* mesh) const
{
    if (!mesh)
        return 0;
    SMesh* out = newMeshLike(mesh);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* mb = mesh->getMeshBuffer(b);
        if (!unrollable(mb))
            continue;
        SMeshBufferLightMap* nb = newBufferLike<video::S3DVertex2TCoords>(mb);
        if (fixedLayout(mb->getVertexType())) {
            nb->Vertices.reallocate(mb->getIndexCount());
            nb->Indices.reallocate(mb->getIndexCount());
            forEachUsableIndex(mb, [&](u16 i) {
                nb->Indices.push_back((u16)nb->Vertices.size());
                nb->Vertices.push_back(twoCoordsFrom(mb, i));
            });
        }
        give(out, nb);
    }
    return out;
}

SMesh* CMeshManipulator::createMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                                bool angleWeighted) const
{
    if (!mesh)
        return 0;
    SMesh* out = newMeshLike(mesh);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* mb = mesh->getMeshBuffer(b);
        if (!unrollable(mb))
            continue;
        SMeshBufferTangents* nb = newBufferLike<video::S3DVertexTangents>(mb);
        if (fixedLayout(mb->getVertexType())) {
            nb->Vertices.reallocate(mb->getIndexCount());
            nb->Indices.reallocate(mb->getIndexCount());
            forEachUsableIndex(mb, [&](u16 i) {
                nb->Indices.push_back((u16)nb->Vertices.size());
                nb->Vertices.push_back(tangentsFrom(mb, i));
            });
        }
        give(out, nb);
    }
    for (u32 b = 0; b < out->getMeshBufferCount(); ++b)
        computeTangents(static_cast<SMeshBufferTangents*>(out->getMeshBuffer(b)), recalculateNormals, smooth,
                        angleWeighted);
    return out;
}

SMesh* CMeshManipulator::createMeshWelded(IMesh* mesh, f32 tolerance) const
{
    if (!mesh)
        return 0;
    SMesh* out = newMeshLike(mesh);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* mb = mesh->getMeshBuffer(b);
        switch (mb->getVertexType()) {
        case video::EVT_STANDARD: give(out, weldBuffer<video::S3DVertex>(mb, tolerance)); break;
        case video::EVT_2TCOORDS: give(out, weldBuffer<video::S3DVertex2TCoords>(mb, tolerance)); break;
        case video::EVT_TANGENTS: give(out, weldBuffer<video::S3DVertexTangents>(mb, tolerance)); break;
        default:
            os::Printer::log("Cannot create welded mesh, vertex type unsupported", ELL_ERROR);
            break;
        }
    }
    return out;
}

SAnimatedMesh* CMeshManipulator::createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const
{
    SAnimatedMesh* out = new SAnimatedMesh(mesh, type);
    out->recalculateBoundingBox();
    return out;
}

void CMeshManipulator::calculateTangents(core::vector3df& normal, core::vector3df& tangent,
                                         core::vector3df& binormal, const core::vector3df& vt1,
                                         const core::vector3df& vt2, const core::vector3df& vt3,
                                         const core::vector2df& tc1, const core::vector2df& tc2,
                                         const core::vector2df& tc3)
{
    const core::vector3df a = vt1 - vt2;
    const core::vector3df b = vt3 - vt1;
    normal = a.crossProduct(b).normalize();
    binormal = (a * (tc3.X - tc1.X) - b * (tc1.X - tc2.X)).normalize();
    tangent = (a * (tc3.Y - tc1.Y) - b * (tc1.Y - tc2.Y)).normalize();
    if (binormal.crossProduct(tangent).dotProduct(normal) < 0.f) {
        tangent *= -1.f;
        binormal *= -1.f;
    }
}

} // namespace scene
} // namespace zoz
