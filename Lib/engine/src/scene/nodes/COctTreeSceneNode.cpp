/*
 * Splits a static mesh into an octree and draws the triangles that the tree selects for the
 * camera's frustum. createTree copies the usable mesh buffers into chunks, one material per chunk,
 * and builds the tree matching the vertex type of the first buffer. OnRegisterSceneNode queues the
 * node for a solid pass, a transparent pass or both, and render then draws the chunks that belong
 * to the current pass. Materials, chunks and the tree's index data share one numbering, which has
 * to stay in step.
 */
#include "COctTreeSceneNode.h"

#include "CMeshBuffer.h"
#include "IAnimatedMesh.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "IMaterialRenderer.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "os.h"

#include <stdio.h>

namespace zoz {
namespace scene {

namespace {

/// The frustum moved into another space: planes, camera position and box.
SViewFrustum transformedFrustum(const SViewFrustum& in, const core::CMatrix4<f32>& m)
{
    // The box is rebuilt from the moved camera position and the four far corners instead of being
    // transformed itself, so planes and position have to be moved first.
    SViewFrustum f = in;
    for (u32 i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i)
        m.transformPlane(f.planes[i]);
    m.transformVect(f.cameraPosition);
    f.boundingBox.reset(f.cameraPosition);
    f.boundingBox.addInternalPoint(f.getFarLeftUp());
    f.boundingBox.addInternalPoint(f.getFarRightUp());
    f.boundingBox.addInternalPoint(f.getFarLeftDown());
    f.boundingBox.addInternalPoint(f.getFarRightDown());
    return f;
}

} // namespace

// VertexType -1 means that no tree has been built yet, and render returns early on it.
COctTreeSceneNode::COctTreeSceneNode(s32 id, s32 minimalPolysPerNode)
    : ISceneNode(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), StandardTree(0), TwoCoordsTree(0),
      TangentTree(0), VertexType(-1), MinimalPolysPerNode(minimalPolysPerNode), RenderPassCount(0),
      LastPolyCount(0)
{
}

COctTreeSceneNode::~COctTreeSceneNode()
{
    deleteTree();
}

// Can be called repeatedly, since each pointer is cleared after its delete. VertexType keeps its
// value; a later render is then stopped by the null tree check in drawTree.
void COctTreeSceneNode::deleteTree()
{
    delete StandardTree;
    StandardTree = 0;
    delete TwoCoordsTree;
    TwoCoordsTree = 0;
    delete TangentTree;
    TangentTree = 0;
    StandardChunks.clear();
    TwoCoordsChunks.clear();
    TangentChunks.clear();
    Materials.clear();
}

// VertexType must be set before the call, because buffers are filtered by it and their vertices
// are then cast to T. polyCount grows by indices, not triangles; createTree divides it by 3 for
// the log.
template <class T>
void COctTreeSceneNode::collectChunks(IMesh* mesh, core::array<typename OctTree<T>::SMeshChunk>& chunks,
                                      u32& polyCount)
{
    u32 badTriangles = 0;
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const IMeshBuffer* b = mesh->getMeshBuffer(i);
        // Buffers of another vertex layout or with 32-bit indices cannot
        // share this tree.
        if (!b || b->getVertexType() != (video::E_VERTEX_TYPE)VertexType || b->getIndexType() != video::EIT_16BIT)
            continue;
        const u32 vertexCount = b->getVertexCount();
        const u32 indexCount = b->getIndexCount();
        if (!vertexCount || !indexCount)
            continue;

        // The material and the chunk are added together, and only for buffers that are kept.
        // Skipped buffers therefore leave no gap: if buffer 1 of 3 is skipped, buffer 2 becomes
        // chunk 1 with material 1.
        Materials.push_back(b->getMaterial());
        chunks.push_back(typename OctTree<T>::SMeshChunk());
        typename OctTree<T>::SMeshChunk& chunk = chunks.getLast();
        chunk.MaterialId = (s32)Materials.size() - 1;
        const T* v = static_cast<const T*>(b->getVertices());
        chunk.Vertices.reallocate(vertexCount);
        for (u32 k = 0; k < vertexCount; ++k)
            chunk.Vertices.push_back(v[k]);

        // Triangles naming vertices the buffer does not have are left out.
        const u16* idx = static_cast<const u16*>(b->getIndices());
        chunk.Indices.reallocate(indexCount);
        // Indices left over after the last whole triangle are ignored: with 7 indices, k takes the
        // values 0 and 3, and index 6 is not read.
        for (u32 k = 0; k + 2 < indexCount; k += 3) {
            if (idx[k] >= vertexCount || idx[k + 1] >= vertexCount || idx[k + 2] >= vertexCount) {
                ++badTriangles;
                continue;
            }
            chunk.Indices.push_back(idx[k]);
            chunk.Indices.push_back(idx[k + 1]);
            chunk.Indices.push_back(idx[k + 2]);
        }
        polyCount += indexCount;
    }
    if (badTriangles) {
        char text[160];
        snprintf(text, sizeof(text), "OctTree: %u triangles skipped, their indices pass the vertex count",
                 badTriangles);
        os::Printer::log(text, MeshName.c_str(), ELL_WARNING);
    }
}

// Replaces any earlier tree. The first buffer decides the vertex type for the whole mesh, and
// buffers of other types are left out. A mesh whose first buffer is absent or has an unknown type
// still gives true, but no tree.
bool COctTreeSceneNode::createTree(IMesh* mesh)
{
    if (!mesh)
        return false;
    const c8* name = SceneManager ? SceneManager->getMeshCache()->getMeshFilename(mesh) : 0;
    MeshName = name ? name : "";

    // The old chunks and materials must go before collectChunks appends new ones, or the material
    // numbers would no longer match the chunks.
    deleteTree();
    const u32 start = os::Timer::getRealTime();
    Box = mesh->getBoundingBox();

    u32 nodeCount = 0;
    u32 polyCount = 0;
    if (mesh->getMeshBufferCount() > 0 && mesh->getMeshBuffer(0)) {
        VertexType = mesh->getMeshBuffer(0)->getVertexType();
        switch (VertexType) {
        case video::EVT_STANDARD:
            collectChunks<video::S3DVertex>(mesh, StandardChunks, polyCount);
            StandardTree = new OctTree<video::S3DVertex>(StandardChunks, MinimalPolysPerNode);
            nodeCount = StandardTree->getNodeCount();
            break;
        case video::EVT_2TCOORDS:
            collectChunks<video::S3DVertex2TCoords>(mesh, TwoCoordsChunks, polyCount);
            TwoCoordsTree = new OctTree<video::S3DVertex2TCoords>(TwoCoordsChunks, MinimalPolysPerNode);
            nodeCount = TwoCoordsTree->getNodeCount();
            break;
        case video::EVT_TANGENTS:
            collectChunks<video::S3DVertexTangents>(mesh, TangentChunks, polyCount);
            TangentTree = new OctTree<video::S3DVertexTangents>(TangentChunks, MinimalPolysPerNode);
            nodeCount = TangentTree->getNodeCount();
            break;
        default:
            break;
        }
    }

    char text[160];
    snprintf(text, sizeof(text), "Needed %ums to create OctTree SceneNode.(%u nodes, %u polys)",
             os::Timer::getRealTime() - start, nodeCount, polyCount / 3);
    os::Printer::log(text, ELL_INFORMATION);
    return true;
}

// Without a driver or a renderer for the material, the answer is false and the material counts as
// solid.
bool COctTreeSceneNode::isTransparent(const video::SMaterial& material) const
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return false;
    video::IMaterialRenderer* rnd = driver->getMaterialRenderer(material.getMaterialType());
    return rnd && rnd->isTransparent();
}

void COctTreeSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    // render counts its passes from here, which lets it draw the debug boxes once per registration
    // even when both passes run.
    RenderPassCount = 0;
    bool solid = false, transparent = false;
    // Stops as soon as both kinds are found, since further materials cannot change which passes
    // are needed.
    for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i) {
        if (isTransparent(Materials[i]))
            transparent = true;
        else
            solid = true;
    }
    if (SceneManager) {
        if (solid)
            SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_SOLID);
        if (transparent)
            SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_TRANSPARENT);
    }
    ISceneNode::OnRegisterSceneNode();
}

template <class T>
void COctTreeSceneNode::drawTree(video::IVideoDriver* driver, OctTree<T>* tree,
                                 const core::array<typename OctTree<T>::SMeshChunk>& chunks,
                                 const SViewFrustum& frustum, bool transparentPass)
{
    if (!tree)
        return;
    // Selects the visible triangles for this frustum and must run before the index data is read.
    // Entry k of that data belongs to chunk k and material k.
    tree->calculatePolys(frustum);
    const typename OctTree<T>::SIndexData* data = tree->getIndexData();
    for (u32 k = 0; k < chunks.size() && k < Materials.size(); ++k) {
        if (!data[k].CurrentSize)
            continue;
        if (isTransparent(Materials[k]) != transparentPass)
            continue;
        driver->setMaterial(Materials[k]);
        // The whole vertex array is passed and the selected indices pick from it. CurrentSize
        // counts indices, so 36 of them are drawn as 12 triangles.
        driver->drawVertexPrimitiveList(chunks[k].Vertices.const_pointer(), data[k].Indices, 0,
                                        chunks[k].Vertices.size(), (u32)data[k].CurrentSize / 3,
                                        (video::E_VERTEX_TYPE)VertexType, EPT_TRIANGLES, video::EIT_16BIT, 0);
        LastPolyCount += (u32)data[k].CurrentSize / 3;
    }
}

