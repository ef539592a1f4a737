/*
 * Copies a terrain's triangles into patches at one level of detail and answers triangle queries
 * from that copy. setTriangleData fills the patches and their total, and the getTriangles
 * overloads share collect, differing only in the test they apply to a patch's box. Since the
 * positions are copied, a change to the terrain shows up only after setTriangleData is called
 * again.
 */
#include "CTerrainTriangleSelector.h"

#include "IMeshBuffer.h"
#include "ITerrainSceneNode.h"
#include "S3DVertex.h"

namespace zoz {
namespace scene {

CTerrainTriangleSelector::CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
    : SceneNode(node), NumPatches(0), TotalTriangles(0)
{
    setTriangleData(node, LOD);
}

// Clears the old data first, so a null node leaves an empty selector.
void CTerrainTriangleSelector::setTriangleData(ITerrainSceneNode* node, s32 LOD)
{
    TrianglePatches.clear();
    NumPatches = 0;
    TotalTriangles = 0;
    if (!node)
        return;

    const IMeshBuffer* buffer = node->getRenderBuffer();
    // The cast holds only for this vertex type. With another type or no buffer, the patches still
    // get their boxes but no triangles.
    const video::S3DVertex2TCoords* vertices =
        buffer && buffer->getVertexType() == video::EVT_2TCOORDS
        ? static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices())
        : 0;
    const u32 vertexCount = vertices ? buffer->getVertexCount() : 0;

    const s32 side = node->getPatchCount() > 0 ? node->getPatchCount() : 0;
    NumPatches = side * side;
    TrianglePatches.set_used((u32)NumPatches);

    core::array<u32> indices;
    for (s32 x = 0; x < side; ++x) {
        for (s32 z = 0; z < side; ++z) {
            // Patches lie row by row in x: with side 3, patch (1, 2) is number 5.
            SGeoMipMapTrianglePatch& patch = TrianglePatches[(u32)(x * side + z)];
            patch.Triangles.clear();
            patch.NumTriangles = 0;
            patch.Box = node->getBoundingBox(x, z);
            const s32 count = node->getIndicesForPatch(indices, x, z, LOD);
            if (count <= 0 || !vertices)
                continue;
            // Never reads past the index array, whatever count was returned. With k = 8, triangles
            // start at 0 and 3, and the two indices left over are ignored.
            const u32 k = (u32)count <= indices.size() ? (u32)count : indices.size();
            patch.Triangles.reallocate(k / 3);
            for (u32 i = 0; i + 2 < k; i += 3) {
                const u32 i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
                // Indices past the render buffer would read outside it.
                if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
                    continue;
                patch.Triangles.push_back(core::triangle3df(vertices[i0].Pos, vertices[i1].Pos, vertices[i2].Pos));
                ++patch.NumTriangles;
            }
            // Must stay the sum over all patches, because collect caps its output with it.
            TotalTriangles += patch.NumTriangles;
        }
    }
}

s32 CTerrainTriangleSelector::getTriangleCount() const { return TotalTriangles; }

template <class Meets>
void CTerrainTriangleSelector::collect(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                       const core::matrix4* transform, Meets meets) const
{
    core::matrix4 mat;
    if (transform)
        mat = *transform;
    // A negative arraySize becomes 0, so nothing is written to triangles.
    s32 budget = arraySize < TotalTriangles ? arraySize : TotalTriangles;
    if (budget < 0)
        budget = 0;
    s32 written = 0;
    for (u32 p = 0; p < TrianglePatches.size(); ++p) {
        const SGeoMipMapTrianglePatch& patch = TrianglePatches[p];
        // A patch is handed out whole or not at all, and a later, smaller one may still fit. With
        // a budget of 100 and patches of 60, 50 and 30, the first and third are written, 90
        // triangles in all. The box is tested untransformed, so a query box or line must be in the
        // terrain's own space.
        if (patch.NumTriangles == 0 || written + patch.NumTriangles > budget || !meets(patch.Box))
            continue;
        for (s32 i = 0; i < patch.NumTriangles; ++i) {
            core::triangle3df& out = triangles[written++];
            mat.transformVect(out.pointA, patch.Triangles[(u32)i].pointA);
            mat.transformVect(out.pointB, patch.Triangles[(u32)i].pointB);
            mat.transformVect(out.pointC, patch.Triangles[(u32)i].pointC);
        }
    }
    outTriangleCount = written;
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::matrix4* transform) const
{
    // Accepts every patch, leaving array space as the only limit.
    collect(triangles, arraySize, outTriangleCount, transform, [](const core::aabbox3d<f32>&) { return true; });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::aabbox3d<f32>& box, const core::matrix4* transform) const
{
    collect(triangles, arraySize, outTriangleCount, transform,
            [&](const core::aabbox3d<f32>& patchBox) { return patchBox.intersectsWithBox(box); });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::line3d<f32>& line, const core::matrix4* transform) const
{
    collect(triangles, arraySize, outTriangleCount, transform,
            [&](const core::aabbox3d<f32>& patchBox) { return patchBox.intersectsWithLine(line); });
}

} // namespace scene
} // namespace zoz
