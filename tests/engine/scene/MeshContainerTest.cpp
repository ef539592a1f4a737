/*
 * Checks mesh buffers, meshes and animated meshes as nested containers: buffers hold vertices and
 * indices, a mesh holds buffers, and an animated mesh holds meshes as frames. Adding an item to a
 * container takes a reference, so creators still drop their own. Bounding boxes are stored values
 * that change on append or on an explicit recalculation. Heap objects here are released with
 * drop(), while buffers declared as locals end with their scope and must not be dropped.
 */
#include "CMeshBuffer.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;

namespace {

video::S3DVertex vertexAt(f32 x, f32 y, f32 z)
{
    video::S3DVertex v;
    v.Pos = core::vector3d<f32>(x, y, z);
    v.Normal = core::vector3d<f32>(0, 1, 0);
    v.Color = video::SColor(255, 255, 255, 255);
    v.TCoords = core::vector2d<f32>(0, 0);
    return v;
}

} // namespace

TEST(MeshBuffer, VertexLayoutsHaveTheirSizesAndTypes)
{
    // With 4-byte floats, position 12, normal 12, colour 4 and texture coordinates 8 add up to 36.
    // A second coordinate pair adds 8 for 44, and two extra vectors add 24 for 60. Any padding or
    // added member stops the build here.
    static_assert(sizeof(video::S3DVertex) == 36, "vertex");
    static_assert(sizeof(video::S3DVertex2TCoords) == 44, "2 coords");
    static_assert(sizeof(video::S3DVertexTangents) == 60, "tangents");
    SMeshBuffer a;
    SMeshBufferLightMap b;
    SMeshBufferTangents c;
    EXPECT_EQ(a.getVertexType(), video::EVT_STANDARD);
    EXPECT_EQ(b.getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(c.getVertexType(), video::EVT_TANGENTS);
    EXPECT_EQ(a.getPrimitiveType(), EPT_TRIANGLES);
    EXPECT_EQ(a.getIndexType(), video::EIT_16BIT);
    EXPECT_EQ(a.getVertices(), nullptr);
}

TEST(MeshBuffer, AppendOffsetsIndicesAndGrowsTheBoxWithoutResettingIt)
{
    SMeshBuffer* mb = new SMeshBuffer();
    const video::S3DVertex v[3] = {vertexAt(0, 0, 0), vertexAt(0.5f, 0, 0), vertexAt(0, 0.5f, 0)};
    const u16 idx[3] = {0, 1, 2};
    mb->append(v, 3, idx, 3);
    // Indices are shifted by the number of vertices already present: 0, 1, 2 becomes 3, 4, 5, so
    // the second triangle refers to its own copies.
    mb->append(v, 3, idx, 3);
    ASSERT_EQ(mb->getIndexCount(), 6u);
    const u16* out = (const u16*)mb->getIndices();
    const u16 expected[6] = {0, 1, 2, 3, 4, 5};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], expected[i]);
    // A new buffer's box spans -1 to 1. The appended points lie inside it, so the box stays as it
    // was and is looser than the vertices.
    EXPECT_EQ(mb->getBoundingBox().MinEdge, core::vector3d<f32>(-1, -1, -1));
    EXPECT_EQ(mb->getBoundingBox().MaxEdge, core::vector3d<f32>(1, 1, 1));
    // Appending does not mark the buffer as changed; the ID stays at its starting value until
    // setDirty() is called.
    EXPECT_EQ(mb->getChangedID_Vertex(), 1u);

    // Recalculation starts from the vertices alone, which gives the tight box.
    mb->recalculateBoundingBox();
    EXPECT_EQ(mb->getBoundingBox().MinEdge, core::vector3d<f32>(0, 0, 0));
    EXPECT_EQ(mb->getBoundingBox().MaxEdge, core::vector3d<f32>(0.5f, 0.5f, 0));

    // The buffer's own block is not appended to itself.
    mb->append(mb->getVertices(), 3, idx, 3);
    EXPECT_EQ(mb->getVertexCount(), 6u);
    mb->drop();
}

TEST(MeshBuffer, AppendPastSixteenBitIndicesIsRefusedNotWrapped)
{
    SMeshBuffer* mb = new SMeshBuffer();
    mb->Vertices.set_used(65535);
    const video::S3DVertex v[2] = {vertexAt(0, 0, 0), vertexAt(1, 1, 1)};
    const u16 idx[2] = {0, 1};
    // 65535 + 2 = 65537 vertices would need an index of 65536, which a u16 cannot hold. The whole
    // append is refused, including the first vertex that would still have fitted.
    mb->append(v, 2, idx, 2);
    EXPECT_EQ(mb->getVertexCount(), 65535u);
    EXPECT_EQ(mb->getIndexCount(), 0u);
    // Exactly reaching 65536 vertices is still addressable.
    mb->append(v, 1, idx, 1);
    EXPECT_EQ(mb->getVertexCount(), 65536u);
    // The index 0 was shifted by 65535, the highest value a u16 can hold.
    EXPECT_EQ(((const u16*)mb->getIndices())[0], 65535);
    mb->drop();
}

TEST(MeshBuffer, EmptyRecalculationGivesTheOriginPoint)
{
    SMeshBuffer mb;
    // Without vertices the box collapses to the origin instead of keeping the initial -1 to 1.
    mb.recalculateBoundingBox();
    EXPECT_EQ(mb.getBoundingBox().MinEdge, core::vector3d<f32>(0, 0, 0));
    EXPECT_EQ(mb.getBoundingBox().MaxEdge, core::vector3d<f32>(0, 0, 0));
}

