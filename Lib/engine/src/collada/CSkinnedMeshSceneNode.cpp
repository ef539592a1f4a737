/*
 * Draws the buffers of a skinned mesh under one of two transformations: the identity when the
 * vertices have been skinned, or the node's transformation times the bind shape when the source
 * vertices are drawn as they are. OnAnimate hands the time to the mesh. For each buffer, render
 * then prepares it if skinning is on and no process buffer is held, draws it, and releases it when
 * the prepare call asks for that.
 */
#include "CSkinnedMeshSceneNode.h"

#include "CColladaSkinnedMesh.h"
#include "ECullingTypes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace zoz {
namespace collada {

CSkinnedMeshSceneNode::CSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, const SNode* node,
                                             s32 id, const core::vector3d<f32>& position,
                                             const core::quaternion& rotation, const core::vector3d<f32>& scale)
    : scene::CColladaMeshSceneNode(mesh, root, node, id, position, rotation, scale)
{
    setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

void CSkinnedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    scene::ISceneNode::serializeAttributes(out, options);
}

void CSkinnedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    scene::ISceneNode::deserializeAttributes(in, options);
}

void CSkinnedMeshSceneNode::OnAnimate(u32 timeMs)
{
    // A hidden node stops here, so neither the base class's animation nor the mesh advances.
    if (!isVisible())
        return;
    scene::ISceneNode::OnAnimate(timeMs);
    if (Mesh)
        Mesh->onAnimate(timeMs);
}

core::CMatrix4<f32> CSkinnedMeshSceneNode::getDrawTransformation() const
{
    scene::IColladaSkinnedMesh* skinned = dynamic_cast<scene::IColladaSkinnedMesh*>(Mesh);
    if (skinned && (skinned->isSkinningEnabled() || skinned->ProcessBufferHeld))
        return core::CMatrix4<f32>();
    scene::CColladaSkinnedMesh* plain = dynamic_cast<scene::CColladaSkinnedMesh*>(Mesh);
    if (!plain || plain->isBindShapeIdentity())
        return AbsoluteTransformation;
    // The unskinned source is drawn where the bind shape places it.
    const core::CMatrix4<f32> shape = plain->getBindShapeMatrix();
    if (AbsoluteTransformation.getDefinitelyIdentityMatrix())
        return shape;
    core::CMatrix4<f32> m(core::CMatrix4<f32>::EM4CONST_NOTHING);
    const core::CMatrix4<f32>& a = AbsoluteTransformation;
    f32* o = m.pointer();
    // Product of two affine matrices stored by columns: the shape acts first, then the node. With
    // an x shift of 5 in the shape and 10 in an otherwise identity node, o[12] = 1 * 5 + 10 = 15.
    // The bottom row is filled in afterwards because the matrix starts without values.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            o[col * 4 + row] = a[row] * shape[col * 4] + a[4 + row] * shape[col * 4 + 1] +
                               a[8 + row] * shape[col * 4 + 2] + (col == 3 ? a[12 + row] : 0.f);
    o[3] = o[7] = o[11] = 0.f;
    o[15] = 1.f;
    return m;
}

void CSkinnedMeshSceneNode::render(void* renderData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver || !Mesh)
        return;
    driver->setTransform(video::ETS_WORLD, getDrawTransformation());
    // renderData carries the buffer index plus one: 3 selects buffer 2.
    const u32 i = (u32)(uintptr_t)renderData - 1;
    scene::IColladaSkinnedMesh* skinned = dynamic_cast<scene::IColladaSkinnedMesh*>(Mesh);
    const bool prepare = skinned && skinned->isSkinningEnabled() && !Mesh->ProcessBufferHeld;
    scene::IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
    if (!buffer)
        return;
    bool release = false;
    // Bit 4 of the result asks for the process buffer to be released, which has to wait until the
    // draw has used it.
    if (prepare)
        release = (Mesh->onPrepareBufferForRendering(1, driver, i) & 4) != 0;
    if (const video::SMaterial* material = drawMaterial(i))
        driver->setMaterial(*material);
    driver->drawMeshBuffer(buffer);
    if (release)
        Mesh->releaseProcessBuffer(driver, i);
}

scene::ESCENE_NODE_TYPE CSkinnedMeshSceneNode::getType() const { return ESNT_COLLADA_SKINNED_MESH; }

} // namespace collada
} // namespace zoz
