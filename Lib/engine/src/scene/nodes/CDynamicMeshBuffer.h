/*
 * Pairs one vertex buffer and one index buffer, both reference counted, with a material and a
 * bounding box. The constructor creates the two stores and holds their first reference; the
 * setters swap in others, and the destructor drops whichever are held by then. The box does not
 * follow vertex changes until recalculateBoundingBox is called.
 */
#pragma once

#include "CIndexBuffer.h"
#include "CVertexBuffer.h"
#include "IDynamicMeshBuffer.h"

namespace zoz {
namespace scene {

/// A mesh buffer with run-time vertex type and index width over
/// exchangeable counted storage.
class CDynamicMeshBuffer : public IDynamicMeshBuffer
{
public:
    CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType)
        : BoundingBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)),
          VertexBuffer(new CVertexBuffer(vertexType)), IndexBuffer(new CIndexBuffer(indexType))
    {
    }

    virtual ~CDynamicMeshBuffer()
    {
        if (VertexBuffer)
            VertexBuffer->drop();
        if (IndexBuffer)
            IndexBuffer->drop();
    }

    virtual IVertexBuffer& getVertexBuffer() const { return *VertexBuffer; }
    virtual IIndexBuffer& getIndexBuffer() const { return *IndexBuffer; }
    // Null is accepted and leaves no buffer, so another one must be set before getVertexBuffer or
    // recalculateBoundingBox is used again.
    virtual void setVertexBuffer(IVertexBuffer* newVertexBuffer)
    {
        // The new buffer is grabbed before the old one is dropped, so passing the buffer already
        // held cannot destroy it in between.
        if (newVertexBuffer)
            newVertexBuffer->grab();
        if (VertexBuffer)
            VertexBuffer->drop();
        VertexBuffer = newVertexBuffer;
    }
    virtual void setIndexBuffer(IIndexBuffer* newIndexBuffer)
    {
        if (newIndexBuffer)
            newIndexBuffer->grab();
        if (IndexBuffer)
            IndexBuffer->drop();
        IndexBuffer = newIndexBuffer;
    }

    virtual video::SMaterial& getMaterial() { return Material; }
    virtual const video::SMaterial& getMaterial() const { return Material; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BoundingBox; }
    virtual void setBoundingBox(const core::aabbox3d<f32>& box) { BoundingBox = box; }

    /// The box of the vertex positions; the zero box without vertices.
    virtual void recalculateBoundingBox()
    {
        if (!getVertexBuffer().size()) {
            BoundingBox.reset(0, 0, 0);
            return;
        }
        // Starting from the first vertex rather than the origin keeps the box tight for meshes
        // that lie away from it.
        BoundingBox.reset(getVertexBuffer()[0].Pos);
        for (u32 i = 1; i < getVertexBuffer().size(); ++i)
            BoundingBox.addInternalPoint(getVertexBuffer()[i].Pos);
    }

    video::SMaterial Material;
    core::aabbox3d<f32> BoundingBox;

private:
    IVertexBuffer* VertexBuffer;
    IIndexBuffer* IndexBuffer;
};

} // namespace scene
} // namespace zoz
