/*
 * Draws the buffers of one mesh at the node's place, split by material into a solid and a
 * transparent pass. Registration examines the materials, asks the scene manager for the passes
 * they need and resets the pass counter; render then picks the buffers that belong to the current
 * pass. Materials runs parallel to the mesh's buffers and is refilled when the mesh is set, while
 * read-only mode goes to the mesh's own materials. The node holds one reference to its mesh until
 * the mesh is replaced or the node is destroyed.
 */
#include "CMeshSceneNode.h"

#include "IAnimatedMesh.h"
#include "IAttributes.h"
#include "IMaterialRenderer.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SceneMath.h"

#include <math.h>

namespace zoz {
namespace scene {

namespace {

const video::E_MATERIAL_TYPE kSeeThroughType = (video::E_MATERIAL_TYPE)13;

} // namespace

// A null mesh is allowed: the node then has no materials and reports the box from -1 to 1 until
// setMesh supplies one.
CMeshSceneNode::CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3d<f32>& position,
                               const core::quaternion& rotation, const core::vector3d<f32>& scale)
    : IMeshSceneNode(id, position, rotation, scale),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), Mesh(0), PassCount(0),
      ReadOnlyMaterials(false)
{
    if (mesh) {
        Mesh = mesh;
        copyMaterials();
        Mesh->grab();
    }
}

CMeshSceneNode::CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
                               const core::vector3d<f32>& position, const core::quaternion& rotation,
                               const core::vector3d<f32>& scale)
    : IMeshSceneNode(parent, mgr, id, position, rotation, scale),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), Mesh(0), PassCount(0),
      ReadOnlyMaterials(false)
{
    if (mesh) {
        Mesh = mesh;
        copyMaterials();
        Mesh->grab();
    }
}

CMeshSceneNode::~CMeshSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

// Rebuilds the list so that entry i belongs to mesh buffer i. A null buffer still gets an entry,
// or later indices would shift; it repeats the material before it, because work lives outside the
// loop. Buffers A, null, B give materials A, A, B.
void CMeshSceneNode::copyMaterials()
{
    Materials.clear();
    if (!Mesh)
        return;
    video::SMaterial work;
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        IMeshBuffer* mb = Mesh->getMeshBuffer(i);
        if (mb)
            work = mb->getMaterial();
        Materials.push_back(work);
    }
}

// Null is ignored and the present mesh stays. Material changes made on this node are lost, since
// the list is filled again from the new mesh.
void CMeshSceneNode::setMesh(IMesh* mesh)
{
    if (!mesh)
        return;
    // Grabbing before dropping matters when the same mesh is set again: dropping first could
    // release its last reference.
    mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
    copyMaterials();
}

// The driver's renderer for the material type decides. Without a manager, a driver or a renderer
// for the type, the material counts as solid.
bool CMeshSceneNode::isTransparent(const video::SMaterial& material) const
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return false;
    video::IMaterialRenderer* rnd = driver->getMaterialRenderer(material.getMaterialType());
    return rnd && rnd->isTransparent();
}

void CMeshSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    PassCount = 0;
    bool solid = false;
    bool transparent = false;
    // The search ends once both kinds are found: with solid, transparent, solid the third buffer
    // is not looked at. With no materials at all neither flag is set, and the node is not
    // registered for a pass.
    if (ReadOnlyMaterials && Mesh) {
        for (u32 i = 0; i < Mesh->getMeshBufferCount() && !(solid && transparent); ++i) {
            IMeshBuffer* mb = Mesh->getMeshBuffer(i);
            if (mb && isTransparent(mb->getMaterial()))
                transparent = true;
            else
                solid = true;
        }
    } else {
        for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i) {
            if (isTransparent(Materials[i]))
                transparent = true;
            else
                solid = true;
        }
    }
    if (SceneManager) {
        if (solid)
            SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_SOLID);
        if (transparent)
            SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_TRANSPARENT);
    }
    ISceneNode::OnRegisterSceneNode();
}

void CMeshSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver || !Mesh)
        return;
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
    // This is 1 in the first render after registration. The debug drawing below tests for it, so a
    // node registered for both passes draws its debug shapes once.
    ++PassCount;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    Box = Mesh->getBoundingBox();

    // This view draws the whole mesh at once whatever the pass, using copies of the materials so
    // that the changed type does not stick to the node.
    if (DebugDataVisible && PassCount == 1 && (DebugDataVisible & EDS_HALF_TRANSPARENCY)) {
        for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
            video::SMaterial m = i < Materials.size() ? Materials[i] : video::SMaterial();
            m.setMaterialType(kSeeThroughType);
            driver->setMaterial(m);
            driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
        }
    } else {
        for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
            IMeshBuffer* mb = Mesh->getMeshBuffer(i);
            if (!mb)
                continue;
            // The mesh's own material also serves buffers beyond the end of the list, as when the
            // mesh has gained buffers since copyMaterials ran.
            const video::SMaterial& m =
                (ReadOnlyMaterials || i >= Materials.size()) ? mb->getMaterial() : Materials[i];
            // The comparison puts a buffer in exactly one of the two passes. A pass other than the
            // transparent one is treated as solid.
            if (isTransparent(m) == transparentPass) {
                driver->setMaterial(m);
                driver->drawMeshBuffer(mb);
            }
        }
    }

    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    if (DebugDataVisible && PassCount == 1) {
        video::SMaterial debugMaterial;
        debugMaterial.setFlag(video::EMF_LIGHTING, false);
        driver->setMaterial(debugMaterial);
        if (DebugDataVisible & EDS_BBOX)
            driver->draw3DBox(Box, video::SColor(255, 255, 255, 255));
        if (DebugDataVisible & EDS_BBOX_BUFFERS)
            for (u32 g = 0; g < Mesh->getMeshBufferCount(); ++g)
                if (Mesh->getMeshBuffer(g))
                    driver->draw3DBox(Mesh->getMeshBuffer(g)->getBoundingBox(), video::SColor(255, 190, 128, 128));
        if (DebugDataVisible & EDS_NORMALS)
            drawNormals(driver);
        if (DebugDataVisible & EDS_MESH_WIRE_OVERLAY) {
            debugMaterial.setFlag(video::EMF_WIREFRAME, true);
            driver->setMaterial(debugMaterial);
            for (u32 g = 0; g < Mesh->getMeshBufferCount(); ++g)
                driver->drawMeshBuffer(Mesh->getMeshBuffer(g));
        }
    }
}

