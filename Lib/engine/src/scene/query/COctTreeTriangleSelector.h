#pragma once

#include "CTriangleSelector.h"

namespace zoz {
namespace scene {

/// A mesh's triangles sorted into an octree, so that box and segment queries
/// visit only the octree nodes near the box or segment. The query for all and
/// the count come from the full copy kept by the mesh selector.
class COctTreeTriangleSelector : public CTriangleSelector
{
public:
    /// Builds the octree; a node holding no more than minimalPolysPerNode
    /// triangles is not split.
    COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node, s32 minimalPolysPerNode);
    ~COctTreeTriangleSelector() override;

    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::line3d<f32>& line, const core::matrix4* transform = 0) const override;
    using CTriangleSelector::getTriangles;

    /// How many octree nodes were built.
    s32 getNodeCount() const { return NodeCount; }

    struct SOctTreeNode
    {
        SOctTreeNode();
        ~SOctTreeNode();

        core::array<core::triangle3df> Triangles;
        /// Child i covers the part of the box towards corner i; null when empty.
        SOctTreeNode* Child[8];
        core::aabbox3d<f32> Box;
    };

private:
    /// Each level halves the box on at least one axis, and a float extent
    /// halves at most 277 times (2^128 down to 2^-149) before it is one
    /// step wide: no deeper tree can split its triangles further.
    static const u32 MaxOctTreeDepth = 3 * 277;

    void constructOctTree(SOctTreeNode* node, u32 depth);
    void getTrianglesFromOctTree(const SOctTreeNode* node, s32& trianglesWritten, s32 maximumSize,
                                 const core::aabbox3d<f32>& box, const core::matrix4& mat,
                                 core::triangle3df* triangles) const;
    void getTrianglesFromOctTree(const SOctTreeNode* node, s32& trianglesWritten, s32 maximumSize,
                                 const core::aabbox3d<f32>& box, const core::line3d<f32>& line,
                                 const core::matrix4& mat, core::triangle3df* triangles) const;
    /// The inverse of the node's absolute transformation (the matrix itself when it has none).
    core::matrix4 inverseNodeMatrix() const;

    SOctTreeNode* Root;
    s32 NodeCount;
    s32 MinimalPolysPerNode;
};

} // namespace scene
} // namespace zoz
