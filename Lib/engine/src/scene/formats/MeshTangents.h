#pragma once

// Tangent buffers for normal-mapped materials, made by the loaders
// themselves: a copy of a standard buffer whose vertices carry per-triangle
// tangents and binormals from their texture coordinates.

#include "CMeshBuffer.h"

namespace zoz {
namespace scene {
namespace meshformats {

/// A new buffer (one reference, the caller's) with the source's material,
/// vertices, indices and normals, and unit tangents and binormals.
inline CMeshBuffer<video::S3DVertexTangents>* createTangentBuffer(const CMeshBuffer<video::S3DVertex>* source)
{
    auto* out = new CMeshBuffer<video::S3DVertexTangents>();
    out->Material = source->Material;
    for (u32 i = 0; i < source->Vertices.size(); ++i) {
        const video::S3DVertex& v = source->Vertices[i];
        out->Vertices.push_back(video::S3DVertexTangents(v.Pos, v.Normal, v.Color, v.TCoords));
    }
    for (u32 i = 0; i < source->Indices.size(); ++i)
        out->Indices.push_back(source->Indices[i]);
    for (u32 i = 0; i + 2 < out->Indices.size(); i += 3) {
        video::S3DVertexTangents* v[3] = {&out->Vertices[out->Indices[i]], &out->Vertices[out->Indices[i + 1]],
                                           &out->Vertices[out->Indices[i + 2]]};
        const core::vector3df e1 = v[1]->Pos - v[0]->Pos;
        const core::vector3df e2 = v[2]->Pos - v[0]->Pos;
        const f32 du1 = v[1]->TCoords.X - v[0]->TCoords.X, dv1 = v[1]->TCoords.Y - v[0]->TCoords.Y;
        const f32 du2 = v[2]->TCoords.X - v[0]->TCoords.X, dv2 = v[2]->TCoords.Y - v[0]->TCoords.Y;
        const f32 det = du1 * dv2 - du2 * dv1;
        const f32 r = det != 0.f ? 1.f / det : 0.f;
        core::vector3df tangent = (e1 * dv2 - e2 * dv1) * r;
        core::vector3df binormal = (e2 * du1 - e1 * du2) * r;
        tangent.normalize();
        binormal.normalize();
        for (video::S3DVertexTangents* t : v) {
            t->Tangent = tangent;
            t->Binormal = binormal;
        }
    }
    out->recalculateBoundingBox();
    return out;
}

} // namespace meshformats
} // namespace scene
} // namespace zoz