// Draws one arrow per vertex, so the cost grows with the vertex count. If adding the arrow mesh
// yields nothing, it is looked up under the same name.
void CMeshSceneNode::drawNormals(video::IVideoDriver* driver)
{
    IAnimatedMesh* arrow = SceneManager->addArrowMesh("__debugnormal", video::SColor(255, 236, 236, 0),
                                                      video::SColor(255, 153, 153, 0), 4, 8, 1.f, 0.6f,
                                                      0.05f, 0.3f);
    if (!arrow)
        arrow = SceneManager->getMesh("__debugnormal");
    IMesh* arrowMesh = arrow ? arrow->getMesh(0, 255, -1, -1) : 0;
    if (!arrowMesh)
        return;
    for (u32 g = 0; g < Mesh->getMeshBufferCount(); ++g) {
        const IMeshBuffer* mb = Mesh->getMeshBuffer(g);
        if (!mb)
            continue;
        // Bytes from one vertex to the next. Reading through S3DVertex below relies on Pos and
        // Normal lying at the same offsets in all three vertex types.
        const u32 stride = mb->getVertexType() == video::EVT_2TCOORDS ? 44
                         : mb->getVertexType() == video::EVT_TANGENTS ? 60 : 36;
        const u8* v = (const u8*)mb->getVertices();
        for (u32 i = 0; i < mb->getVertexCount(); ++i, v += stride) {
            const video::S3DVertex* vertex = (const video::S3DVertex*)v;
            // A turn that takes the arrow's up axis onto the normal.
            const core::vector3d<f32> up = math::normalized(vertex->Normal);
            // The helper axis must not be parallel to the normal, or the cross product would
            // vanish. A normal of (1, 0, 0) therefore takes (0, 0, 1), while (0, 1, 0) takes (1,
            // 0, 0) and ends with the unturned axes.
            const core::vector3d<f32> other = fabsf(up.X) < 0.9f ? core::vector3d<f32>(1, 0, 0)
                                                                 : core::vector3d<f32>(0, 0, 1);
            const core::vector3d<f32> zAxis = math::normalized(math::cross(other, up));
            const core::vector3d<f32> xAxis = math::cross(up, zAxis);
            core::CMatrix4<f32> m;
            // The three axes fill the rotation part, and the vertex position goes into cells 12 to
            // 14 as the translation.
            m[0] = xAxis.X; m[1] = xAxis.Y; m[2] = xAxis.Z; m[3] = 0.f;
            m[4] = up.X; m[5] = up.Y; m[6] = up.Z; m[7] = 0.f;
            m[8] = zAxis.X; m[9] = zAxis.Y; m[10] = zAxis.Z; m[11] = 0.f;
            m[12] = vertex->Pos.X; m[13] = vertex->Pos.Y; m[14] = vertex->Pos.Z; m[15] = 1.f;
            // The cells were written one by one, so the flag is cleared by hand; a matrix still
            // marked as identity could be skipped in later products.
            math::setIdentityFlag(m, false);
            if (!math::isIdentityFlagged(AbsoluteTransformation))
                m = math::multiply(AbsoluteTransformation, m);
            driver->setTransform(video::ETS_WORLD, m);
            for (u32 a = 0; a < arrowMesh->getMeshBufferCount(); ++a)
                driver->drawMeshBuffer(arrowMesh->getMeshBuffer(a));
        }
    }
    // The arrows left their own transform in the driver. The wire overlay drawn afterwards needs
    // the node's again.
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

const core::aabbox3d<f32>& CMeshSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CMeshSceneNode::getMaterial(u32 i)
{
    // Read-only mode hands out a copy, so writes by the caller do not reach the mesh. One member
    // holds that copy: the next call in this mode overwrites what an earlier reference shows.
    if (ReadOnlyMaterials && Mesh && i < Mesh->getMeshBufferCount() && Mesh->getMeshBuffer(i)) {
        ReadOnlyMaterial = Mesh->getMeshBuffer(i)->getMaterial();
        return ReadOnlyMaterial;
    }
    if (i >= Materials.size())
        return ISceneNode::getMaterial(i);
    return Materials[i];
}

u32 CMeshSceneNode::getMaterialCount() const
{
    if (ReadOnlyMaterials && Mesh)
        return Mesh->getMeshBufferCount();
    return Materials.size();
}

void CMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    const c8* name = 0;
    // The mesh is saved by its cache name; a mesh the cache has no name for is written as an empty
    // string.
    if (SceneManager && Mesh)
        name = SceneManager->getMeshCache()->getMeshFilename(Mesh);
    out->addString("Mesh", name ? name : "", false);
    out->addBool("ReadOnlyMaterials", ReadOnlyMaterials, false);
}

void CMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (in) {
        const core::stringc newName = in->getAttributeAsString("Mesh");
        ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
        if (newName.size() && SceneManager) {
            const c8* oldName = Mesh ? SceneManager->getMeshCache()->getMeshFilename(Mesh) : 0;
            // Loading is skipped when the name is unchanged, which also keeps the node's changed
            // materials, as setMesh would refill them. If loading fails, the old mesh stays.
            if (!oldName || newName != oldName) {
                IAnimatedMesh* animated = SceneManager->getMesh(newName.c_str());
                IMesh* mesh = animated ? animated->getMesh(0, 255, -1, -1) : 0;
                if (mesh)
                    setMesh(mesh);
            }
        }
    }
    ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CMeshSceneNode::clone()
{
    CMeshSceneNode* nb = new CMeshSceneNode(Mesh, ID, RelativeTranslation, RelativeRotation, RelativeScale);
    nb->cloneMembers(this);
    nb->ReadOnlyMaterials = ReadOnlyMaterials;
    // The constructor filled the list from the mesh, so this node's own materials must be copied
    // over it afterwards.
    nb->Materials = Materials;
    return nb;
}

} // namespace scene
} // namespace zoz
