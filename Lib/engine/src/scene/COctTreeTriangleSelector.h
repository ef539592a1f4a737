#pragma once

#include "ITriangleSelector.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class IMesh;
class ISceneNode;
class ITerrainSceneNode;

// Stand-in: the real selector sorts a mesh's triangles into an octree; this one has no
// triangles.
class COctTreeTriangleSelector : public ITriangleSelector
{
public:
    COctTreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode)
    {
        (void)mesh;
        (void)node;
        (void)minimalPolysPerNode;
    }
};

} // namespace scene
} // namespace zoz
