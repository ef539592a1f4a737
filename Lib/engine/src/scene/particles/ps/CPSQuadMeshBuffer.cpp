/*
 * Sets up the fixed data of a one-particle quad and picks the material it reports. The vertex
 * description points at members of the same object, so those pointers hold only while the object
 * stays in place.
 */
#include "CPSQuadMeshBuffer.h"

#include "zozAllocator.h"

namespace zoz {
namespace ps {

CPSQuadMeshBuffer::CPSQuadMeshBuffer()
    : Material(nullptr), Color(255, 255, 255, 255), Indices(new (EMH_DEFAULT) u16[6]),
      Box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1))
{
    // The corners run round the quad, so triangles 0-1-2 and 0-2-3 share the diagonal from 0 to 2
    // and cover it without overlap.
    TCoords[0].set(0.f, 0.f);
    TCoords[1].set(0.f, 1.f);
    TCoords[2].set(1.f, 1.f);
    TCoords[3].set(1.f, 0.f);
    const u16 idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        Indices[i] = idx[i];
    Description.Position.Type = video::S3DVertexComponentArrays::ECT_FLOAT;
    Description.Position.Pointer = reinterpret_cast<u8*>(&Zero);
    Description.Position.Stride = 12;
    Description.Normal.Type = video::S3DVertexComponentArrays::ECT_FLOAT;
    Description.Normal.Pointer = reinterpret_cast<u8*>(&Zero);
    Description.Normal.Stride = 12;
    Description.TexCoord[0].Type = video::S3DVertexComponentArrays::ECT_FLOAT;
    Description.TexCoord[0].Pointer = reinterpret_cast<u8*>(TCoords);
    Description.TexCoord[0].Stride = 8;
    Description.TexCoord[1].Stride = 8;
    Description.Color.Type = video::S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
    Description.Color.Pointer = reinterpret_cast<u8*>(&Color);
    Description.Color.Stride = 4;
    Description.Color2.Type = video::S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
    Description.Color2.Stride = 4;
}

// Only the indices are owned; the material belongs to whoever set it.
CPSQuadMeshBuffer::~CPSQuadMeshBuffer() { delete[] Indices; }

video::SMaterial& CPSQuadMeshBuffer::getMaterial()
{
    // One fallback serves all buffers without a material, so call setMaterial before writing
    // through the returned reference.
    static video::SMaterial none;
    return Material ? *Material : none;
}

const video::SMaterial& CPSQuadMeshBuffer::getMaterial() const
{
    static const video::SMaterial none;
    return Material ? *Material : none;
}

} // namespace ps
} // namespace zoz
