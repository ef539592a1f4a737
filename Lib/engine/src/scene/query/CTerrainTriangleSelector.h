#pragma once

#include "ITriangleSelector.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

class ITerrainSceneNode;

/// The triangles of a terrain node patch by patch; box and segment queries
/// hand out whole patches whose boxes they meet. Triangles stay in the
/// terrain's vertex space: only the caller's transform is applied.
class CTerrainTriangleSelector : public ITriangleSelector
{
public:
    /// The node is not grabbed.
    CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD);

    s32 getTriangleCount() const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = 0) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::line3d<f32>& line, const core::matrix4* transform = 0) const override;

    /// Rebuilds the patches from the node at that level of detail.
    virtual void setTriangleData(ITerrainSceneNode* node, s32 LOD);

private:
    struct SGeoMipMapTrianglePatch
    {
        core::array<core::triangle3df> Triangles;
        s32 NumTriangles = 0;
        core::aabbox3d<f32> Box;
    };

    template <class Meets>
    void collect(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                 const core::matrix4* transform, Meets meets) const;

    [[maybe_unused]] ITerrainSceneNode* SceneNode;
    core::array<SGeoMipMapTrianglePatch> TrianglePatches;
    s32 NumPatches;
    s32 TotalTriangles;
};

} // namespace scene
} // namespace zoz
