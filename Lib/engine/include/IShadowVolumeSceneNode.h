#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

class IMesh;

/// A stencil shadow volume cast by its parent node's mesh.
class IShadowVolumeSceneNode : public ISceneNode
{
public:
    IShadowVolumeSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
        : ISceneNode(parent, mgr, id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1),
                     core::vector3d<f32>(1, 1, 1))
    {
    }

    /// The mesh whose silhouette casts the shadow.
    virtual void setShadowMesh(const IMesh* mesh) = 0;
    /// Rebuilds the volumes for the current lights.
    virtual void updateShadowVolumes() = 0;
};

} // namespace scene
} // namespace zoz
