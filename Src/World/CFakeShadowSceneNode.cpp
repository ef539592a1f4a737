/*
 * Draws a flat shadow by drawing a source node's meshes a second time, squashed onto a ground
 * plane along the light direction. The source, plane, light and colour are set beforehand;
 * OnRegisterSceneNode then queues the node, and render builds one projection matrix and walks the
 * source's tree with it. Plain meshes and skins take different paths, because their vertices start
 * out in different spaces. The source's own materials are not applied: the one set by render
 * serves the whole walk.
 */
#include "CFakeShadowSceneNode.h"

#include "CColladaMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CSkinnedMeshSceneNode.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

using zoz::core::vector3df;

const zoz::scene::ESCENE_NODE_TYPE CFakeShadowSceneNode::TYPE =
    (zoz::scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('s', 'h', 'a', 'd');

namespace {

// renderNode compares node types with these two ids; a node of another type draws nothing itself,
// but its children are still visited.
const zoz::scene::ESCENE_NODE_TYPE kColladaMesh = (zoz::scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 'm');
const zoz::scene::ESCENE_NODE_TYPE kColladaSkin = (zoz::scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID('d', 'a', 'e', 's');

} // namespace

CFakeShadowSceneNode::CFakeShadowSceneNode(zoz::scene::ISceneNode* parent, zoz::scene::ISceneManager* manager,
                                           int id)
    : ISceneNode(parent, manager, id, vector3df(0, 0, 0), zoz::core::quaternion(), vector3df(1, 1, 1))
{
    // Drawn in one flat colour (the ambient colour) with blending, without
    // lighting, culling back faces.
    const zoz::video::SColor white(0xFFFFFFFF);
    m_Material.setAmbientColor(white);
    m_Material.setDiffuseColor(white);
    m_Material.setEmissiveColor(white);
    m_Material.setSpecularColor(white);
    m_Material.setZBufferFunc(3);
    m_Material.setMaterialType((zoz::video::E_MATERIAL_TYPE)MATERIAL_CONST_COLOR);
    m_Material.setFlag(zoz::video::EMF_WIREFRAME, false);
    m_Material.setFlag(zoz::video::EMF_LIGHTING, false);
    m_Material.setFlag(zoz::video::EMF_COLOR_MATERIAL, true);
    m_Material.setFlag(zoz::video::EMF_BACK_FACE_CULLING, true);
    m_Material.setFlag(zoz::video::EMF_GOURAUD_SHADING, false);
    // Culling is off because the box is the source's own, which does not cover the place where the
    // flattened shape falls.
    setAutomaticCulling(0);
}

void CFakeShadowSceneNode::SetSource(zoz::scene::ISceneNode* source)
{
    // Null turns the shadow off, as both registering and drawing test the source; the last box
    // then stays.
    m_pSource = source;
    if (source)
        m_Box = source->getBoundingBox();
}

void CFakeShadowSceneNode::SetupGroundPlane(vector3df* point, vector3df* normal)
{
    if (!point || !normal)
        return;
    m_GroundPlane.Normal = *normal;
    // Chosen so that normal · point + D = 0: point (0, 5, 0) with normal (0, 1, 0) gives D = -5.
    // If either pointer is null the former plane stays.
    m_GroundPlane.D = -normal->dotProduct(*point);
}

void CFakeShadowSceneNode::SetColor(int color)
{
    const zoz::video::SColor c((zoz::u32)color);
    // Only the ambient colour changes, since that is the one the flat material shows; an equal
    // colour leaves the material alone.
    if (m_Material.getAmbientColor() != c)
        m_Material.setAmbientColor(c);
}

void CFakeShadowSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && m_pSource && SceneManager)
        SceneManager->registerNodeForRendering(this, &m_Material, (void*)1, PASS);
    // Runs even when the shadow itself is not queued, so that the base class still does its part.
    ISceneNode::OnRegisterSceneNode();
}

