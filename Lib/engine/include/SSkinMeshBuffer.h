/*
 * Stores the geometry of one piece of a skinned mesh and serves it through the general mesh-buffer
 * interface. A type tag decides which of three vertex lists is live, and the vertex accessors
 * branch on it, so callers can reach positions, normals and texture coordinates without knowing
 * the layout. A conversion copies the vertices into another list, empties the old one and then
 * switches the tag. Edits go straight into the lists through returned pointers; afterwards the
 * caller has to refresh the box and raise the change counters, since no accessor does either.
 */
#pragma once

#include "IMeshBuffer.h"
#include "S3DVertex.h"
#include "aabbox3d.h"
#include "matrix4.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

/// A mesh buffer of a skinned mesh: one list of vertices of the type it
/// currently holds, 16-bit triangle-list indices, and the transform that
/// places the buffer in the mesh (it follows the joint it is attached to).
struct SSkinMeshBuffer : public IMeshBuffer
{
    // Sets the tag but adds no vertices. The box from -1 to 1 is a placeholder until it is set or
    // recalculated, and the counters start at 1, so a remembered 0 differs from a new buffer's
    // value.
    SSkinMeshBuffer(video::E_VERTEX_TYPE vertexType = video::EVT_STANDARD)
        : VertexChangeId(1), IndexChangeId(1), VertexMappingHint(EHM_NEVER), IndexMappingHint(EHM_NEVER),
          VertexType(vertexType), BoundingBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
    }

    virtual E_PRIMITIVE_TYPE getPrimitiveType() const { return EPT_TRIANGLES; }
    virtual video::SMaterial& getMaterial() { return Material; }
    virtual const video::SMaterial& getMaterial() const { return Material; }
    virtual video::E_VERTEX_TYPE getVertexType() const { return VertexType; }

    virtual const void* getVertices() const
    {
        // The untyped result is meaningful only together with getVertexType, which tells the
        // caller the element size to step by.
        switch (VertexType) {
        case video::EVT_2TCOORDS: return TwoTCoordVertices.const_pointer();
        case video::EVT_TANGENTS: return TangentVertices.const_pointer();
        default: return StandardVertices.const_pointer();
        }
    }
    // The cast to const selects the const overload; without it this method would call itself
    // without end.
    virtual void* getVertices() { return const_cast<void*>(static_cast<const SSkinMeshBuffer*>(this)->getVertices()); }

    virtual u32 getVertexCount() const
    {
        switch (VertexType) {
        case video::EVT_2TCOORDS: return TwoTCoordVertices.size();
        case video::EVT_TANGENTS: return TangentVertices.size();
        default: return StandardVertices.size();
        }
    }

    /// Vertex i as its common standard part; null past the end.
    virtual video::S3DVertex* getVertex(u32 i)
    {
        if (i >= getVertexCount())
            return 0;
        // Indexing happens in the concrete list, so the element size is right before the result
        // narrows to the common part. Adding 1 to the returned pointer would step by the size of
        // S3DVertex, so fetch each vertex by its index.
        switch (VertexType) {
        case video::EVT_2TCOORDS: return &TwoTCoordVertices[i];
        case video::EVT_TANGENTS: return &TangentVertices[i];
        default: return &StandardVertices[i];
        }
    }
    // Const is cast away just to share the lookup; nothing is written, and the result is const
    // again.
    const video::S3DVertex* getVertex(u32 i) const { return const_cast<SSkinMeshBuffer*>(this)->getVertex(i); }

    virtual video::E_INDEX_TYPE getIndexType() const { return video::EIT_16BIT; }
    virtual const void* getIndices() const { return Indices.const_pointer(); }
    virtual void* getIndices() { return Indices.pointer(); }
    // Counts indices, not triangles: 36 indices make 12 triangles. At 16 bits an index can address
    // vertices 0 to 65535.
    virtual u32 getIndexCount() const { return Indices.size(); }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BoundingBox; }
    virtual void setBoundingBox(const core::aabbox3d<f32>& box) { BoundingBox = box; }

    /// The box of the vertex positions; the zero box without vertices.
    virtual void recalculateBoundingBox()
    {
        // A type ranked above the tangent one keeps its present box.
        if (VertexType > video::EVT_TANGENTS)
            return;
        const u32 n = getVertexCount();
        if (n == 0) {
            BoundingBox.reset(0.f, 0.f, 0.f);
            return;
        }
        // Starting from the first vertex keeps the origin out of the box: X values 5 and 7 give 5
        // to 7, not 0 to 7.
        BoundingBox.reset(getVertex(0)->Pos);
        for (u32 i = 1; i < n; ++i)
            BoundingBox.addInternalPoint(getVertex(i)->Pos);
    }

    virtual const core::vector3d<f32>* getPosition(u32 i) const
    {
        const video::S3DVertex* v = getVertex(i);
        return v ? &v->Pos : 0;
    }
    // Points into the live list, so a write moves the vertex at once. A MoveTo call that converts
    // empties that list, so fetch the pointer again afterwards.
    virtual core::vector3d<f32>* getPosition(u32 i)
    {
        video::S3DVertex* v = getVertex(i);
        return v ? &v->Pos : 0;
    }
    virtual const core::vector3d<f32>* getNormal(u32 i) const
    {
        const video::S3DVertex* v = getVertex(i);
        return v ? &v->Normal : 0;
    }
    virtual core::vector3d<f32>* getNormal(u32 i)
    {
        video::S3DVertex* v = getVertex(i);
        return v ? &v->Normal : 0;
    }
    /// The first texture coordinates of vertex i, whatever the set.
    virtual const core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) const
    {
        (void)set;
        const video::S3DVertex* v = getVertex(i);
        return v ? &v->TCoords : 0;
    }
    virtual core::vector2d<f32>* getTCoords(u32 i, u32 set = 0)
    {
        (void)set;
        video::S3DVertex* v = getVertex(i);
        return v ? &v->TCoords : 0;
    }

    /// Skinned buffers are filled by their loader only.
    virtual void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
    {
        (void)vertices; (void)numVertices; (void)indices; (void)numIndices;
    }
    virtual void append(const IMeshBuffer* other) { (void)other; }

    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const { return VertexMappingHint; }
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const { return IndexMappingHint; }
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX)
    {
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            VertexMappingHint = hint;
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            IndexMappingHint = hint;
    }
    virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX)
    {
        // The counters are independent, so changing vertices alone need not mark the indices as
        // changed. They wrap as u32; compare a remembered value for inequality, not for order.
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            ++VertexChangeId;
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            ++IndexChangeId;
    }
    virtual u32 getChangedID_Vertex() const { return VertexChangeId; }
    virtual u32 getChangedID_Index() const { return IndexChangeId; }

    /// Standard vertices become two-texture-coordinate vertices with zero
    /// second coordinates.
    virtual void MoveTo_2TCoords()
    {
        // Buffers already holding another type are left alone, so a repeated call does nothing.
        if (VertexType != video::EVT_STANDARD)
            return;
        TwoTCoordVertices.reallocate(StandardVertices.size());
        for (u32 i = 0; i < StandardVertices.size(); ++i) {
            video::S3DVertex2TCoords v(StandardVertices[i]);
            v.TCoords2.set(0.f, 0.f);
            TwoTCoordVertices.push_back(v);
        }
        StandardVertices.clear();
        VertexType = video::EVT_2TCOORDS;
    }

    /// Standard or two-texture-coordinate vertices become tangent vertices
    /// with zero tangents and binormals.
    virtual void MoveTo_Tangents()
    {
        if (VertexType != video::EVT_STANDARD && VertexType != video::EVT_2TCOORDS)
            return;
        // Count and lookup both follow VertexType, so the tag must keep its old value until the
        // loop has read every vertex. Only the common part is carried over; second texture
        // coordinates are lost.
        const u32 n = getVertexCount();
        TangentVertices.reallocate(n);
        for (u32 i = 0; i < n; ++i) {
            const video::S3DVertex* s = getVertex(i);
            video::S3DVertexTangents v(s->Pos, s->Normal, s->Color, s->TCoords);
            TangentVertices.push_back(v);
        }
        StandardVertices.clear();
        TwoTCoordVertices.clear();
        VertexType = video::EVT_TANGENTS;
    }

    u32 VertexChangeId;
    u32 IndexChangeId;
    E_HARDWARE_MAPPING VertexMappingHint;
    E_HARDWARE_MAPPING IndexMappingHint;
    // Not applied by the accessors or by recalculateBoundingBox, which work on the stored,
    // untransformed positions.
    core::CMatrix4<f32> BufferTransform;
    video::SMaterial Material;
    // Must name the list that holds the vertices; otherwise the accessors look in the wrong one.
    video::E_VERTEX_TYPE VertexType;
    core::array<video::S3DVertexTangents> TangentVertices;
    core::array<video::S3DVertex2TCoords> TwoTCoordVertices;
    core::array<video::S3DVertex> StandardVertices;
    core::array<u16> Indices;
    core::aabbox3d<f32> BoundingBox;
};

} // namespace scene
} // namespace zoz
