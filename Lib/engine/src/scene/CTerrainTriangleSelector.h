#pragma once

#include "ITriangleSelector.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class ITerrainSceneNode;

// Stand-in: the real selector gives a terrain's triangles patch by patch; this one has no
// triangles.
class CTerrainTriangleSelector : public ITriangleSelector
{
public:
    CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
    {
        (void)node;
        (void)LOD;
    }
    s32 getTriangleCount() const override { return 0; }
    void getTriangles(core::triangle3df*, s32, s32& outTriangleCount, const core::matrix4* = 0) const override
    {
        outTriangleCount = 0;
    }
    void getTriangles(core::triangle3df*, s32, s32& outTriangleCount, const core::aabbox3d<f32>&,
                      const core::matrix4* = 0) const override
    {
        outTriangleCount = 0;
    }
    void getTriangles(core::triangle3df*, s32, s32& outTriangleCount, const core::line3d<f32>&,
                      const core::matrix4* = 0) const override
    {
        outTriangleCount = 0;
    }
};

} // namespace scene
} // namespace zoz