void CFakeShadowSceneNode::buildShadowMatrix(zoz::core::CMatrix4<float>& m, const vector3df& l,
                                             zoz::core::plane3d<float> plane)
{
    // D is scaled with the normal, so a normal not of unit length still
    // describes the plane that SetupGroundPlane was given.
    vector3df n = plane.Normal;
    float D = plane.D;
    const float length = n.getLength();
    if (length > 0.0f) {
        // Normal (0, 2, 0) through (0, 5, 0) arrives with D = -10 and becomes (0, 1, 0) with D =
        // -5. The plane is a by-value copy, so the member keeps its scale.
        n /= length;
        D /= length;
    }
    // Each point p moves along the light to p - l * (n · p + D) / d. The length and sign of l
    // cancel out, but l must not run parallel to the plane, since d would be 0. With n = (0, 1,
    // 0), D = 0 and l = (1, -2, 0), d is -2 and the point (0, 4, 0) lands on (2, 0, 0).
    const float d = n.dotProduct(l);
    m(0, 0) = (d - n.X * l.X) / d;
    m(0, 1) = -n.X * l.Y / d;
    m(0, 2) = -n.X * l.Z / d;
    m(0, 3) = 0;
    m(1, 0) = -n.Y * l.X / d;
    m(1, 1) = (d - n.Y * l.Y) / d;
    m(1, 2) = -n.Y * l.Z / d;
    m(1, 3) = 0;
    m(2, 0) = -n.Z * l.X / d;
    m(2, 1) = -n.Z * l.Y / d;
    m(2, 2) = (d - n.Z * l.Z) / d;
    m(2, 3) = 0;
    // The last row holds the shift for a plane off the origin: D = -5 with that same light gives
    // (-2.5, 5, 0), so every point ends at height 5.
    m(3, 0) = -D * l.X / d;
    m(3, 1) = -D * l.Y / d;
    m(3, 2) = -D * l.Z / d;
    m(3, 3) = 1;
}

void CFakeShadowSceneNode::render(void*)
{
    if (!m_bEnabled || !m_pSource || !SceneManager)
        return;
    if (SceneManager->getSceneNodeRenderPass() == SKIPPED_PASS)
        return;
    zoz::video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    zoz::core::CMatrix4<float> shadow;
    // Rebuilt at each draw, so a changed light direction or plane shows the next time.
    buildShadowMatrix(shadow, m_vLightDirection, m_GroundPlane);
    driver->setMaterial(m_Material);
    renderNode(driver, m_pSource, shadow);
}

void CFakeShadowSceneNode::renderNode(zoz::video::IVideoDriver* driver, zoz::scene::ISceneNode* node,
                                      const zoz::core::CMatrix4<float>& matrix)
{
    // A hidden node hides its whole subtree from the shadow, not just its own mesh.
    if (!driver || !node || !node->isVisible())
        return;
    const zoz::scene::ESCENE_NODE_TYPE type = node->getType();
    auto* skin = type == kColladaSkin ? dynamic_cast<zoz::collada::CSkinnedMeshSceneNode*>(node) : nullptr;
    if (skin) {
        renderSkin(driver, skin, matrix);
    } else if (type == kColladaMesh || type == kColladaSkin) {
        // The static cast relies on the type id alone, so any node that reports one of these two
        // types must really be a mesh scene node.
        if (zoz::scene::IMesh* mesh = static_cast<zoz::scene::IMeshSceneNode*>(node)->getMesh()) {
            // A mesh node's vertices are placed by the node first; a skin's
            // are already in world space.
            driver->setTransform(zoz::video::ETS_WORLD,
                                 type == kColladaMesh ? matrix * node->getAbsoluteTransformation() : matrix);
            for (zoz::u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
                driver->drawMeshBuffer(mesh->getMeshBuffer(i));
        }
    }
    for (zoz::scene::ISceneNode* child : node->getChildren()) {
        // Stops rather than skips: the stop node and all siblings after it cast no shadow, while
        // the walk goes on at the levels above.
        if (child == m_pStopNode)
            break;
        renderNode(driver, child, matrix);
    }
}

void CFakeShadowSceneNode::renderSkin(zoz::video::IVideoDriver* driver, zoz::collada::CSkinnedMeshSceneNode* node,
                                      const zoz::core::CMatrix4<float>& matrix)
{
    auto* mesh = static_cast<zoz::scene::IColladaMesh*>(node->getMesh());
    if (!mesh)
        return;
    // A skin's vertices are in world space only in the buffer of skinned
    // positions that its drawing takes and hands back: the shadow takes one
    // the same way for each buffer it draws. Outside that the mesh holds no
    // positions to draw. Without skinning the skin is placed as a mesh is.
    auto* skinned = dynamic_cast<zoz::scene::IColladaSkinnedMesh*>(mesh);
    // If a process buffer is already held, this method neither takes one nor gives it back,
    // leaving that to its holder.
    const bool prepare = skinned && skinned->isSkinningEnabled() && !mesh->ProcessBufferHeld;
    driver->setTransform(zoz::video::ETS_WORLD, matrix * node->getDrawTransformation());
    for (zoz::u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        zoz::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        // Tested before preparing, so no process buffer is taken for an entry that will not be
        // drawn.
        if (!buffer)
            continue;
        // Bit 4 of the result decides whether this loop must release; the release has to follow
        // the draw, which still reads the skinned positions.
        const bool release = prepare && (mesh->onPrepareBufferForRendering(1, driver, i) & 4) != 0;
        driver->drawMeshBuffer(buffer);
        if (release)
            mesh->releaseProcessBuffer(driver, i);
    }
}
