/*
 * Holds the geometry of one mesh part in plain arrays and hands it out through the IMeshBuffer
 * interface, so a reader needs no knowledge of the vertex record in use. Readers take untyped
 * pointers and interpret them by the reported vertex and index types. Data enters through append
 * or directly through the public arrays. Change counters and mapping hints travel with the data,
 * but nothing here acts on them. After editing the arrays directly, call recalculateBoundingBox to
 * refit the box and setDirty to advance the counters.
 */
#pragma once

#include "IMeshBuffer.h"
#include "S3DVertex.h"
#include "zozArray.h"
#include "os.h"

namespace zoz {
namespace scene {

/// The vertex layout number of each vertex record.
template <class T> struct SVertexTypeOf;
// The general template has no body, so a record type without a specialization here fails to
// compile where getVertexType needs its number.
template <> struct SVertexTypeOf<video::S3DVertex> { static const video::E_VERTEX_TYPE Value = video::EVT_STANDARD; };
template <> struct SVertexTypeOf<video::S3DVertex2TCoords> { static const video::E_VERTEX_TYPE Value = video::EVT_2TCOORDS; };
template <> struct SVertexTypeOf<video::S3DVertexTangents> { static const video::E_VERTEX_TYPE Value = video::EVT_TANGENTS; };

/// A mesh buffer over one vertex record type: one material, the vertices,
/// 16-bit triangle-list indices and a box.
template <class T>
class CMeshBuffer : public IMeshBuffer
{
public:
    // The counters start at 1, so a remembered value of 0 differs from that of a new buffer. The
    // box starts as the cube from -1 to 1, not as an empty box.
    CMeshBuffer()
        : ChangedID_Vertex(1), ChangedID_Index(1), MappingHint_Vertex(EHM_NEVER),
          MappingHint_Index(EHM_NEVER),
          BoundingBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
    }

    virtual E_PRIMITIVE_TYPE getPrimitiveType() const { return EPT_TRIANGLES; }
    virtual video::SMaterial& getMaterial() { return Material; }
    virtual const video::SMaterial& getMaterial() const { return Material; }
    virtual video::E_VERTEX_TYPE getVertexType() const { return SVertexTypeOf<T>::Value; }
    virtual const void* getVertices() const { return Vertices.const_pointer(); }
    virtual void* getVertices() { return Vertices.pointer(); }
    virtual u32 getVertexCount() const { return Vertices.size(); }
    // Must agree with the u16 element type of Indices, since getIndices returns an untyped
    // pointer.
    virtual video::E_INDEX_TYPE getIndexType() const { return video::EIT_16BIT; }
    virtual const void* getIndices() const { return Indices.const_pointer(); }
    virtual void* getIndices() { return Indices.pointer(); }
    virtual u32 getIndexCount() const { return Indices.size(); }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BoundingBox; }
    virtual void setBoundingBox(const core::aabbox3d<f32>& box) { BoundingBox = box; }

    /// The box of the vertices; the zero box without vertices.
    virtual void recalculateBoundingBox()
    {
        if (Vertices.size() == 0) {
            BoundingBox.reset(0.f, 0.f, 0.f);
            return;
        }
        // Starting from the first vertex keeps the origin and the old box out of the result.
        // Vertices at x = 5 and x = 8 give 5 to 8, not 0 to 8.
        BoundingBox.reset(Vertices[0].Pos);
        for (u32 i = 1; i < Vertices.size(); ++i)
            BoundingBox.addInternalPoint(Vertices[i].Pos);
    }

