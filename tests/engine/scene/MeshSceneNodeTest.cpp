/*
 * Checks which buffers a mesh scene node draws, in which pass and with which material, and how it
 * handles debug drawing, mesh replacement, cloning and attributes. The fixture's driver records
 * drawn buffers, materials, boxes and world transforms in call order, so expectations index into
 * those lists after drawAll(). A node normally keeps its own copy of the mesh's materials, taken
 * when the mesh is set; in read-only mode it uses the mesh's materials directly. Several tests
 * tell these two sources apart by editing one of them.
 */
#include "SceneTestSupport.h"

#include "CAttributes.h"
#include "CMeshBuffer.h"
#include "CMeshSceneNode.h"
#include "IMeshCache.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;

namespace {

/// A mesh with one buffer per material type given.
SMesh* meshOf(std::initializer_list<video::E_MATERIAL_TYPE> types)
{
    SMesh* mesh = new SMesh();
    for (video::E_MATERIAL_TYPE t : types) {
        SMeshBuffer* mb = new SMeshBuffer();
        mb->Material.setMaterialType(t);
        mesh->addMeshBuffer(mb);
        // The mesh has taken its reference, so the returned mesh is the sole owner of its buffers.
        // The caller owns the mesh.
        mb->drop();
    }
    return mesh;
}

struct MeshNodeFixture : ::testing::Test, scenetest::SceneFixture
{
    IMeshSceneNode* addNode(SMesh* mesh)
    {
        IMeshSceneNode* node = Mgr->addMeshSceneNode(mesh);
        // The node holds the mesh from here on, and its reference is the only one unless a test
        // adds another. The pointer stays usable through node->getMesh().
        mesh->drop();
        return node;
    }
};

} // namespace

TEST_F(MeshNodeFixture, SolidAndTransparentBuffersDrawInTheirOwnPass)
{
    // The unknown type has no renderer to ask about transparency and counts as solid. Buffers 0,
    // 1, 2 are therefore drawn as 0, 2, 1.
    IMeshSceneNode* node = addNode(meshOf({scenetest::kSolidType, scenetest::kTransparentType, scenetest::kUnknownType}));
    Mgr->drawAll();
    IMesh* mesh = node->getMesh();
    ASSERT_EQ(Driver->DrawnBuffers.size(), 3u);
    // Solid pass first: buffer 0 and the one without a renderer, then the
    // transparent buffer in the transparent pass.
    EXPECT_EQ(Driver->DrawnBuffers[0], mesh->getMeshBuffer(0u));
    EXPECT_EQ(Driver->DrawnBuffers[1], mesh->getMeshBuffer(2u));
    EXPECT_EQ(Driver->DrawnBuffers[2], mesh->getMeshBuffer(1u));
    // The node draws three buffers over two passes but adds just one to this counter.
    EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("drawn"), 1);
}

TEST_F(MeshNodeFixture, InvisibleNodeHidesItsChildrenToo)
{
    IMeshSceneNode* node = addNode(meshOf({scenetest::kSolidType}));
    // The child shares its parent's mesh and is itself visible, so an empty draw list proves that
    // the parent's state stops it as well.
    IMeshSceneNode* child = Mgr->addMeshSceneNode(node->getMesh(), node);
    (void)child;
    node->setVisible(false);
    Mgr->drawAll();
    EXPECT_TRUE(Driver->DrawnBuffers.empty());
}

