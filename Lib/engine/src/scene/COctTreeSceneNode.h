#pragma once

#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

class IMesh;

// Stand-in: the real node draws a mesh through an octree; this one draws nothing.
class COctTreeSceneNode : public CStandInSceneNode<ISceneNode, ESNT_OCT_TREE>
{
public:
    COctTreeSceneNode(s32 id, s32 minimalPolysPerNode)
        : CStandInSceneNode<ISceneNode, ESNT_OCT_TREE>(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
    {
        (void)minimalPolysPerNode;
    }

    /// Builds the octree from the mesh; the stand-in keeps nothing.
    bool createTree(IMesh* mesh)
    {
        (void)mesh;
        return false;
    }
};

} // namespace scene
} // namespace zoz
