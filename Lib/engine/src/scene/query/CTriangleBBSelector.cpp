#include "CTriangleBBSelector.h"

#include "ISceneNode.h"

namespace zoz {
namespace scene {

namespace {

// Corner numbers (getEdges order) of the box's twelve triangles, two per face.
const u8 kBoxTriangles[12][3] = {
    {3, 0, 2}, {3, 1, 0}, // minimum x
    {3, 2, 7}, {7, 2, 6}, // maximum z
    {7, 6, 4}, {5, 7, 4}, // maximum x
    {5, 4, 0}, {5, 0, 1}, // minimum z
    {1, 3, 7}, {1, 7, 5}, // maximum y
    {0, 6, 2}, {0, 4, 6}, // minimum y
};

} // namespace

CTriangleBBSelector::CTriangleBBSelector(const ISceneNode* node) : CTriangleSelector(node)
{
    Triangles.set_used(12);
}

void CTriangleBBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                       const core::matrix4* transform) const
{
    if (SceneNode) {
        core::vector3df corners[8];
        SceneNode->getBoundingBox().getEdges(corners);
        for (u32 i = 0; i < 12; ++i)
            Triangles[i].set(corners[kBoxTriangles[i][0]], corners[kBoxTriangles[i][1]],
                             corners[kBoxTriangles[i][2]]);
    }
    CTriangleSelector::getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // namespace scene
} // namespace zoz
