#pragma once

// Draws a skinned mesh: its skinned vertices are already in world space, so
// they are drawn with the identity transformation and the mesh's box is a
// world-space box.

#include "CColladaMeshSceneNode.h"

namespace zoz {
namespace collada {

class CSkinnedMeshSceneNode : public scene::CColladaMeshSceneNode {
public:
    CSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, const SNode* node, s32 id,
                          const core::vector3d<f32>& position, const core::quaternion& rotation,
                          const core::vector3d<f32>& scale);

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
    void OnAnimate(u32 timeMs) override;
    void render(void* renderData) override;
    const core::aabbox3d<f32>& getTransformedBoundingBox() const override { return getBoundingBox(); }
    scene::ESCENE_NODE_TYPE getType() const override;

    /// The world transformation buffers are drawn with.
    core::CMatrix4<f32> getDrawTransformation() const;
};

const scene::ESCENE_NODE_TYPE ESNT_COLLADA_SKINNED_MESH = (scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 's');

} // namespace collada
} // namespace zoz
