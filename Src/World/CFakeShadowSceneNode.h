#pragma once

// A planar shadow: the meshes of a source node flattened onto a ground plane
// along a light direction and drawn once more in a flat colour. The owner
// moves the ground plane under itself every frame.

#include "ESceneNodeRenderPass.h"
#include "ISceneNode.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "matrix4.h"
#include "plane3d.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace collada {
class CSkinnedMeshSceneNode;
}
} // namespace zoz

class CFakeShadowSceneNode : public zoz::scene::ISceneNode {
public:
    static const zoz::scene::ESCENE_NODE_TYPE TYPE;
    /// The render pass the shadow is queued in, and the one it never draws in.
    static const zoz::scene::E_SCENE_NODE_RENDER_PASS PASS = zoz::scene::ESNRP_AUTOMATIC;
    static const zoz::scene::E_SCENE_NODE_RENDER_PASS SKIPPED_PASS = zoz::scene::ESNRP_TRANSPARENT;
    /// The constant-colour material renderer of the game.
    static const int MATERIAL_CONST_COLOR = 27;

    CFakeShadowSceneNode(zoz::scene::ISceneNode* parent, zoz::scene::ISceneManager* manager, int id);

    void SetSource(zoz::scene::ISceneNode* source);
    void SetupGroundPlane(zoz::core::vector3df* point, zoz::core::vector3df* normal);
    /// 0xAARRGGBB.
    void SetColor(int color);

    void OnRegisterSceneNode() override;
    void render(void* renderData) override;
    const zoz::core::aabbox3d<float>& getBoundingBox() const override { return m_Box; }
    zoz::video::SMaterial& getMaterial(zoz::u32) override { return m_Material; }
    zoz::u32 getMaterialCount() const override { return 1; }
    zoz::scene::ESCENE_NODE_TYPE getType() const override { return TYPE; }

    /// The projection onto the plane along the light: a point p goes to
    /// p - L (n.p + D) / (n.L).
    static void buildShadowMatrix(zoz::core::CMatrix4<float>& matrix, const zoz::core::vector3df& light,
                                  zoz::core::plane3d<float> plane);
    /// Draws the Collada meshes of node and its children with the matrix,
    /// stopping at the stop node among the children.
    void renderNode(zoz::video::IVideoDriver* driver, zoz::scene::ISceneNode* node,
                    const zoz::core::CMatrix4<float>& matrix);
    /// Draws a skin node's buffers with the matrix, each through the buffer
    /// of skinned positions its own drawing uses.
    void renderSkin(zoz::video::IVideoDriver* driver, zoz::collada::CSkinnedMeshSceneNode* node,
                    const zoz::core::CMatrix4<float>& matrix);

    zoz::core::plane3d<float> m_GroundPlane;
    zoz::core::aabbox3d<float> m_Box{-1, -1, -1, 1, 1, 1};
    zoz::video::SMaterial m_Material;
    zoz::scene::ISceneNode* m_pSource = nullptr;
    zoz::core::vector3df m_vLightDirection{1, -1, 1};
    unsigned char m_bEnabled = 1;
    /// A child of the source (the hero's speed-boost wind) at which the
    /// shadow stops: neither it nor the children after it cast one.
    zoz::scene::ISceneNode* m_pStopNode = nullptr;
};