TEST_F(MeshNodeFixture, ReadOnlyMaterialsFollowTheMeshAndIgnoreEdits)
{
    IMeshSceneNode* node = addNode(meshOf({scenetest::kSolidType}));
    node->setReadOnlyMaterials(true);
    node->getMaterial(0).setMaterialType(scenetest::kTransparentType);
    Mgr->drawAll();
    ASSERT_EQ(Driver->Materials.size(), 1u);
    // The type set through getMaterial() has no effect on the draw, which uses the material in the
    // mesh buffer.
    EXPECT_EQ(Driver->Materials[0].getMaterialType(), scenetest::kSolidType);

    SMeshBuffer* extra = new SMeshBuffer();
    static_cast<SMesh*>(node->getMesh())->addMeshBuffer(extra);
    extra->drop();
    // In read-only mode the count follows the live mesh, so the buffer added afterwards is
    // included.
    EXPECT_EQ(node->getMaterialCount(), 2u);
    node->setReadOnlyMaterials(false);
    // Back in normal mode the node answers from its own copies, made when the mesh had one buffer.
    // Adding a buffer to a mesh does not refresh them.
    EXPECT_EQ(node->getMaterialCount(), 1u);
}

TEST_F(MeshNodeFixture, SeeThroughModeDrawsEverythingAsAdditiveOnlyInTheFirstPass)
{
    IMeshSceneNode* node = addNode(meshOf({scenetest::kSolidType, scenetest::kTransparentType}));
    node->setDebugDataVisible(EDS_HALF_TRANSPARENCY);
    Mgr->drawAll();
    // First pass: both buffers as type 13; second (transparent) pass: the
    // transparent buffer normally.
    ASSERT_EQ(Driver->DrawnBuffers.size(), 3u);
    // Materials are recorded in the order they are set, so the first two entries belong to the
    // first pass.
    EXPECT_EQ(Driver->Materials[0].getMaterialType(), (video::E_MATERIAL_TYPE)13);
    EXPECT_EQ(Driver->Materials[1].getMaterialType(), (video::E_MATERIAL_TYPE)13);
    EXPECT_EQ(Driver->DrawnBuffers[2], node->getMesh()->getMeshBuffer(1u));
}

TEST_F(MeshNodeFixture, DebugBoxesAndWireframeOverlay)
{
    IMeshSceneNode* node = addNode(meshOf({scenetest::kSolidType, scenetest::kSolidType}));
    // Debug options are bit flags and can be combined in one call.
    node->setDebugDataVisible(EDS_BBOX | EDS_BBOX_BUFFERS | EDS_MESH_WIRE_OVERLAY);
    Mgr->drawAll();
    // One white box for the whole node, then one for each of the two buffers.
    ASSERT_EQ(Driver->Boxes.size(), 3u);
    EXPECT_EQ(Driver->BoxColors[0].color, video::SColor(255, 255, 255, 255).color);
    EXPECT_EQ(Driver->BoxColors[1].color, video::SColor(255, 190, 128, 128).color);
    // Two buffers drawn normally and the same two again as wireframe make four draws, so the last
    // material recorded is the overlay's.
    EXPECT_EQ(Driver->DrawnBuffers.size(), 4u);
    EXPECT_TRUE(Driver->Materials.back().getFlag(video::EMF_WIREFRAME));
    EXPECT_FALSE(Driver->Materials.back().getFlag(video::EMF_LIGHTING));
}

TEST_F(MeshNodeFixture, NormalArrowsPointAlongEachVertexNormal)
{
    SMesh* mesh = new SMesh();
    SMeshBuffer* mb = new SMeshBuffer();
    video::S3DVertex v;
    v.Pos = core::vector3d<f32>(1, 2, 3);
    v.Normal = core::vector3d<f32>(1, 0, 0);
    mb->Vertices.push_back(v);
    mesh->addMeshBuffer(mb);
    mb->drop();
    IMeshSceneNode* node = addNode(mesh);
    node->setDebugDataVisible(EDS_NORMALS);
    Mgr->drawAll();
    // The arrow mesh is put into the cache under this name while drawing. The check comes first
    // because the transforms below depend on it.
    ASSERT_TRUE(Smgr->getMeshCache()->isMeshLoaded("__debugnormal"));
    // World transforms: the node, the node again, one per vertex, restore.
    ASSERT_EQ(Driver->WorldTransforms.size(), 4u);
    // Entry 2 is the transform of the single vertex. Elements 4 to 6 hold the matrix's Y axis,
    // which must match the normal (1, 0, 0); elements 12 to 14 hold the translation, which must
    // match the vertex position (1, 2, 3).
    const core::CMatrix4<f32>& arrow = Driver->WorldTransforms[2];
    EXPECT_NEAR(arrow[4], 1.f, 1e-5f);  // the arrow's up axis
    EXPECT_NEAR(arrow[5], 0.f, 1e-5f);
    EXPECT_EQ(arrow[12], 1.f);
    EXPECT_EQ(arrow[14], 3.f);
}

