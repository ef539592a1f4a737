#pragma once

#include "ITriangleSelector.h"
#include "zozTypes.h"

namespace zoz {
namespace scene {

class IMesh;
class ISceneNode;
class ITerrainSceneNode;

// Stand-in: the real selector joins other selectors; this one has no
// triangles.
class CMetaTriangleSelector : public IMetaTriangleSelector
{
public:
};

} // namespace scene
} // namespace zoz
