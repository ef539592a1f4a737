/*
 * Flattens a mesh's indexed buffers into a triangle list and hands it out transformed by the
 * node's current placement. PositionReader hides the vertex layouts from collectTriangles, which
 * runs once at construction, while queryMatrix is evaluated at each query so the triangles follow
 * a moving node. The box and line queries go through the plain getTriangles, which a derived class
 * can override to refresh Triangles first.
 */
#include "CTriangleSelector.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "ISceneNode.h"
#include "S3DVertexComponentArrays.h"

#include <cstring>

namespace zoz {
namespace scene {

namespace {

/// Reads vertex positions of one buffer by index, whatever its vertex layout;
/// valid() is false when the buffer's positions cannot be read.
class PositionReader
{
public:
    // Picks the access mode once, so at() needs no further layout checks. The buffer must not be
    // null and must outlive the reader.
    explicit PositionReader(const IMeshBuffer* mb) : Buffer(mb), Count(mb->getVertexCount())
    {
        if (mb->getVertexType() != video::EVT_COMPONENT_ARRAYS) {
            Mode = Direct;
            return;
        }
        // For component arrays, getVertices gives a description of the streams rather than the
        // vertices themselves.
        const video::S3DVertexComponentArrays* arrays =
            static_cast<const video::S3DVertexComponentArrays*>(mb->getVertices());
        if (!arrays)
            return;
        // An accessor call returns 0 on success. Float positions are tried first, then 16-bit
        // ones; if neither works, Mode stays None and the buffer is skipped.
        if (arrays->getPositionAccessor(FloatAccess) == 0 && FloatAccess.Pointer)
            Mode = Float;
        else if (arrays->getPositionAccessor(ShortAccess) == 0 && ShortAccess.Pointer)
            Mode = Short;
    }

    bool valid() const { return Mode != None; }
    u32 count() const { return Count; }

    /// The position of vertex i (i below count()).
    core::vector3df at(u32 i) const
    {
        switch (Mode) {
        case Direct: {
            const core::vector3df* p = Buffer->getPosition(i);
            return p ? *p : core::vector3df(0, 0, 0);
        }
        case Float: {
            // Stride is in bytes, and the copy through memcpy avoids reading floats from an
            // address that may not be aligned for them.
            const u8* base = reinterpret_cast<const u8*>(FloatAccess.Pointer) + (size_t)i * FloatAccess.Stride;
            f32 f[3];
            std::memcpy(f, base, sizeof(f));
            return core::vector3df(f[0], f[1], f[2]);
        }
        case Short: {
            const u8* base = reinterpret_cast<const u8*>(ShortAccess.Pointer) + (size_t)i * ShortAccess.Stride;
            s16 s[3];
            std::memcpy(s, base, sizeof(s));
            // Shorts are scaled and then shifted on each axis: Offset 10, Scale 0.5 and a stored
            // -4 give 8.
            return core::vector3df(ShortAccess.Offset[0] + s[0] * ShortAccess.Scale[0],
                                   ShortAccess.Offset[1] + s[1] * ShortAccess.Scale[1],
                                   ShortAccess.Offset[2] + s[2] * ShortAccess.Scale[2]);
        }
        default:
            return core::vector3df(0, 0, 0);
        }
    }

private:
    enum EMode { None, Direct, Float, Short };
    const IMeshBuffer* Buffer;
    u32 Count;
    EMode Mode = None;
    video::S3DVertexComponentArrays::SAccessorEx<f32> FloatAccess;
    video::S3DVertexComponentArrays::SAccessorEx<s16> ShortAccess;
};

} // namespace

CTriangleSelector::CTriangleSelector(const IMesh* mesh, const ISceneNode* node) : SceneNode(node)
{
    collectTriangles(mesh, Triangles);
}

// Leaves Triangles empty for a derived class to fill.
CTriangleSelector::CTriangleSelector(const ISceneNode* node) : SceneNode(node) {}

// Appends to out and keeps what it already holds. The first pass adds up the indices so that the
// array grows once; the second converts them.
void CTriangleSelector::collectTriangles(const IMesh* mesh, core::array<core::triangle3df>& out)
{
    if (!mesh)
        return;
    u32 total = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* mb = mesh->getMeshBuffer(b);
        if (mb)
            total += mb->getIndexCount();
    }
    out.reallocate(out.size() + total / 3);

    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* mb = mesh->getMeshBuffer(b);
        if (!mb)
            continue;
        PositionReader positions(mb);
        if (!positions.valid())
            continue;
        const u16* indices = static_cast<const u16*>(mb->getIndices());
        const u32 count = mb->getIndexCount();
        if (!indices)
            continue;
        for (u32 i = 0; i + 2 < count; i += 3) {
            const u32 i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
            // A triangle with an index past the vertex count is dropped whole, as reading it would
            // leave the buffer.
            if (i0 >= positions.count() || i1 >= positions.count() || i2 >= positions.count())
                continue;
            // The corners are stored in reverse, so indices 0, 1, 2 become 2, 1, 0 and the winding
            // is opposite to the buffer's.
            out.push_back(core::triangle3df(positions.at(i2), positions.at(i1), positions.at(i0)));
        }
    }
}

core::matrix4 CTriangleSelector::queryMatrix(const core::matrix4* transform, const ISceneNode* node)
{
    core::matrix4 m;
    if (transform)
        m = *transform;
    if (node)
        m *= node->getAbsoluteTransformation();
    // The caller's matrix multiplied by the node's absolute one; either may be absent.
    return m;
}

s32 CTriangleSelector::getTriangleCount() const { return (s32)Triangles.size(); }

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::matrix4* transform) const
{
    // With 12 triangles and an arraySize of 5 the first five are written; a negative size writes
    // none.
    s32 n = (s32)Triangles.size();
    if (arraySize < n)
        n = arraySize < 0 ? 0 : arraySize;
    const core::matrix4 m = queryMatrix(transform, SceneNode);
    for (s32 i = 0; i < n; ++i) {
        m.transformVect(triangles[i].pointA, Triangles[i].pointA);
        m.transformVect(triangles[i].pointB, Triangles[i].pointB);
        m.transformVect(triangles[i].pointC, Triangles[i].pointC);
    }
    outTriangleCount = n;
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::aabbox3d<f32>& box, const core::matrix4* transform) const
{
    (void)box;
    // The box does not filter, so callers may receive triangles outside it. The call is virtual:
    // CTriangleBBSelector rebuilds its twelve triangles here.
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::line3d<f32>& line, const core::matrix4* transform) const
{
    (void)line;
    // As with the box, the line narrows nothing down and the whole list is offered.
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // namespace scene
} // namespace zoz