// Runs once for each pass the node was registered for. Selection is done in the mesh's own space:
// the frustum is moved there once, which is cheaper than moving the tree's contents into the
// world.
void COctTreeSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    if (!driver || VertexType == -1 || !camera)
        return;
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
    ++RenderPassCount;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    core::CMatrix4<f32> invTrans(AbsoluteTransformation);
    // An identity matrix is its own inverse, so the copy made above already serves in that case.
    if (!AbsoluteTransformation.getDefinitelyIdentityMatrix()) {
        core::CMatrix4<f32> inverse;
        if (AbsoluteTransformation.getInverse(inverse))
            invTrans = inverse;
    }
    const SViewFrustum* viewFrustum = camera->getViewFrustum();
    if (!viewFrustum)
        return;
    const SViewFrustum frustum = transformedFrustum(*viewFrustum, invTrans);

    // The count restarts with each pass, so when a solid and a transparent pass both run,
    // getLastPolyCount reports the later one.
    LastPolyCount = 0;
    switch (VertexType) {
    case video::EVT_STANDARD:
        drawTree(driver, StandardTree, StandardChunks, frustum, transparentPass);
        break;
    case video::EVT_2TCOORDS:
        drawTree(driver, TwoCoordsTree, TwoCoordsChunks, frustum, transparentPass);
        break;
    case video::EVT_TANGENTS:
        drawTree(driver, TangentTree, TangentChunks, frustum, transparentPass);
        break;
    default:
        return;
    }

    if (DebugDataVisible && !Materials.empty() && RenderPassCount == 1) {
        video::SMaterial m;
        m.setFlag(video::EMF_LIGHTING, false);
        driver->setMaterial(m);
        if (DebugDataVisible & EDS_BBOX_BUFFERS) {
            core::array<const core::aabbox3d<f32>*> boxes;
            if (StandardTree)
                StandardTree->getBoundingBoxes(frustum.getBoundingBox(), boxes);
            else if (TwoCoordsTree)
                TwoCoordsTree->getBoundingBoxes(frustum.getBoundingBox(), boxes);
            else if (TangentTree)
                TangentTree->getBoundingBoxes(frustum.getBoundingBox(), boxes);
            // These are the boxes the tree returned for the frustum's bounding box, which is
            // larger than the frustum, so some may belong to nodes outside the view.
            for (u32 i = 0; i < boxes.size(); ++i)
                driver->draw3DBox(*boxes[i], video::SColor(255, 255, 255, 255));
        }
        if (DebugDataVisible & EDS_BBOX)
            driver->draw3DBox(Box, video::SColor(0, 255, 0, 0));
    }
}

// The reference points into Materials and is valid until the next createTree or deleteTree, which
// empties that array. Higher indices are passed to the base class.
video::SMaterial& COctTreeSceneNode::getMaterial(u32 i)
{
    if (i >= Materials.size())
        return ISceneNode::getMaterial(i);
    return Materials[i];
}

void COctTreeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addInt("MinimalPolysPerNode", MinimalPolysPerNode);
    out->addString("Mesh", MeshName.c_str());
}

// Rebuilds the tree only if the mesh name or the node limit changed. An empty name means the
// current mesh, and if no mesh can be fetched the old tree stays.
void COctTreeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    const s32 oldMinimal = MinimalPolysPerNode;
    // Stored before createTree is called, because the new tree is built with this member.
    MinimalPolysPerNode = in->getAttributeAsInt("MinimalPolysPerNode");
    core::stringc name = in->getAttributeAsString("Mesh");
    if (name.size() == 0)
        name = MeshName;
    IAnimatedMesh* animated = SceneManager && name.size() ? SceneManager->getMesh(name.c_str()) : 0;
    IMesh* mesh = animated ? animated->getMesh(0, 255, -1, -1) : 0;
    if (mesh && (name != MeshName || MinimalPolysPerNode != oldMinimal))
        createTree(mesh);
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace zoz
