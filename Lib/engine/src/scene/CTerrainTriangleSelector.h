#pragma once

#include "ITriangleSelector.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class IMesh;
class ISceneNode;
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
};

} // namespace scene
} // namespace zoz
