#pragma once

#include "ITriangleSelector.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class IMesh;
class ISceneNode;
class ITerrainSceneNode;

// Stand-in: the real selector holds a mesh's triangles in world space; this one has no
// triangles.
class CTriangleSelector : public ITriangleSelector
{
public:
    CTriangleSelector(IMesh* mesh, ISceneNode* node)
    {
        (void)mesh;
        (void)node;
    }
};

} // namespace scene
} // namespace zoz
