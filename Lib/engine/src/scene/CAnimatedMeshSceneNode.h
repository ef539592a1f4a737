#pragma once

#include "IAnimatedMeshSceneNode.h"
#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

class IAnimatedMesh;

// Stand-in: the real node draws an animated mesh frame by frame; this one draws nothing.
class CAnimatedMeshSceneNode : public CStandInSceneNode<IAnimatedMeshSceneNode, ESNT_ANIMATED_MESH>
{
public:
    CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation, const core::vector3d<f32>& scale)
        : CStandInSceneNode<IAnimatedMeshSceneNode, ESNT_ANIMATED_MESH>(id, position, rotation, scale), Mesh(mesh)
    {
        (void)mesh;
    }

    IAnimatedMesh* getMesh() { return Mesh; }

private:
    IAnimatedMesh* Mesh;
};

} // namespace scene
} // namespace zoz
