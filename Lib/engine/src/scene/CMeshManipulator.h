#pragma once

#include "IReferenceCounted.h"

namespace zoz {
namespace scene {

// Stand-in: the real mesh manipulator (made by the scene subsystem) edits
// meshes: normals, colours, planar texture mapping, copies and vertex
// conversions. The video driver only makes one, hands it out and drops it.
class CMeshManipulator : public virtual IReferenceCounted {
public:
    CMeshManipulator() {}
};

} // namespace scene
} // namespace zoz
