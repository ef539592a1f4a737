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
    void constructOctTree(SOctTreeNode* node);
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
