#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

class IMesh;

/// A scene node that draws one static mesh.
class IMeshSceneNode : public ISceneNode
{
public:
    IMeshSceneNode(s32 id, const core::vector3d<f32>& position,
                   const core::quaternion& rotation, const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    IMeshSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3d<f32>& position,
                   const core::quaternion& rotation, const core::vector3d<f32>& scale)
        : ISceneNode(parent, mgr, id, position, rotation, scale)
    {
    }

    /// Replaces the mesh (null is ignored) and copies its materials.
    virtual void setMesh(IMesh* mesh) = 0;
    virtual IMesh* getMesh() = 0;
    /// In read-only mode the node draws with the mesh's own materials.
    virtual void setReadOnlyMaterials(bool readonly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
};

} // namespace scene
} // namespace zoz
