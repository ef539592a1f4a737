#pragma once

#include "ITriangleSelector.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class IMesh;
class ISceneNode;
class ITerrainSceneNode;

// Stand-in: the real selector gives the twelve triangles of a node's box; this one has no
// triangles.
class CTriangleBBSelector : public ITriangleSelector
{
public:
    explicit CTriangleBBSelector(ISceneNode* node)
    {
        (void)node;
    }
};

} // namespace scene
} // namespace zoz