TEST_F(MeshNodeFixture, SetMeshIgnoresNullAndRecopiesMaterials)
{
    IMeshSceneNode* node = addNode(meshOf({scenetest::kSolidType}));
    IMesh* mesh = node->getMesh();
    node->getMaterial(0).setMaterialType((video::E_MATERIAL_TYPE)5);
    node->setMesh(0);
    // Null is ignored and does not clear the node's mesh.
    EXPECT_EQ(node->getMesh(), mesh);
    node->setMesh(mesh);
    // Setting the current mesh again must leave the count at 1. The node holds the sole reference,
    // so releasing the old mesh before taking the new one would destroy it.
    EXPECT_EQ(mesh->getReferenceCount(), 1);
    // Setting a mesh copies its materials anew, even if it is the same mesh, so the edit to type 5
    // is lost.
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), scenetest::kSolidType);
}

TEST_F(MeshNodeFixture, CloneKeepsEditedMaterials)
{
    IMeshSceneNode* node = addNode(meshOf({scenetest::kSolidType}));
    node->getMaterial(0).setMaterialType((video::E_MATERIAL_TYPE)7);
    ISceneNode* copy = node->clone();
    ASSERT_NE(copy, nullptr);
    // Unlike the light node's clone, this one does not fall back on the source's parent. The
    // caller owns the copy and has to drop it.
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getMaterial(0).getMaterialType(), (video::E_MATERIAL_TYPE)7);
    // The mesh is shared between both nodes; the materials are copied.
    EXPECT_EQ(static_cast<IMeshSceneNode*>(copy)->getMesh(), node->getMesh());
    copy->drop();
}

TEST_F(MeshNodeFixture, AttributesNameTheCachedMeshAndReloadOnlyOnChange)
{
    SMesh* mesh = meshOf({scenetest::kSolidType});
    IAnimatedMesh* animated = new SAnimatedMesh(mesh);
    Smgr->getMeshCache()->addMesh("crate.mesh", animated);
    animated->drop();
    IMeshSceneNode* node = Mgr->addMeshSceneNode(mesh);
    mesh->drop();

    io::CAttributes* attr = new io::CAttributes();
    node->serializeAttributes(attr);
    // The node holds a plain mesh, not the animated one. Its name is found because the mesh is
    // frame 0 of the cached entry.
    EXPECT_EQ(attr->getAttributeAsString("Mesh"), core::stringc("crate.mesh"));
    node->getMaterial(0).setMaterialType((video::E_MATERIAL_TYPE)4);
    node->deserializeAttributes(attr);
    // Same mesh name: nothing was reloaded, the edited material stays.
    EXPECT_EQ(node->getMaterial(0).getMaterialType(), (video::E_MATERIAL_TYPE)4);

    attr->setAttribute("Mesh", "missing.mesh");
    node->deserializeAttributes(attr);
    // A mesh that cannot be loaded leaves the current one in place.
    EXPECT_EQ(node->getMesh(), mesh);
    attr->drop();
}

TEST(MeshSceneNode, WithoutMeshOrDriverNothingIsDrawn)
{
    CMeshSceneNode* node = new CMeshSceneNode(0, -1);
    // With neither a driver nor a mesh, render() has to return before using either.
    node->render(0);
    EXPECT_EQ(node->getMaterialCount(), 0u);
    // With no mesh to take a box from, the node still reports a default one rather than an empty
    // one.
    EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3d<f32>(1, 1, 1));
    node->drop();
}
