#pragma once

#include "CTriangleSelector.h"

namespace zoz {
namespace scene {

/// The twelve triangles of a node's local bounding box, rebuilt at every query
/// so that they follow the box and the node's transformation.
class CTriangleBBSelector : public CTriangleSelector
{
public:
    explicit CTriangleBBSelector(const ISceneNode* node);

    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = 0) const override;
    using CTriangleSelector::getTriangles;
};

} // namespace scene
} // namespace zoz
