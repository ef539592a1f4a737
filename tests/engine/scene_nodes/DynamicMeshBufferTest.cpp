// The dynamic mesh buffer: forwarding to its storage objects, hints and
// change ids, and conversions of vertex types and index widths.

#include "CDynamicMeshBuffer.h"

#include <gtest/gtest.h>

using namespace zoz;
using namespace zoz::scene;

namespace {

TEST(DynamicMeshBufferTest, NewBufferDefaults)
{
    // The buffer is reference counted: new leaves one reference, so each test ends with drop()
    // rather than delete.
    CDynamicMeshBuffer* mb = new CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_32BIT);
    EXPECT_EQ(mb->getVertexCount(), 0u);
    EXPECT_EQ(mb->getIndexCount(), 0u);
    // With no vertices yet, the box is a preset from -1 to 1 on each axis, not something computed
    // from content.
    EXPECT_EQ(mb->getBoundingBox(), core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(mb->getPrimitiveType(), EPT_TRIANGLES);
    EXPECT_EQ(mb->getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(mb->getIndexType(), video::EIT_32BIT);
    // The stride follows the vertex type: position 12, normal 12, colour 4 and two texture
    // coordinate pairs of 8 make 44 bytes.
    EXPECT_EQ(mb->getVertexBuffer().stride(), 44u);
    EXPECT_EQ(mb->getIndexBuffer().stride(), 4u);
    EXPECT_EQ(mb->getHardwareMappingHint_Vertex(), EHM_NEVER);
    EXPECT_EQ(mb->getHardwareMappingHint_Index(), EHM_NEVER);
    EXPECT_EQ(mb->getChangedID_Vertex(), 1u);
    EXPECT_EQ(mb->getChangedID_Index(), 1u);
    mb->drop();
}

TEST(DynamicMeshBufferTest, DirtyAndHintsBySelector)
{
    struct Case {
        E_BUFFER_TYPE selector;
        u32 vertexId, indexId;
        E_HARDWARE_MAPPING vertexHint, indexHint;
    };
    // The buffers start with change ids of 1 and EHM_NEVER hints, so a 1 or EHM_NEVER in a row
    // means that side must stay untouched.
    const Case cases[] = {
        {EBT_VERTEX_AND_INDEX, 2, 2, EHM_STATIC, EHM_STATIC},
        {EBT_VERTEX, 2, 1, EHM_STATIC, EHM_NEVER},
        {EBT_INDEX, 1, 2, EHM_NEVER, EHM_STATIC},
        {EBT_NONE, 1, 1, EHM_NEVER, EHM_NEVER},
    };
    for (const Case& c : cases) {
        CDynamicMeshBuffer* mb = new CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_16BIT);
        mb->setDirty(c.selector);
        mb->setHardwareMappingHint(EHM_STATIC, c.selector);
        // The ids are read after both calls, so a 2 also shows that setting a hint does not count
        // as a second change.
        EXPECT_EQ(mb->getChangedID_Vertex(), c.vertexId) << c.selector;
        EXPECT_EQ(mb->getChangedID_Index(), c.indexId) << c.selector;
        EXPECT_EQ(mb->getHardwareMappingHint_Vertex(), c.vertexHint) << c.selector;
        EXPECT_EQ(mb->getHardwareMappingHint_Index(), c.indexHint) << c.selector;
        mb->drop();
    }
}

TEST(DynamicMeshBufferTest, BoxAndVertexAccess)
{
    CDynamicMeshBuffer* mb = new CDynamicMeshBuffer(video::EVT_TANGENTS, video::EIT_16BIT);
    // Recalculating with no vertices collapses the box to the origin instead of keeping the
    // preset.
    mb->recalculateBoundingBox();
    EXPECT_EQ(mb->getBoundingBox(), core::aabbox3d<f32>(0, 0, 0, 0, 0, 0));
    video::S3DVertexTangents v(1, 2, 3);
    v.TCoords.set(0.5f, 0.25f);
    mb->getVertexBuffer().push_back(v);
    mb->recalculateBoundingBox();
    EXPECT_EQ(mb->getBoundingBox(), core::aabbox3d<f32>(1, 2, 3, 1, 2, 3));
    // A tangent vertex has one texture coordinate set, so asking for set 1 must give the same
    // address as set 0.
    EXPECT_EQ(mb->getTCoords(0, 1), mb->getTCoords(0, 0));
    EXPECT_EQ(*mb->getTCoords(0), core::vector2d<f32>(0.5f, 0.25f));
    // The normal follows the three 4-byte floats of the position, hence 12 bytes.
    EXPECT_EQ(reinterpret_cast<const u8*>(mb->getNormal(0)) - reinterpret_cast<const u8*>(mb->getPosition(0)), 12);

    const u16 idx[3] = {0, 0, 0};
    // Neither append overload adds anything: one vertex and three indices are offered, then the
    // buffer itself, and the counts stay at the one pushed vertex and no indices.
    mb->append(&v, 1, idx, 3);
    mb->append(mb);
    EXPECT_EQ(mb->getVertexCount(), 1u);
    EXPECT_EQ(mb->getIndexCount(), 0u);
    mb->drop();
}

TEST(DynamicMeshBufferTest, IndexWidths)
{
    CIndexBuffer* wide = new CIndexBuffer(video::EIT_32BIT);
    wide->push_back(70000);
    wide->setType(video::EIT_16BIT);
    // Narrowing keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ((*wide)[0], 4464u);
    wide->drop();

    CIndexBuffer* narrow = new CIndexBuffer(video::EIT_16BIT);
    narrow->push_back(65535);
    narrow->push_back(70000);
    EXPECT_EQ(narrow->getLast(), 4464u);
    narrow->setType(video::EIT_32BIT);
    // Widening extends with zeros, so 65535 does not turn into a negative or larger value.
    EXPECT_EQ((*narrow)[0], 65535u);
    EXPECT_EQ(narrow->stride(), 4u);
    // Element 1 still holds the cut 4464 after widening; only a new write into the 4-byte storage
    // can hold 70000.
    narrow->setValue(1, 70000);
    EXPECT_EQ((*narrow)[1], 70000u);
    narrow->drop();
}

TEST(DynamicMeshBufferTest, VertexTypeConversions)
{
    // The tangent is (8, 9, 10), so an 8 found after a conversion shows where its first float
    // went.
    video::S3DVertexTangents t(1, 2, 3, 4, 5, 6, video::SColor(7), 0.5f, 0.75f, 8, 9, 10, 11, 12, 13);
    struct Case {
        video::E_VERTEX_TYPE to;
        f32 tcoords2X; // -1: the type has none
        f32 tangentX;
    };
    // Narrower keeps the leading bytes (the tangent's first two floats become
    // the second texture coordinates), wider adds zeros.
    const Case cases[] = {{video::EVT_STANDARD, -1, -1}, {video::EVT_2TCOORDS, 8, -1}, {video::EVT_TANGENTS, -1, 8}};
    for (const Case& c : cases) {
        CVertexBuffer* vb = new CVertexBuffer(video::EVT_TANGENTS);
        vb->push_back(t);
        vb->setType(c.to);
        // Stops the test here if the vertex was lost, since everything below reads element 0.
        ASSERT_EQ(vb->size(), 1u);
        EXPECT_EQ(vb->getType(), c.to);
        EXPECT_EQ((*vb)[0].Pos, core::vector3d<f32>(1, 2, 3));
        EXPECT_EQ((*vb)[0].TCoords, core::vector2d<f32>(0.5f, 0.75f));
        // The element comes back as a base vertex reference; the cast is valid only while the
        // storage has the wider type, which the -1 entries guard.
        if (c.tcoords2X >= 0) {
            EXPECT_EQ(static_cast<video::S3DVertex2TCoords&>((*vb)[0]).TCoords2.X, c.tcoords2X);
        }
        if (c.tangentX >= 0) {
            EXPECT_EQ(static_cast<video::S3DVertexTangents&>((*vb)[0]).Tangent.X, c.tangentX);
        }
        // Widening again gives zero added fields.
        vb->setType(video::EVT_STANDARD);
        // Passing through EVT_STANDARD first discards the old tangent bytes, so even the row that
        // stayed at EVT_TANGENTS must now read zeros. The normal lies in the part shared by all
        // three types and survives.
        vb->setType(video::EVT_TANGENTS);
        EXPECT_EQ(static_cast<video::S3DVertexTangents&>((*vb)[0]).Tangent, core::vector3d<f32>(0, 0, 0));
        EXPECT_EQ((*vb)[0].Normal, core::vector3d<f32>(4, 5, 6));
        vb->drop();
    }
}

TEST(DynamicMeshBufferTest, StorageIsShared)
{
    CDynamicMeshBuffer* a = new CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_16BIT);
    CDynamicMeshBuffer* b = new CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_16BIT);
    // A plain pointer that takes no reference: it stays usable only while a or b holds the
    // storage.
    IVertexBuffer* vb = &a->getVertexBuffer();
    a->setVertexBuffer(vb); // installing the same storage again is harmless
    // Now both buffers hold the storage, so dropping a leaves it alive through b, and a vertex
    // pushed through vb is counted by b.
    b->setVertexBuffer(vb);
    a->drop();
    vb->push_back(video::S3DVertex(1, 1, 1, 0, 0, 0, video::SColor(0), 0, 0));
    EXPECT_EQ(b->getVertexCount(), 1u);
    // Only b's reference is left; a higher count would mean that the repeated install on a had
    // leaked one.
    EXPECT_EQ(vb->getReferenceCount(), 1);
    b->drop();
}

} // namespace
