/*
 * Wraps a generated sphere mesh in a scene node that owns it and draws its first buffer. Radius
 * and the two polygon counts are kept beside the mesh, so that the node can be written out,
 * compared on reading and cloned by generating the sphere again. The material lives inside the
 * mesh buffer, which ties its lifetime to the current mesh.
 */
#include "CSphereSceneNode.h"

#include "CGeometryCreator.h"
#include "IAttributes.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SceneMath.h"

#include <math.h>

namespace zoz {
namespace scene {

CSphereSceneNode::CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent,
                                   ISceneManager* mgr, s32 id, const core::vector3d<f32>& position,
                                   const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
    : IMeshSceneNode(id, position, math::quaternionFromEuler(rotation.X, rotation.Y, rotation.Z), scale), Mesh(0),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), Radius(radius), PolyCountX(polyCountX),
      PolyCountY(polyCountY)
{
    (void)parent;
    (void)mgr;
    Mesh = CGeometryCreator::createSphereMesh(radius, polyCountX, polyCountY);
}

CSphereSceneNode::~CSphereSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

// Box, a cube from -1 to 1, stands in while there is no mesh.
const core::aabbox3d<f32>& CSphereSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CSphereSceneNode::getMaterial(u32 i)
{
    // The returned reference points into the mesh, so it must not be kept across
    // deserializeAttributes, which may replace the mesh.
    if (i == 0 && Mesh && Mesh->getMeshBufferCount() > 0)
        return Mesh->getMeshBuffer(0)->getMaterial();
    return ISceneNode::getMaterial(i);
}

void CSphereSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager) {
        const video::SMaterial* material =
            Mesh && Mesh->getMeshBufferCount() > 0 ? &Mesh->getMeshBuffer(0)->getMaterial() : 0;
        // The value 1 is the non-null render data that render requires before it draws.
        SceneManager->registerNodeForRendering(this, material, (void*)1, ESNRP_AUTOMATIC);
    }
    ISceneNode::OnRegisterSceneNode();
}

void CSphereSceneNode::render(void* renderData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!Mesh || !driver)
        return;
    // The world transform is set before render data is checked, so a call with null render data
    // still changes the driver's transform.
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    if (!renderData || Mesh->getMeshBufferCount() == 0)
        return;
    driver->setMaterial(Mesh->getMeshBuffer(0)->getMaterial());
    driver->drawMeshBuffer(Mesh->getMeshBuffer(0));
}

void CSphereSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("Radius", Radius);
    out->addInt("PolyCountX", (s32)PolyCountX);
    out->addInt("PolyCountY", (s32)PolyCountY);
}

void CSphereSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // The old values are kept to decide whether the sphere has to be generated again.
    const f32 oldRadius = Radius;
    const u32 oldX = PolyCountX, oldY = PolyCountY;
    Radius = in->getAttributeAsFloat("Radius");
    PolyCountX = (u32)in->getAttributeAsInt("PolyCountX");
    PolyCountY = (u32)in->getAttributeAsInt("PolyCountY");
    const u32 both = (u32)in->getAttributeAsInt("PolyCount");
    // A single PolyCount serves both directions when neither is given: 0, 0 and 16 become 16 by
    // 16. If just one of the two is zero it stays zero.
    if (PolyCountX == 0 && PolyCountY == 0)
        PolyCountX = PolyCountY = both;
    // A zero or negative radius becomes 0.0001, so the sphere does not collapse or turn inside
    // out.
    if (Radius < 0.0001f)
        Radius = 0.0001f;
    // Generating is skipped when nothing changed, which also keeps the present mesh and its
    // material.
    if (fabsf(Radius - oldRadius) > 0.000001f || PolyCountX != oldX || PolyCountY != oldY) {
        if (Mesh)
            Mesh->drop();
        Mesh = CGeometryCreator::createSphereMesh(Radius, PolyCountX, PolyCountY);
    }
    ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CSphereSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    (void)newManager;
    if (!newParent)
        newParent = Parent;
    CSphereSceneNode* c = new CSphereSceneNode(Radius, PolyCountX, PolyCountY, newParent, 0, ID, RelativeTranslation,
                                               core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(1, 1, 1));
    c->cloneMembers(this);
    // Without a buffer on both sides getMaterial would fall back to the base class, so the
    // material is copied only when both meshes have one.
    if (c->Mesh && Mesh && c->Mesh->getMeshBufferCount() > 0 && Mesh->getMeshBufferCount() > 0)
        c->getMaterial(0) = getMaterial(0);
    if (newParent) {
        newParent->addChild(c);
        // The parent's reference replaces the creating one; with no parent the caller receives it.
        c->drop();
    }
    return c;
}

} // namespace scene
} // namespace zoz