    // The pointer leads into the vertex array itself, so do not keep it across an append, which
    // may move the storage. An index past the end gives null.
    virtual const core::vector3d<f32>* getPosition(u32 i) const { return i < Vertices.size() ? &Vertices[i].Pos : 0; }
    virtual core::vector3d<f32>* getPosition(u32 i) { return i < Vertices.size() ? &Vertices[i].Pos : 0; }
    virtual const core::vector3d<f32>* getNormal(u32 i) const { return i < Vertices.size() ? &Vertices[i].Normal : 0; }
    virtual core::vector3d<f32>* getNormal(u32 i) { return i < Vertices.size() ? &Vertices[i].Normal : 0; }
    /// The first texture-coordinate pair of vertex i, whatever the set.
    virtual const core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) const
    {
        (void)set;
        return i < Vertices.size() ? &Vertices[i].TCoords : 0;
    }
    virtual core::vector2d<f32>* getTCoords(u32 i, u32 set = 0)
    {
        (void)set;
        return i < Vertices.size() ? &Vertices[i].TCoords : 0;
    }

    /// Appends vertices and indices (offset by the current vertex count).
    /// Refused, with a log line, when the buffer would pass the 65,536
    /// vertices that 16-bit indices can reach.
    virtual void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
    {
        // Handing the buffer its own vertex array does nothing; the reallocation below could
        // otherwise invalidate the source while it is being copied.
        if (vertices == getVertices())
            return;
        const u32 base = getVertexCount();
        // With 65,530 vertices present, 6 more are accepted and the highest index is 65,535; 7
        // more are refused. The second test catches a sum that wraps in 32 bits: 10 +
        // 4,294,967,295 gives 9, which is below 10.
        if (base + numVertices > 65536u || base + numVertices < base) {
            os::Printer::log("Mesh buffer append refused: more than 65536 vertices", ELL_ERROR);
            return;
        }
        const T* v = static_cast<const T*>(vertices);
        Vertices.reallocate(base + numVertices);
        for (u32 i = 0; i < numVertices; ++i) {
            Vertices.push_back(v[i]);
            // The box only grows here, so whatever it covered before stays covered until
            // recalculateBoundingBox runs.
            BoundingBox.addInternalPoint(v[i].Pos);
        }
        Vertices.set_sorted(false);
        Indices.reallocate(getIndexCount() + numIndices);
        // Incoming indices count from 0 within the appended vertices. With 4 vertices already
        // present, 0, 1, 2 are stored as 4, 5, 6, which is why base is taken before the vertices
        // are added.
        for (u32 i = 0; i < numIndices; ++i)
            Indices.push_back((u16)(indices[i] + base));
        Indices.set_sorted(false);
    }

    /// Appending another buffer is not supported by these buffers.
    virtual void append(const IMeshBuffer* other) { (void)other; }

    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const { return MappingHint_Vertex; }
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const { return MappingHint_Index; }

    // EBT_NONE leaves both hints unchanged.
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX)
    {
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            MappingHint_Vertex = hint;
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            MappingHint_Index = hint;
    }

    // Only the counter of the named part moves, so a holder of copied data can compare numbers and
    // refresh just that part. Append does not call this.
    virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX)
    {
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            ++ChangedID_Vertex;
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            ++ChangedID_Index;
    }

    virtual u32 getChangedID_Vertex() const { return ChangedID_Vertex; }
    virtual u32 getChangedID_Index() const { return ChangedID_Index; }

    u32 ChangedID_Vertex;
    u32 ChangedID_Index;
    E_HARDWARE_MAPPING MappingHint_Vertex;
    E_HARDWARE_MAPPING MappingHint_Index;
    video::SMaterial Material;
    // Indices refer to vertices by position, so reordering or removing entries here changes the
    // triangles unless Indices is rewritten too.
    core::array<T> Vertices;
    core::array<u16> Indices;
    core::aabbox3d<f32> BoundingBox;
};

typedef CMeshBuffer<video::S3DVertex> SMeshBuffer;
typedef CMeshBuffer<video::S3DVertex2TCoords> SMeshBufferLightMap;
typedef CMeshBuffer<video::S3DVertexTangents> SMeshBufferTangents;

} // namespace scene
} // namespace zoz
