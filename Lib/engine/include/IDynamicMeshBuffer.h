/*
 * Gives the read, write and bookkeeping half of a mesh buffer by forwarding to two storage
 * objects, so a subclass mainly has to supply the accessors and setters for those objects. Each
 * forwarding call fetches the storage again through getVertexBuffer() or getIndexBuffer(); nothing
 * is cached here, and an exchange therefore takes effect on the next call. Both accessors return
 * references, so a vertex and an index buffer must be in place before any forwarding method runs.
 */
#pragma once

#include "IIndexBuffer.h"
#include "IMeshBuffer.h"
#include "IVertexBuffer.h"

namespace zoz {
namespace scene {

/// A mesh buffer whose vertex and index storage are exchangeable counted
/// objects; every per-vertex and per-index operation forwards to them.
class IDynamicMeshBuffer : public IMeshBuffer
{
public:
    virtual IVertexBuffer& getVertexBuffer() const = 0;
    virtual IIndexBuffer& getIndexBuffer() const = 0;
    // Pointers obtained earlier from getVertices(), getPosition() and the like point into the
    // previous storage, so fetch them again after an exchange.
    virtual void setVertexBuffer(IVertexBuffer* vertexBuffer) = 0;
    virtual void setIndexBuffer(IIndexBuffer* indexBuffer) = 0;

    // Fixed, unlike the vertex and index types, which follow whichever storage is attached.
    virtual E_PRIMITIVE_TYPE getPrimitiveType() const { return EPT_TRIANGLES; }
    virtual video::E_VERTEX_TYPE getVertexType() const { return getVertexBuffer().getType(); }
    virtual const void* getVertices() const { return getVertexBuffer().getData(); }
    virtual void* getVertices() { return getVertexBuffer().getData(); }
    virtual u32 getVertexCount() const { return getVertexBuffer().size(); }
    virtual video::E_INDEX_TYPE getIndexType() const { return getIndexBuffer().getType(); }
    virtual const void* getIndices() const { return getIndexBuffer().getData(); }
    virtual void* getIndices() { return getIndexBuffer().getData(); }
    virtual u32 getIndexCount() const { return getIndexBuffer().size(); }

    // Callers keep the vertex index below the vertex count.
    virtual const core::vector3d<f32>* getPosition(u32 i) const { return &getVertexBuffer()[i].Pos; }
    // The address points into the storage itself, so writing through it edits the vertex in place
    // without calling setDirty() here.
    virtual core::vector3d<f32>* getPosition(u32 i) { return &getVertexBuffer()[i].Pos; }
    virtual const core::vector3d<f32>* getNormal(u32 i) const { return &getVertexBuffer()[i].Normal; }
    virtual core::vector3d<f32>* getNormal(u32 i) { return &getVertexBuffer()[i].Normal; }
    /// The first texture coordinates, whatever the layer.
    virtual const core::vector2d<f32>* getTCoords(u32 i, u32 set = 0) const
    {
        (void)set;
        // Sets 0 and 1 yield the same address for a given vertex.
        return &getVertexBuffer()[i].TCoords;
    }
    virtual core::vector2d<f32>* getTCoords(u32 i, u32 set = 0)
    {
        (void)set;
        return &getVertexBuffer()[i].TCoords;
    }

    /// Dynamic buffers are filled through their storage objects.
    virtual void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
    {
        (void)vertices; (void)numVertices; (void)indices; (void)numIndices;
    }
    // Ignores the other buffer, so vertex and index counts stay as they were.
    virtual void append(const IMeshBuffer* other) { (void)other; }

    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const
    {
        return getVertexBuffer().getHardwareMappingHint();
    }
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const
    {
        return getIndexBuffer().getHardwareMappingHint();
    }
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX)
    {
        // The two tests are independent: EBT_VERTEX_AND_INDEX passes both, while EBT_INDEX fails
        // this one and reaches only the index buffer.
        if (buffer == EBT_VERTEX_AND_INDEX || buffer == EBT_VERTEX)
            getVertexBuffer().setHardwareMappingHint(hint);
        if (buffer == EBT_VERTEX_AND_INDEX || buffer == EBT_INDEX)
            getIndexBuffer().setHardwareMappingHint(hint);
    }
    virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX)
    {
        if (buffer == EBT_VERTEX_AND_INDEX || buffer == EBT_VERTEX)
            getVertexBuffer().setDirty();
        if (buffer == EBT_VERTEX_AND_INDEX || buffer == EBT_INDEX)
            getIndexBuffer().setDirty();
    }
    // Vertex and index changes are tracked apart, so a caller can compare each ID with the one it
    // last saw and refresh only that half.
    virtual u32 getChangedID_Vertex() const { return getVertexBuffer().getChangedID(); }
    virtual u32 getChangedID_Index() const { return getIndexBuffer().getChangedID(); }
};

} // namespace scene
} // namespace zoz
