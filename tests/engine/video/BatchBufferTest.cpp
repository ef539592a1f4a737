// The batch buffer: index rewriting for strips and fans, the layout rule,
// transformed appends and the colour rule of lit materials.

#include "VideoTestSupport.h"

#include "CBatchBuffer.h"
#include "CProcessBufferHeap.h"

#include <vector>

using namespace zoz;

namespace {

// Gives each test a fresh batch on the fixture's driver. The base SetUp has to run first because
// it supplies the driver, and TearDown goes the other way, dropping the batch while the driver
// still exists.
class BatchBufferTest : public testsupport::GLDriverTest {
protected:
    void SetUp() override
    {
        GLDriverTest::SetUp();
        batch = new scene::CBatchBuffer(driver);
        batch->setVertexBuffer(nullptr, 4096, true, false);
        batch->setIndexBuffer(nullptr, 1024, true, false);
    }
    void TearDown() override
    {
        batch->drop();
        GLDriverTest::TearDown();
    }
    // Appends n float positions at x = 0 .. n - 1.
    void appendVertices(u32 n)
    {
        // Y and Z stay 0 from the vector's zero fill. The array ends with this call, so append has
        // to copy; n may be 0, as in the first fan case below.
        std::vector<f32> p(3 * n);
        for (u32 i = 0; i < n; ++i)
            p[3 * i] = static_cast<f32>(i);
        video::S3DVertexComponentArrays a;
        a.Position = {video::S3DVertexComponentArrays::ECT_FLOAT, reinterpret_cast<u8*>(p.data()), 12};
        batch->append(a, 0, static_cast<u16>(n));
    }
    std::vector<u16> indices() const
    {
        const u16* i = static_cast<const u16*>(batch->getIndices());
        return std::vector<u16>(i, i + batch->getIndexCount());
    }
    scene::CBatchBuffer* batch = nullptr;
};

TEST_F(BatchBufferTest, StripsAndFansBecomeTriangleListsAfterTheVerticesHeld)
{
    struct Case {
        scene::E_PRIMITIVE_TYPE type;
        u32 held;
        std::vector<u16> expected;
    };
    const u16 run[4] = {0, 1, 2, 3};
    // The second strip triangle is 2, 1, 3 rather than 1, 2, 3 so that the winding stays the same;
    // a fan repeats its first index. Each index is then raised by the number of vertices held, so
    // with 10 held 2, 1, 3 becomes 12, 11, 13.
    const Case cases[] = {
        {scene::EPT_TRIANGLE_STRIP, 10, {10, 11, 12, 12, 11, 13}},
        {scene::EPT_TRIANGLE_FAN, 0, {0, 1, 2, 0, 2, 3}},
        {scene::EPT_TRIANGLE_FAN, 5, {5, 6, 7, 5, 7, 8}},
        {scene::EPT_TRIANGLES, 2, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        batch->clear();
        appendVertices(c.held);
        const u32 p = c.type == scene::EPT_TRIANGLES ? 1 : 2;
        EXPECT_EQ(batch->append(run, 0, p, c.type), 0u);
        EXPECT_EQ(indices(), c.expected) << "type " << c.type;
    }
}

TEST_F(BatchBufferTest, LayoutFollowsTheComponentMask)
{
    struct Case {
        u32 mask;
        u32 stride;
    };
    // Bits 1 and 2 take 12 bytes each, 4 takes 4, and 16 and 32 take 8 each, so all five give 12 +
    // 12 + 4 + 8 + 8 = 44.
    const Case cases[] = {{1, 12}, {1 | 4, 16}, {1 | 4 | 16, 24}, {1 | 2 | 4 | 16 | 32, 44}, {1 | 2, 24}};
    for (const Case& c : cases) {
        batch->commitMaterialChanges(c.mask);
        EXPECT_EQ(batch->getStride(), c.stride) << c.mask;
    }
    batch->commitMaterialChanges(1 | 4 | 16);
    const auto* arrays = static_cast<const video::S3DVertexComponentArrays*>(batch->getVertices());
    // Components are interleaved: position at 0, colour at 12, texture coordinates at 16. One left
    // out of the mask has a null pointer.
    EXPECT_EQ(arrays->Color.Pointer - arrays->Position.Pointer, 12);
    EXPECT_EQ(arrays->TexCoord[0].Pointer - arrays->Position.Pointer, 16);
    EXPECT_EQ(arrays->Normal.Pointer, nullptr);
}

TEST_F(BatchBufferTest, AppendedPositionsAreInWorldSpace)
{
    core::CMatrix4<f32> world;
    world.setTranslation(core::vector3d<f32>(10, 20, 30));
    // Set before the vertices are appended, since the stored positions already contain it: (2, 0,
    // 0) is read back as (12, 20, 30).
    driver->setTransform(video::ETS_WORLD, world);
    batch->commitMaterialChanges(1);
    appendVertices(3);
    ASSERT_EQ(batch->getVertexCount(), 3u);
    EXPECT_EQ(*batch->getPosition(2), core::vector3d<f32>(12, 20, 30));
    core::aabbox3d<f32> box;
    batch->getBoundingBox(0, 3, box);
    EXPECT_EQ(box.MinEdge, core::vector3d<f32>(10, 20, 30));
    EXPECT_EQ(box.MaxEdge, core::vector3d<f32>(12, 20, 30));
}

TEST_F(BatchBufferTest, LitMaterialWithoutColourMaterialGetsItsDiffuseColour)
{
    video::SMaterial& m = batch->getCurrentMaterial();
    m.setFlag(video::EMF_COLOR_MATERIAL, false);
    // Diffuse, ambient and the vertex's own colour all differ, so the colour read back shows which
    // one was written.
    m.setDiffuseColor(video::SColor(255, 1, 2, 3));
    m.setAmbientColor(video::SColor(255, 9, 9, 9));
    ASSERT_TRUE(m.getFlag(video::EMF_LIGHTING));
    batch->commitMaterialChanges(1 | 4);
    f32 p[3] = {0, 0, 0};
    video::SColor c(255, 200, 100, 50);
    video::S3DVertexComponentArrays a;
    a.Position = {video::S3DVertexComponentArrays::ECT_FLOAT, reinterpret_cast<u8*>(p), 12};
    a.Color = {video::S3DVertexComponentArrays::ECT_UNSIGNED_BYTE, reinterpret_cast<u8*>(&c), 4};
    batch->append(a, 0, 1);
    const auto* arrays = static_cast<const video::S3DVertexComponentArrays*>(batch->getVertices());
    video::SColor written;
    memcpy(&written.color, arrays->Color.Pointer, 4);
    EXPECT_EQ(written, video::SColor(255, 1, 2, 3));
    EXPECT_TRUE(m.getColorMaterialRequest());
}

TEST_F(BatchBufferTest, SnapshotOwnsExactlySizedCopies)
{
    batch->commitMaterialChanges(1);
    appendVertices(4);
    const u16 run[3] = {0, 1, 2};
    batch->append(run, 0, 1, scene::EPT_TRIANGLES);
    scene::CBatchBuffer* copy = new scene::CBatchBuffer(batch);
    EXPECT_EQ(copy->getVertexCount(), 4u);
    EXPECT_EQ(copy->getIndexCount(), 3u);
    // The copy has no spare room, while its source was set up with a capacity of 4096.
    EXPECT_EQ(copy->getVertexBytesCapacity(), copy->getUsedVertexBytes());
    EXPECT_EQ(*copy->getPosition(3), core::vector3d<f32>(3, 0, 0));
    copy->drop();
}

TEST_F(BatchBufferTest, DynamicSpaceOfAFrameHasTheDefaultSizes)
{
    driver->beginScene();
    u32 vb = 0, ib = 0;
    driver->releaseDynamicBatch(&vb, &ib);
    EXPECT_EQ(vb, 32768u);
    EXPECT_EQ(ib, 4096u);
    driver->endScene();
}

} // namespace

namespace {

// Separate from BatchBufferTest so that no batch is around when the test drops the driver and
// makes a new one.
class FrameSpaceTest : public testsupport::GLDriverTest {};

TEST_F(FrameSpaceTest, FramesBegunTwiceOrNeverEndedGiveTheirSpaceBack)
{
    driver->drop();
    driver = nullptr;
    // The heap is sized while the fixture holds no driver, so the one made next starts with it.
    ASSERT_EQ(zoz::setProcessBufferHeapSize(65536), 0);
    SetUpWithSize(480, 320);
    driver->beginScene();
    driver->beginScene();
    // The second begin must release the space of the frame left open; otherwise four allocations
    // would be counted.
    EXPECT_EQ(zoz::dumpProcessBufferAllocations(nullptr, 2), 2); // one frame's vertex and index space
    driver->drop();
    driver = nullptr;
    // Dropping the driver in the middle of a frame returns both allocations.
    EXPECT_EQ(zoz::dumpProcessBufferAllocations(nullptr, 2), 0);
    EXPECT_EQ(zoz::setProcessBufferHeapSize(0), 0);
}

} // namespace
