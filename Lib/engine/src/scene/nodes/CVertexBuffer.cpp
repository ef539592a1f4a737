/*
 * Switches a vertex buffer to another vertex layout by filling a new typed list from the old one
 * and then replacing it.
 */
#include "CVertexBuffer.h"

namespace zoz {
namespace scene {

void CVertexBuffer::setType(video::E_VERTEX_TYPE vertexType)
{
    IVertexList* list;
    switch (vertexType) {
    case video::EVT_STANDARD: list = new CSpecificVertexList<video::S3DVertex>; break;
    case video::EVT_2TCOORDS: list = new CSpecificVertexList<video::S3DVertex2TCoords>; break;
    case video::EVT_TANGENTS: list = new CSpecificVertexList<video::S3DVertexTangents>; break;
    default:
        // Other layouts have no list here; the current one stays.
        if (Vertices)
            return;
        list = new CSpecificVertexList<video::S3DVertex>;
        break;
    }
    // Vertices is null only on the constructor's call, when there is nothing to convert. Otherwise
    // the old list is deleted, so earlier pointers and references into it become invalid.
    if (Vertices) {
        const video::E_VERTEX_TYPE from = Vertices->getType();
        list->reallocate(Vertices->size());
        for (u32 i = 0; i < Vertices->size(); ++i)
            list->push_back_converted((*Vertices)[i], from);
        delete Vertices;
    }
    Vertices = list;
}

} // namespace scene
} // namespace zoz