TEST(MeshBuffer, DirtyAndMappingHintsFollowTheBufferType)
{
    struct Case { E_BUFFER_TYPE type; u32 vertexId; u32 indexId; E_HARDWARE_MAPPING vHint; E_HARDWARE_MAPPING iHint; };
    const Case cases[] = {
        {EBT_NONE, 1, 1, EHM_NEVER, EHM_NEVER},
        {EBT_VERTEX, 2, 1, EHM_STATIC, EHM_NEVER},
        {EBT_INDEX, 1, 2, EHM_NEVER, EHM_STATIC},
        {EBT_VERTEX_AND_INDEX, 2, 2, EHM_STATIC, EHM_STATIC},
    };
    // Both IDs start at 1, so a 2 marks the part that setDirty() touched. Each case also checks
    // that the other part keeps its ID and hint.
    for (const Case& c : cases) {
        SMeshBuffer mb;
        mb.setDirty(c.type);
        mb.setHardwareMappingHint(EHM_STATIC, c.type);
        EXPECT_EQ(mb.getChangedID_Vertex(), c.vertexId) << c.type;
        EXPECT_EQ(mb.getChangedID_Index(), c.indexId) << c.type;
        EXPECT_EQ(mb.getHardwareMappingHint_Vertex(), c.vHint) << c.type;
        EXPECT_EQ(mb.getHardwareMappingHint_Index(), c.iHint) << c.type;
    }
}

TEST(MeshBuffer, TextureCoordinatesOfEveryLayerAreTheFirstPair)
{
    SMeshBufferLightMap mb;
    video::S3DVertex2TCoords v;
    v.TCoords = core::vector2d<f32>(0.25f, 0.5f);
    v.TCoords2 = core::vector2d<f32>(0.75f, 1.f);
    mb.Vertices.push_back(v);
    EXPECT_EQ(*mb.getTCoords(0, 0), core::vector2d<f32>(0.25f, 0.5f));
    // Layer 1 also yields the first pair; TCoords2 has to be read from the vertex itself.
    EXPECT_EQ(*mb.getTCoords(0, 1), core::vector2d<f32>(0.25f, 0.5f));
    // The buffer has one vertex, so index 1 is just past the end and gives null.
    EXPECT_EQ(mb.getPosition(1), nullptr);
}

TEST(Mesh, MaterialLookupFindsTheLastEqualBuffer)
{
    SMesh* mesh = new SMesh();
    SMeshBuffer* buffers[3];
    for (u32 i = 0; i < 3; ++i) {
        buffers[i] = new SMeshBuffer();
        mesh->addMeshBuffer(buffers[i]);
        // The mesh now keeps the buffer alive, so the raw pointers in the array stay usable until
        // the mesh is dropped.
        buffers[i]->drop();
    }
    buffers[1]->Material.setMaterialType((video::E_MATERIAL_TYPE)5);
    video::SMaterial wanted;
    // Buffers 0 and 2 both still have the default material; the later one is returned.
    EXPECT_EQ(mesh->getMeshBuffer(wanted), buffers[2]);
    video::SMaterial other;
    other.setMaterialType((video::E_MATERIAL_TYPE)7);
    EXPECT_EQ(mesh->getMeshBuffer(other), nullptr);

    mesh->setMaterialFlag(video::EMF_WIREFRAME, true);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_TRUE(buffers[i]->Material.getFlag(video::EMF_WIREFRAME));

    mesh->recalculateBoundingBox();
    // The buffers are empty, yet the result is -1 and not 0: the mesh merges the boxes its buffers
    // have stored and does not recalculate them.
    EXPECT_EQ(mesh->getBoundingBox().MinEdge, core::vector3d<f32>(-1, -1, -1));
    mesh->drop();
}

TEST(Mesh, AnimatedMeshWithoutFramesAnswersNothing)
{
    SAnimatedMesh* am = new SAnimatedMesh();
    EXPECT_EQ(am->getFrameCount(), 0u);
    EXPECT_EQ(am->getMeshBufferCount(), 0u);
    EXPECT_EQ(am->getMeshBuffer(0u), nullptr);
    // Each query must cope with the missing first frame, because buffer access is forwarded to
    // frame 0.
    EXPECT_EQ(am->getMeshBuffer(video::SMaterial()), nullptr);
    EXPECT_EQ(am->getMesh(0), nullptr);
    am->recalculateBoundingBox();
    EXPECT_EQ(am->getBoundingBox().MaxEdge, core::vector3d<f32>(0, 0, 0));
    am->drop();
}

TEST(Mesh, AnimatedMeshHoldsAndReleasesItsFrames)
{
    SMesh* mesh = new SMesh();
    SMeshBuffer* mb = new SMeshBuffer();
    mesh->addMeshBuffer(mb);
    SAnimatedMesh* am = new SAnimatedMesh(mesh, EAMT_OBJ);
    EXPECT_EQ(mesh->getReferenceCount(), 2);
    EXPECT_EQ(am->getMeshType(), EAMT_OBJ);
    EXPECT_EQ(am->getMeshBuffer(0u), mb);
    am->drop();
    // Dropping the animated mesh gives back just its own reference; the test's reference keeps the
    // frame alive.
    EXPECT_EQ(mesh->getReferenceCount(), 1);
    mesh->drop();
    // Destroying the mesh releases its hold on the buffer in the same way.
    EXPECT_EQ(mb->getReferenceCount(), 1);
    mb->drop();
}
