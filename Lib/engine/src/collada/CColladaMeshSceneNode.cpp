/*
 * Turns a Collada mesh into draw calls, one per mesh buffer. prepareMaterial fetches shared
 * materials through the root, and the next registration sorts the buffers into solid and
 * transparent once MaterialsChanged is set. Registration then prepares each buffer and queues it
 * with its number as render data, which render decodes to prepare if needed, draw and release.
 * Materials and Transparent are indexed by buffer number, so they have to follow the mesh's buffer
 * order.
 */
#include "CColladaMeshSceneNode.h"

#include "CColladaFactory.h"
#include "CColladaMaterial.h"
#include "CColladaMesh.h"
#include "CColladaSceneNode.h"
#include "CRootSceneNode.h"
#include "IMaterialRenderer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SColladaRecords.h"

namespace zoz {
namespace scene {

// The node takes a reference to the mesh but keeps root and record as plain pointers. Materials
// stays empty until prepareMaterial runs; until then buffers draw with their own material.
// MaterialsChanged starts true so that the first registration sorts the buffers.
CColladaMeshSceneNode::CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root,
                                             const collada::SNode* node, s32 id, const core::vector3d<f32>& position,
                                             const core::quaternion& rotation, const core::vector3d<f32>& scale)
    : IMeshSceneNode(id, position, rotation, scale), Node(node), Mesh(mesh), Root(root), ReadOnlyMaterials(false),
      MaterialsChanged(true), TransparentCount(0), SolidCount(0)
{
    if (Mesh)
        Mesh->grab();
}

CColladaMeshSceneNode::~CColladaMeshSceneNode()
{
    for (u32 i = 0; i < Materials.size(); ++i)
        if (Materials[i])
            Materials[i]->drop();
    Materials.clear();
    if (Mesh)
        Mesh->drop();
}

void CColladaMeshSceneNode::prepareMaterial()
{
    // References from an earlier call are given back first, so the method can be run again after
    // the mesh's materials change.
    for (u32 i = 0; i < Materials.size(); ++i)
        if (Materials[i])
            Materials[i]->drop();
    Materials.clear();
    notifyMaterialChanged();
    if (!Mesh)
        return;
    const u32 count = Mesh->getMeshBufferCount();
    for (u32 i = 0; i < count; ++i) {
        const collada::SMaterial* record = Mesh->getMaterialRecord(i);
        const collada::CColladaDatabase* database = Mesh->getMaterialDatabase(i);
        collada::CMaterial* material = nullptr;
        if (record && Root) {
            // The cache is searched by record id, so nodes under one root share a material object.
            material = Root->findMaterial(record->Id.c_str());
            if (!material && database && database->getFactory()) {
                // Built from the record in the file it lies in, which may be
                // another file than the mesh's.
                material = database->getFactory()->createMaterial(*database, record, Root);
                if (material)
                    Root->Materials.push_back(material);
            }
        }
        // A buffer without a bound material draws with its own.
        if (material)
            material->grab();
        // Null is stored too, which keeps entry i in step with buffer i.
        Materials.push_back(material);
    }
}

// Reads Mesh without a test, so callers check it first. A Collada material has its image list
// refreshed before its address is given out.
const video::SMaterial* CColladaMeshSceneNode::drawMaterial(u32 i)
{
    if (ReadOnlyMaterials || i >= Materials.size() || !Materials[i]) {
        IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
        return buffer ? &buffer->getMaterial() : nullptr;
    }
    Materials[i]->refreshImageList();
    return &Materials[i]->Material;
}

void CColladaMeshSceneNode::onMaterialChanged()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    TransparentCount = SolidCount = 0;
    const u32 count = Mesh ? Mesh->getMeshBufferCount() : 0;
    // Sized anew on each run. Without a driver no renderer is found, and the buffers count as
    // solid.
    Transparent.set_used(count);
    for (u32 i = 0; i < count; ++i) {
        const video::SMaterial* material = drawMaterial(i);
        video::IMaterialRenderer* renderer =
            material && driver ? driver->getMaterialRenderer(material->getMaterialType()) : nullptr;
        Transparent[i] = renderer && renderer->isTransparent() ? 1 : 0;
        if (Transparent[i])
            ++TransparentCount;
        else
            ++SolidCount;
    }
}

void CColladaMeshSceneNode::clearRenderingFlags()
{
    const u32 count = Mesh ? Mesh->getMeshBufferCount() : 0;
    // Buffers of other classes have no Rendering flag and are passed over by the cast.
    for (u32 i = 0; i < count; ++i)
        if (CColladaMeshBuffer* buffer = dynamic_cast<CColladaMeshBuffer*>(Mesh->getMeshBuffer(i)))
            buffer->Rendering = 0;
}

void CColladaMeshSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || !Mesh)
        return;
    if (MaterialsChanged) {
        onMaterialChanged();
        MaterialsChanged = false;
    }
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    // A culled node clears the flags left from an earlier frame but still runs the base
    // registration.
    if (SceneManager->isCulled(this)) {
        clearRenderingFlags();
        ISceneNode::OnRegisterSceneNode();
        return;
    }
    // The node has passed its culling test, so culling is switched off while its buffers are
    // queued. The old setting is put back before the base class call.
    const s32 culling = getAutomaticCulling();
    setAutomaticCulling(EAC_OFF);
    const u32 count = Mesh->getMeshBufferCount();
    for (u32 i = 0; i < count; ++i) {
        IMeshBuffer* buffer = getMeshBuffer(i);
        if (!buffer)
            continue;
        if (CColladaMeshBuffer* own = dynamic_cast<CColladaMeshBuffer*>(buffer))
            own->Rendering = 1;
        const video::SMaterial* material = drawMaterial(i);
        const s32 status = Mesh->onPrepareBufferForRendering(0, driver, i);
        if (status == 16 || status == 4) {
            const bool transparent = i < Transparent.size() && Transparent[i] == 1;
            // Buffer numbers travel as i + 1, so buffer 0 becomes 1 and does not look like null
            // render data.
            SceneManager->registerNodeForRendering(this, material, reinterpret_cast<void*>((uintptr_t)(i + 1)),
                                                   transparent ? ESNRP_TRANSPARENT : ESNRP_SOLID);
        } else if (status == 5) {
            // Called for its side effect: a mesh that computes its box on demand brings it up to
            // date here.
            Mesh->getBoundingBox();
        }
    }
    setAutomaticCulling((E_CULLING_TYPE)culling);
    ISceneNode::OnRegisterSceneNode();
}

void CColladaMeshSceneNode::render(void* renderData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver || !Mesh)
        return;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    // Undoes the + 1 of registration: render data 3 means buffer 2.
    const u32 i = (u32)(uintptr_t)renderData - 1;
    IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
    if (!buffer)
        return;
    bool release = false;
    // A buffer still held from registering is already filled, so it is neither prepared again nor
    // released here. Otherwise bit 4 of the answer says that memory was taken for this draw: 4
    // leads to a release, 16 does not.
    if (!Mesh->ProcessBufferHeld)
        release = (Mesh->onPrepareBufferForRendering(1, driver, i) & 4) != 0;
    if (const video::SMaterial* material = drawMaterial(i))
        driver->setMaterial(*material);
    driver->drawMeshBuffer(buffer);
    if (release)
        Mesh->releaseProcessBuffer(driver, i);
}

s32 CColladaMeshSceneNode::getRenderVertexCount(void* renderData) const
{
    IMeshBuffer* buffer = Mesh ? Mesh->getMeshBuffer((u32)(uintptr_t)renderData - 1) : nullptr;
    return buffer ? (s32)buffer->getVertexCount() : 0;
}

const core::aabbox3d<f32>& CColladaMeshSceneNode::getBoundingBox() const { return Mesh->getBoundingBox(); }

void CColladaMeshSceneNode::OnAnimate(u32 timeMs)
{
    if (!isVisible())
        return;
    ISceneNode::OnAnimate(timeMs);
    if (Mesh)
        Mesh->onAnimate(timeMs);
}

// A hidden node leaves OnRegisterSceneNode early, before its flags could be cleared, so they are
// cleared here.
void CColladaMeshSceneNode::setVisible(bool visible)
{
    ISceneNode::setVisible(visible);
    if (!visible)
        clearRenderingFlags();
}

void CColladaMeshSceneNode::notifyVisibilityChanged(bool visible)
{
    ISceneNode::notifyVisibilityChanged(visible);
    if (!visible)
        clearRenderingFlags();
}

const c8* CColladaMeshSceneNode::getUID() const
{
    // The record's id comes first and the mesh's id serves when there is no record. A null id is
    // replaced so that callers get a readable string.
    const c8* id = Node ? Node->Id.c_str() : (Mesh ? Mesh->getId() : nullptr);
    return id ? id : "";
}

video::SMaterial& CColladaMeshSceneNode::getMaterial(u32 i)
{
    // Unlike drawMaterial, this gives out the Collada material even when materials are read-only.
    if (i < Materials.size() && Materials[i]) {
        Materials[i]->refreshImageList();
        return Materials[i]->Material;
    }
    return ISceneNode::getMaterial(i);
}

ESCENE_NODE_TYPE CColladaMeshSceneNode::getType() const { return collada::ESNT_COLLADA_MESH; }

IMesh* CColladaMeshSceneNode::getMesh() { return Mesh; }

IMeshBuffer* CColladaMeshSceneNode::getMeshBuffer(u32 i) { return Mesh ? Mesh->getMeshBuffer(i) : nullptr; }

} // namespace scene
} // namespace zoz
